/*
 * Holds an editable copy of one account's access rights and shows it as a three-column list.
 * loadFromUser fills two parallel vectors, clicks change only the access texts, and storeToUser
 * writes them back to the account it is given. Row i is index i in both vectors, so they must grow
 * and shrink together.
 */
#include "AccessList.h"

#include "AccessRights.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextManager.h"

#include <cstddef>

namespace {

bool InTable(int row, std::size_t size) {
    return row >= 0 && static_cast<std::size_t>(row) < size;
}

} // namespace

AccessList& AccessList::shared() {
    static AccessList list;
    return list;
}

void AccessList::loadFromUser(ZendalSecurityUser& user) {
    // The table is shared, so rows of the account shown before, with any edits not stored, are
    // dropped first.
    m_rights.clear();
    m_accessTexts.clear();
    for (const ZendalDataGuid& right : AccessRightFeatureKeys()) {
        if (!user.holdsField(right))
            continue;
        m_rights.push_back(right);
        m_accessTexts.push_back(ZendalDataGuid(user.fieldText(right)));
    }
}

void AccessList::storeToUser(ZendalSecurityUser& user) {
    // All fields are written before the rights are passed on, so that step starts from the new
    // texts.
    for (std::size_t i = 0; i < m_rights.size(); ++i)
        user.setFieldText(m_rights[i], m_accessTexts[i].text());
    ZendalSecurityManager::instance().passOnRights(user.recordKey());
}

int AccessList::rowCount() {
    return static_cast<int>(m_rights.size());
}

int AccessList::columnWidth(int column) {
    switch (column) {
    case 0:
        return 50;
    case 1:
        return 250;
    default:
        return 100;
    }
}

std::wstring AccessList::cellText(int column, int row, int /*line*/) {
    if (!InTable(row, m_rights.size()))
        return {};
    ZendiTextManager& texts = ZendiTextManager::instance();
    if (column == 1)
        return texts.phraseText(m_rights[static_cast<std::size_t>(row)]);
    if (column == 2)
        return texts.phraseText(m_accessTexts[static_cast<std::size_t>(row)]);
    return {};
}

void AccessList::cellClicked(int column, int row, int /*newState*/) {
    if ((column != 1 && column != 2) || !InTable(row, m_accessTexts.size()))
        return;
    ZendalDataGuid& access = m_accessTexts[static_cast<std::size_t>(row)];
    // The `else` matters: with two separate tests, a text just switched to read-write would be
    // switched straight back to none. A text that is neither of the two stays unchanged.
    if (access == ZendalDataGuid(kAccessNone))
        access = ZendalDataGuid(kAccessReadWrite);
    else if (access == ZendalDataGuid(kAccessReadWrite))
        access = ZendalDataGuid(kAccessNone);
}

std::wstring AccessList::columnHeader(int column) {
    ZendiTextManager& texts = ZendiTextManager::instance();
    if (column == 1)
        return texts.phraseText(ZendalDataGuid(L"AccessFunction"));
    if (column == 2)
        return texts.phraseText(ZendalDataGuid(L"AccessType"));
    return {};
}

ListViewColour AccessList::cellTextColour(int /*column*/, int /*row*/) {
    return ListViewColour{};
}
