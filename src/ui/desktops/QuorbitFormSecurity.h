#pragma once

#include "QuorbitForm.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

#include <string>
#include <vector>

class ZendalLayoutListWindow;
class ZendalLayoutVariableLabel;
class ZendalDataUnicodeString;

// The users page: the record page over the accounts the logged-in user may see, with the shown
// account's access rights below it (AccessList) and a line above them naming the accounts those rights
// reach. Nobody edits their own rights: while the logged-in account is shown the list and the line are
// gone. Leaving an account (another record, "Done") stores its rights first and passes them on to the
// accounts ranked after it. The edits live in memory; the settings file takes them at the next save.
// GUI thread only.
class QuorbitFormSecurity
    : public QuorbitForm<SmartCountedPtr<ZendalSecurityUser>, ZendalSecurityManager, ZendalSecurityUser> {
public:
    using UserPtr = SmartCountedPtr<ZendalSecurityUser>;

    QuorbitFormSecurity() = default;
    QuorbitFormSecurity(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    // The record page, then the rights of the logged-in account (so none are shown).
    void build() override;
    // Feature 304 "AccountEnabled" hidden while the logged-in account is shown, "AutoLogin" hidden for
    // an ordinary logged-in user; both the record page's until an account is shown.
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    // "Done" stores the shown account's rights first; every event then goes to the record page.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override { return Window(new QuorbitFormSecurity); }

    // The rights of the account at the page position (-1: the logged-in account) after storing those of
    // the account shown so far (buildAccessRights).
    void buildAccessRights(int position);

    // The longest list of names and the longest line, in UTF-16 units.
    static constexpr std::size_t kMaxLabelUnits = 255;

    const UserPtr& shownUser() const { return m_shownUser; }
    const Window& rightsList() const { return m_rightsList; }
    const Window& rightsLabel() const { return m_rightsLabel; }
    std::wstring labelText() const;

    // ---- The record page's hooks ----
    bool titleAsHeading() override { return false; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"SecuritySettings"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelUser"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"UserDisplayName"); }
    void entryShown(int position) override { buildAccessRights(position); }
    // A display name another account has already is refused ("ErrV301_DuplicateName"); an "AutoLogin"
    // "Yes" clears it everywhere else first (validate).
    bool validateFields(const std::vector<ZendalDataGuid>& keys,
                        const std::vector<SmartCountedPtr<ZendalData>>& values) override;

private:
    void removeRightsWindows();
    std::wstring reachedAccounts(std::int32_t from) const;

    Window m_rightsList;
    Window m_rightsLabel;
    UserPtr m_shownUser;
    SmartCountedPtr<ZendalData> m_labelText;
};
