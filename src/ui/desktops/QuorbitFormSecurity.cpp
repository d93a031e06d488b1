/*
 * Adds an access-rights list and a line of account names to the record page, and checks edited
 * account fields. buildAccessRights() is the centre: build() calls it with -1, entryShown() with a
 * page position, and it stores the rights of the account shown so far before loading the next one
 * into the shared AccessList. m_shownUser therefore has to name the account whose rights that list
 * holds. The list and its label are kept only while the shown account is not the logged-in one.
 */
#include "QuorbitFormSecurity.h"

#include "AccessList.h"
#include "LayoutCodes.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "TarvishProduct.h"
#include "UserAccountKeys.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutVariableLabel.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>

namespace {

using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;

ZendalSecurityManager& Users() {
    return ZendalSecurityManager::instance();
}

// Accounts are matched by record key, so two objects for one account count as the same; a null on
// either side is never a match, not even two nulls.
bool SameUser(const SmartCountedPtr<ZendalSecurityUser>& a, const SmartCountedPtr<ZendalSecurityUser>& b) {
    return a.get() && b.get() && a->recordKey() == b->recordKey();
}

// Where the account stands in the whole list, or -1.
std::int32_t ListIndexOf(const ZendalSecurityUser* user) {
    // Unlike SameUser() this compares the objects themselves, so a second object with the same key
    // is not found.
    ZendalSecurityManager& users = Users();
    for (std::int32_t i = 0; i < users.count(); ++i)
        if (users.at(i).get() == user)
            return i;
    return -1;
}

// The phrase with its one "%s" replaced by the names; the phrase is never used as a format.
std::wstring WithNames(std::wstring phrase, const std::wstring& names) {
    // "Rights for %s" with "Ann, Bob" becomes "Rights for Ann, Bob"; a phrase without the
    // placeholder comes back unchanged and the names are left out.
    const std::size_t placeholder = phrase.find(L"%s");
    if (placeholder != std::wstring::npos)
        phrase.replace(placeholder, 2, names);
    return phrase;
}

} // namespace

void QuorbitFormSecurity::build() {
    QuorbitForm::build();
    buildAccessRights(-1);
}

int QuorbitFormSecurity::handleQuery(const ZendalDataGuid& key, int code, std::wstring text1,
                                     std::wstring text2, std::wstring text3, std::wstring text4,
                                     std::wstring text5) {
    // Until an account is shown there is nothing to compare with, and both keys fall through to
    // the record page.
    if (code == LayoutCode::kVisibilityQuery && m_shownUser.get()) {
        const UserPtr& loggedIn = Users().currentUser();
        if (key == ZendalDataGuid(L"AccountEnabled"))
            return SameUser(m_shownUser, loggedIn) ? LayoutCode::kQueryNo : LayoutCode::kQueryYes;
        if (key == ZendalDataGuid(L"AutoLogin"))
            return loggedIn.get() && loggedIn->isOrdinaryUser() ? LayoutCode::kQueryNo
                                                                : LayoutCode::kQueryYes;
    }
    return QuorbitForm::handleQuery(key, code, std::move(text1), std::move(text2), std::move(text3),
                                    std::move(text4), std::move(text5));
}

int QuorbitFormSecurity::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                     std::wstring text2, std::wstring text3, std::wstring text4,
                                     std::wstring text5) {
    // Edited rights sit in the shared AccessList until they are stored, so they are written to the
    // account before the record page acts on "Done".
    if (code == LayoutCode::kEvent && key == ZendalDataGuid(L"Done") && m_shownUser.get())
        AccessList::shared().storeToUser(*m_shownUser);
    return QuorbitForm::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                    std::move(text4), std::move(text5));
}

void QuorbitFormSecurity::buildAccessRights(int position) {
    AccessList& rights = AccessList::shared();
    // Has to run before m_shownUser changes and before loadFromUser(), otherwise the edits would
    // be lost or land on the wrong account. On the first call no account is shown yet and nothing
    // is stored.
    if (m_shownUser.get())
        rights.storeToUser(*m_shownUser);
    ZendalSecurityManager& users = Users();
    // A negative position means the logged-in account; other positions count in the manager's
    // shown records, which is a different lookup from the at() index used for the names.
    m_shownUser = position < 0 ? users.currentUser() : users.shownRecord(position);
    rights.loadFromUser(*m_shownUser);

    if (SameUser(m_shownUser, users.currentUser())) {
        removeRightsWindows();
        return;
    }
    // The windows are created once and kept while the page moves between other accounts; testing
    // the list alone is enough because list, label and text are created and dropped together.
    if (!m_rightsList.get()) {
        m_rightsList = Window(new ZendalLayoutListWindow(0, 0, 400, 250, &rights));
        m_rightsList->setAnchor(this, kPlaceBottomLeft);
        m_rightsList->setBorderColour(kBlack);
        m_rightsList->setBackgroundColour(kWhite);
        addChild(m_rightsList);
        // The label is built on this text object, so a later change of account only writes new
        // text into it.
        m_labelText = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString);
        m_rightsLabel =
            Window(new ZendalLayoutVariableLabel(0, 0, width(), 32, m_labelText, false, false, true));
        m_rightsLabel->setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 20, 0));
        m_rightsLabel->setAnchor(m_rightsList.get(), kPlaceAbove);
        addChild(m_rightsLabel);
    }
    // The names start at the shown account's own place but not before index 1: place 4 starts at
    // 4, while place 0 or an account not found (-1) starts at 1.
    const std::wstring names = reachedAccounts(std::max(ListIndexOf(m_shownUser.get()), 1));
    const std::wstring line =
        WithNames(ZendiTextManager::instance().phraseText(ZendalDataGuid(L"AccessRightsFor")), names);
    // The names are already cut to the limit, but the phrase around them adds length, so the whole
    // line is cut once more.
    m_labelText->fromWideString(Vantrel::Text::CutToUtf16Units(line, kMaxLabelUnits));
}

