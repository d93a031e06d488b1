#pragma once

#include "ZendalDataGuid.h"
#include "ZendalListView.h"

#include <string>
#include <vector>

class ZendalSecurityUser;

// The table of one account's access rights on the users page: a row per right the account holds, in the
// order of AccessRightFeatureKeys, with the right's name and its access text. A click on the name or the
// access text toggles "AccessNone" and "AccessReadWrite"; the account changes only when the table is
// stored. One table serves the whole program (`shared`). GUI thread only.
class AccessList : public ZendalListView {
public:
    static AccessList& shared();

    // Empties the table, then lists each right of the account in table order with its text.
    void loadFromUser(ZendalSecurityUser& user);
    // Writes each listed text into the account's field of the same key, then passes the rights on from
    // the account (ZendalSecurityManager::passOnRights). A listed right the account no longer holds
    // throws BaseException "operator->() NULL PTR".
    void storeToUser(ZendalSecurityUser& user);

    const std::vector<ZendalDataGuid>& rights() const { return m_rights; }
    const std::vector<ZendalDataGuid>& accessTexts() const { return m_accessTexts; }

    // ---- The list view ----
    int rowCount() override;
    int columnCount() override { return 3; }
    // 50, 250 and 100 pixels.
    int columnWidth(int column) override;
    // Column 1 the phrase of the right, column 2 the phrase of its access text, column 0 empty.
    std::wstring cellText(int column, int row, int line) override;
    void cellClicked(int column, int row, int newState) override;
    std::wstring columnHeader(int column) override;
    // Black in place of the list's grey.
    ListViewColour cellTextColour(int column, int row) override;

private:
    std::vector<ZendalDataGuid> m_rights;
    std::vector<ZendalDataGuid> m_accessTexts;
};
