/*
 * Checks which records a manager list offers to a settings page and how a selector button steps
 * through them. A list exposes a count of shown records and a lookup by shown position, and a
 * manager may map those positions to a part of its own entries. The tests call both through the
 * list's base type, as generic page code would, and then drive a button whose position value
 * indexes the shown records.
 */
#include "SettingsPagesTestSupport.h"

#include "ContactInfoManager.h"
#include "DisplayFormatManager.h"
#include "ManagerListType.h"
#include "PasswordHash.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutOrderedListButton.h"
#include "ZendalSecurityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The records a list offers a settings page, by key, through the list's base.
template <class L> std::vector<std::wstring> ShownKeys(L& list) {
    std::vector<std::wstring> keys;
    // Positions run over the shown records and can differ from the manager's own indexes.
    for (std::int32_t position = 0; position < list.shownCount(); ++position)
        keys.push_back(list.shownRecord(position)->recordKey().text());
    return keys;
}

// Lowers the password hashing strength for the duration of a test, which keeps the hashing cheap.
// The setting is static and outlives the fixture, so TearDown puts the interactive strength back.
class ShownRecords : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        PasswordHash::setStrength(PasswordHash::Strength::kMinimum);
    }
    void TearDown() override {
        PasswordHash::setStrength(PasswordHash::Strength::kInteractive);
        TempDataFolder::TearDown();
    }
};

TEST_F(ShownRecords, MappingManagersOfferTheirOwnWindowAndOthersEveryRecord) {
    DisplayFormatManager formats;
    ManagerList<DisplayFormatManager>& formatList = formats;
    ASSERT_EQ(formatList.shownCount(), 2);
    // Position 0 maps to entry 1 and position 1 to entry 2; entry 0 is not offered.
    EXPECT_EQ(formatList.shownRecord(0).get(), formats.at(1).get());
    EXPECT_EQ(formatList.shownRecord(1).get(), formats.at(2).get());

    ZendalSecurityManager users;
    // The contact list depends on the current user, so this manager is installed as the instance
    // before the contacts are created.
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped useUsers(&users);
    ContactInfoManager contacts;
    ManagerList<ZendalSecurityManager>& userList = users;
    ManagerList<ContactInfoManager>& contactList = contacts;

    users.setCurrentUser(users.findUser(L"User3"));
    EXPECT_EQ(ShownKeys(userList), std::vector<std::wstring>({L"User3"}));
    EXPECT_TRUE(ShownKeys(contactList).empty());

    users.setCurrentUser(users.findUser(L"UserDistributor"));
    EXPECT_EQ(ShownKeys(contactList), std::vector<std::wstring>({L"UserDistributor", L"UserAdministrator"}));
    EXPECT_EQ(userList.shownCount(), users.size());
    // The shown window ends at size(), which is smaller than count(), so some counted users are
    // not offered.
    EXPECT_LT(userList.shownCount(), users.count());

    // A list without a mapping offers every record in order.
    SimpleListManager plain;
    plain.addRecord(new SimpleList(L"a", L"A"));
    plain.addRecord(new SimpleList(L"b", L"B"));
    EXPECT_EQ(ShownKeys(plain), std::vector<std::wstring>({L"a", L"b"}));
}

class ShownRecordButton : public ListButtonTest {};

TEST_F(ShownRecordButton, TheSelectorStepsAndCaptionsThroughThePageWindow) {
    DisplayFormatManager formats;
    using Button = ZendalLayoutOrderedListButton<ManagerList<DisplayFormatManager>>;
    // The test and the button hold the same value object, so a step of the button can be read here
    // directly.
    const SmartCountedPtr<ZendalData> position = number(1);
    const SmartCountedPtr<Button> button(new Button(L"SelChannel", 0, 0, 100, 30, position, &formats, L"cName", false));

    m_dc->m_captions.clear();
    button->paintContent(m_dc);
    // Position 1 is drawn with the name of entry 2, which shows that the caption goes through the
    // same mapping as the count.
    EXPECT_EQ(m_dc->m_captions, std::vector<std::wstring>({formats.at(2)->fieldText(L"cName")}));
    // Two page rows: from row 1 a click wraps to row 0 and never reaches the notation in use.
    click(*button, 5, 5);
    EXPECT_EQ(position->toInt(), 0);
    // The event carries the old position and then the new one.
    EXPECT_EQ(m_top->m_events, std::vector<std::string>({"SelChannel 300 [1] [0] [] [] []"}));
    EXPECT_EQ(button->handleEvent(L"SelChannel", 303, L"0", L"2", L"", L"", L""), 6202);
    EXPECT_EQ(position->toInt(), 0);
}

} // namespace