std::wstring QuorbitFormSecurity::reachedAccounts(std::int32_t from) const {
    ZendalSecurityManager& users = Users();
    const UserPtr& loggedIn = users.currentUser();
    const ZendalDataGuid administrator(L"UserAdministrator");
    const bool shownIsOrdinary = m_shownUser->isOrdinaryUser();
    const bool shownIsBuiltIn = IsBuiltInAdministrationAccount(m_shownUser->recordKey());
    std::wstring names;
    bool first = true;
    for (std::int32_t i = from; i < users.count(); ++i) {
        const UserPtr user = users.at(i);
        // For an ordinary user every other account is skipped, so at most one name, their own,
        // results.
        if (shownIsOrdinary && user.get() != m_shownUser.get())
            continue;
        // The administrator account is not named while that same account is the one logged in.
        if (user->recordKey() == administrator && loggedIn.get() && loggedIn->recordKey() == administrator)
            continue;
        // When a built-in administration account is shown, "User1" stands for everybody: the
        // "AllUsers" phrase takes the place of its name and the loop ends there.
        const bool allUsers = user->recordKey() == ZendalDataGuid(L"User1") && shownIsBuiltIn;
        const std::wstring name = allUsers
                                      ? ZendiTextManager::instance().phraseText(ZendalDataGuid(L"AllUsers"))
                                      : user->fieldText(ZendalDataGuid(L"UserDisplayName"));
        names += (first ? L"" : L", ") + name;
        first = false;
        // The names stop where the line could hold no more; a character is never split.
        if (allUsers || Vantrel::Text::Utf16Length(names) >= kMaxLabelUnits)
            break;
    }
    // The last name added may overshoot: 250 units plus ", " and a name of 10 make 262, which is
    // cut to 255.
    return Vantrel::Text::CutToUtf16Units(names, kMaxLabelUnits);
}

std::wstring QuorbitFormSecurity::labelText() const {
    return m_labelText.get() ? m_labelText->toWideString() : std::wstring();
}

void QuorbitFormSecurity::removeRightsWindows() {
    // Each window is marked through its handle before the handle is reset; the empty handles make
    // the next buildAccessRights() for another account create new windows.
    for (Window* window : {&m_rightsLabel, &m_rightsList}) {
        if (window->get())
            (*window)->markForRemoval();
        window->reset();
    }
    m_labelText.reset();
    updateFrame();
}

bool QuorbitFormSecurity::validateFields(const std::vector<ZendalDataGuid>& keys,
                                         const std::vector<SmartCountedPtr<ZendalData>>& values) {
    ZendalSecurityManager& users = Users();
    // The record page's entry index decides which account is being edited; without one it is the
    // shown account.
    const UserPtr edited = entryIndex.get() ? users.shownRecord(entryIndex->toInt()) : m_shownUser;
    // Keys and values are read as pairs, so a surplus in the longer list is ignored.
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        const std::wstring value = values[i]->toWideString();
        if (keys[i] == ZendalDataGuid(L"UserDisplayName")) {
            for (std::int32_t u = 0; u < users.count(); ++u) {
                const UserPtr other = users.at(u);
                // The edited account is left out, or keeping its display name unchanged would be
                // refused as a duplicate. Accounts without the field cannot clash.
                if (other.get() == edited.get() || !other->holdsField(ZendalDataGuid(L"UserDisplayName")))
                    continue;
                if (other->fieldEquals(ZendalDataGuid(L"UserDisplayName"), value)) {
                    TarvishProduct::instance().postMessage(ZendalDataGuid(L"MeasuringFailed"),
                                                           LayoutCode::kEvent, L"ErrV301_DuplicateName", {},
                                                           {}, {}, {});
                    return false;
                }
            }
        } else if (keys[i] == ZendalDataGuid(L"AutoLogin") && value == L"Yes") {
            // At most one account logs in by itself: the edited one takes its "Yes" when it is stored.
            for (std::int32_t u = 0; u < users.count(); ++u)
                if (users.at(u)->holdsField(ZendalDataGuid(L"AutoLogin")))
                    users.at(u)->setFieldText(ZendalDataGuid(L"AutoLogin"), L"No");
        }
    }
    return true;
}
