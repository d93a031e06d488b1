/*
 * Builds the setup menu and the security page for different logged-in accounts and checks what
 * each account sees and may change. The fixture supplies phrases of a fixed size, so button
 * positions can be compared as text. A page takes its content from the logged-in account and that
 * account's rights, so a test changes rights first, then logs in, then builds. On the security
 * page, showing an account fills the shared AccessList, clicks change that list, and Done writes
 * it to the account and on to the accounts below it. The tests then read the user records
 * directly.
 */
#include "WindowsTestSupport.h"

#include "AccessList.h"
#include "AccessRights.h"
#include "CoordinatorHost.h"
#include "InstallDesktops.h"
#include "LayoutHost.h"
#include "NimbralOSXPDeviceContext.h"
#include "QuorbitFormSecurity.h"
#include "QuorbitFormSettings.h"
#include "RecordFormFields.h"
#include "ZendalLayoutButton.h"
#include "ZendalMessage.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using UserPtr = ZendalSecurityManager::UserPtr;

// The users, the phrases every row and button needs, and "Rights for %s" as the rights line.
class SetupFixture : public WindowsFixture {
protected:
    // The base set-up must run first, since the loops below read its users. The fixed size of 150
    // by 30 is what the expected button positions are worked out from.
    void SetUp() override {
        WindowsFixture::SetUp();
        define(L"Channels", 150, 30);
        for (const wchar_t* key : {L"SecuritySettings", L"SelUser"})
            define(key, 150, 30);
        // The fields of the first account serve as the list of keys that need a phrase definition.
        for (std::int32_t i = 0; i < users().at(0)->size(); ++i)
            define(users().at(0)->at(i)->key().text(), 150, 30);
        // Without phrase files every built-in account would be called "Text Not Found".
        for (std::int32_t i = 0; i < users().count(); ++i)
            users().at(i)->setFieldText(ZendalDataGuid(L"UserDisplayName"),
                                        users().at(i)->recordKey().text());
        english(L"AccessRightsFor", L"Rights for %s");
        english(L"AllUsers", L"all users");
        // The record page's list button measures its captions in the product's device context.
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
        m_product.setDisplayDeviceContext(
            ZendalLayoutWindow::DeviceContext(new NimbralOSXPDeviceContext(m_surface)));
    }
    // The product gives up the device context first, because that context draws on the surface
    // released on the next line.
    void TearDown() override {
        m_product.setDisplayDeviceContext({});
        cairo_surface_destroy(m_surface);
        WindowsFixture::TearDown();
    }
    void define(const std::wstring& key, int width, int height) {
        m_texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, width, height, 1)));
    }
    // The first call creates the English list and later calls add to it, so a test can define
    // further phrases without replacing the ones from the set-up.
    void english(const wchar_t* key, const wchar_t* text) {
        if (!m_texts.languageList(L"en"))
            m_texts.addLanguageList(SmartCountedPtr<ZendiTextLanguagePhraseList>(
                new ZendiTextLanguagePhraseList(L"en", L"English")));
        m_texts.languageList(L"en")->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(ZendalDataGuid(key), text, L"")));
    }
    // The result is empty for an unknown key, and the helpers here use it without a check, so they
    // need the key of an existing account.
    UserPtr user(const wchar_t* key) { return users().findUser(ZendalDataGuid(key)); }
    // Denying keeps the field in the record with the text kAccessNone. That differs from
    // removeKey, after which the account does not hold the right at all.
    void denyAll(const wchar_t* key) {
        for (const ZendalDataGuid& right : AccessRightFeatureKeys())
            user(key)->setFieldText(right, kAccessNone);
    }
    // Code 300 is what most tests send; the typing notice passes 302 instead.
    int send(ZendalLayoutWindow& page, const wchar_t* key, int code = 300, std::wstring text1 = {},
             std::wstring text2 = {}) {
        return page.handleEvent(ZendalDataGuid(key), code, std::move(text1), std::move(text2), {}, {}, {});
    }

    // The phrase manager comes before the scope that installs it, so it is still alive when the
    // scope ends.
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
    cairo_surface_t* m_surface = nullptr;
};

// ---- The setup menu

// Each button as "key x,y", in child order.
std::string Dump(const ZendalLayoutWindow& page) {
    std::string dump;
    for (const auto& child : page.children()) {
        const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get());
        if (!button)
            continue;
        dump += Vantrel::Text::ToUtf8(button->eventId().text()) + " " + std::to_string(button->x()) + "," +
                std::to_string(button->y()) + "\n";
    }
    return dump;
}

struct MenuCase {
    const char* name;
    // The account that is logged in and also the one whose rights are denied.
    const wchar_t* account;
    std::vector<const wchar_t*> denied; // empty with `denyAll` for none at all
    bool denyAll;
    const char* dump;
};

class SettingsMenuTest : public SetupFixture, public testing::WithParamInterface<MenuCase> {};

// The rights are changed before the login and the build, so the menu is laid out once with its
// final rights. The size check covers every child, so a child of another size would fail here even
// though Dump skips it.
TEST_P(SettingsMenuTest, ButtonsFollowTheRightsLineByGroupAndLeaveNoGaps) {
    const MenuCase& c = GetParam();
    if (c.denyAll)
        denyAll(c.account);
    for (const wchar_t* right : c.denied)
        user(c.account)->setFieldText(ZendalDataGuid(right), kAccessNone);
    logIn(c.account);
    QuorbitFormSettings menu(0, 0, 800, 600, L"");
    menu.build();
    EXPECT_EQ(Dump(menu), c.dump);
    for (const auto& child : menu.children()) {
        EXPECT_EQ(child->width(), 150);
        EXPECT_EQ(child->height(), 30);
    }
}

// Buttons stand 9 pixels apart. Columns are 159 apart (10, 169, 328, 487) and rows 39 apart (10,
// 49, 88 and so on). A denied button lets the next one move left, and a group without buttons
// takes up no row. In the last case LECSettings-zodi therefore stands at 88 instead of 127, and
// MotionSettings at 169 instead of 328.
INSTANTIATE_TEST_SUITE_P(
    Accounts, SettingsMenuTest,
    testing::Values(
        // The factory account passes every right, even one denied in its record.
        MenuCase{
            "FactorySeesAllFifteen",
            L"UserFactory",
            {L"MotionSettings"},
            false,
            "ContactInfo 10,10\nAbout 10,49\nLanguages 169,49\nSecurity 10,88\nFileLoc 169,88\n"
            "LECSettings-zodi 10,127\nCfr11Settings 169,127\nMotionSettings 328,127\nLoadsSettings 487,127\n"
            "TestsSettings 10,166\nInputLineSettings 169,166\nPrintoutsSettings 328,166\n"
            "DesktopButton 10,205\nDisplayFormatsSettings 169,205\nSounds 328,205\n"},
        MenuCase{"ACustomerWithoutRightsSeesAboutAlone", L"User3", {}, true, "About 10,10\n"},
        MenuCase{"WithoutLanguagesAboutStandsAlone",
                 L"UserAdministrator",
                 {L"LanguagesSettings", L"LECSettings-zodi", L"Cfr11Settings", L"MotionSettings",
                  L"LoadsSettings", L"TestsSettings", L"InputLineSettings", L"PrintoutsSettings",
                  L"DesktopSettings", L"DisplayFormatsSettings", L"SoundsSettings"},
                 false,
                 "About 10,10\nSecurity 10,49\nFileLoc 169,49\n"},
        MenuCase{"WithoutGroupThreeGroupFourFollowsAbout",
                 L"UserDistributor",
                 {L"SecuritySettings", L"FileLocFH", L"Cfr11Settings", L"TestsSettings", L"InputLineSettings",
                  L"PrintoutsSettings", L"DesktopSettings", L"DisplayFormatsSettings", L"SoundsSettings"},
                 false,
                 "ContactInfo 10,10\nAbout 10,49\nLanguages 169,49\nLECSettings-zodi 10,88\n"
                 "MotionSettings 169,88\nLoadsSettings 328,88\n"}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(SetupFixture, TheMenuRefusesPrintRebuildsOnTypingAndItsSharedObjectsGoWithTheHost) {
    logIn(L"UserAdministrator");
    InstallSetupMenuAndSecurityPage();
    // This pointer owns the menu; the reference below is valid as long as it lives.
    const CoordinatorHost::Window made =
        CoordinatorHost::Window(new QuorbitFormSettings(0, 0, 800, 600, L""));
    QuorbitFormSettings& menu = static_cast<QuorbitFormSettings&>(*made);
    menu.build();
    EXPECT_TRUE(QuorbitFormSettings::sharedValue().get());
    EXPECT_TRUE(QuorbitFormSettings::sharedLoadEditor().get());
    const std::size_t buttons = menu.children().size();
    // One less than the fifteen buttons of the factory account.
    EXPECT_EQ(buttons, 14u) << "a customer account has no contact page";

    const std::size_t mark = postMark();
    for (const wchar_t* print : {L"Print", L"PrintPart2"})
        EXPECT_EQ(send(menu, print), 6200);
    EXPECT_TRUE(postedSince(mark).empty());

    // Rights changed meanwhile show at the typing notice's rebuild.
    user(L"UserAdministrator")->setFieldText(ZendalDataGuid(L"SoundsSettings"), kAccessNone);
    send(menu, L"Anything", 302);
    EXPECT_EQ(menu.children().size(), buttons - 1);
    EXPECT_EQ(Dump(menu).find("Sounds"), std::string::npos);

    // The release goes through the host, so this also checks that the install call registered the
    // releaser. The host keeps the releaser and both parts statically, so they are cleared
    // afterwards for the tests that follow.
    CoordinatorHost::current().releaseSettingsMenuObjects();
    EXPECT_FALSE(QuorbitFormSettings::sharedValue().get());
    EXPECT_FALSE(QuorbitFormSettings::sharedLoadEditor().get());
    CoordinatorHost::setSettingsMenuReleaser({});
    CoordinatorHost::registerPart(L"QuorbitFormSettings", {});
    CoordinatorHost::registerPart(L"QuorbitFormSecurity", {});

    // Without a current user there are no rights to lay the menu out by, and build must throw.
    // This comes last because it ends the login.
    users().setCurrentUser({});
    EXPECT_THROW(menu.build(), BaseException);
}

// ---- The rights table and the users page

TEST_F(SetupFixture, TheRightsTableListsHeldRightsAndAClickTogglesOnlyTheAccessOfNameAndText) {
    // Two ways of lacking a right are set up: TestAuthoring is removed from the record,
    // SoundsSettings is kept but denied. The first gets no row, the second is still listed as row
    // 6 with its denied text.
    const UserPtr user3 = user(L"User3");
    user3->removeKey(ZendalDataGuid(L"TestAuthoring"));
    user3->setFieldText(ZendalDataGuid(L"SoundsSettings"), kAccessNone);
    AccessList list;
    list.loadFromUser(*user3);
    ASSERT_EQ(list.rowCount(), 13);
    EXPECT_EQ(list.rights()[6], ZendalDataGuid(L"SoundsSettings"));
    EXPECT_EQ(list.accessTexts()[6], ZendalDataGuid(kAccessNone));
    // The access text is copied afresh before each click, so every column is judged by itself.
    // Columns 1 and 2 change the access; column 0 and the number past the last column do not.
    for (const auto& [column, toggles] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}}) {
        const ZendalDataGuid before = list.accessTexts()[0];
        list.cellClicked(column, 0, 0);
        EXPECT_EQ(list.accessTexts()[0] != before, toggles) << column;
    }
    list.cellClicked(1, 99, 0); // outside the table: nothing
    list.cellClicked(2, 6, 0);
    // The cell shows the phrase for the access, not the key stored in the record, so the expected
    // text is looked up in the same way.
    EXPECT_EQ(list.cellText(2, 6, 0), m_texts.phraseText(ZendalDataGuid(kAccessReadWrite)));
    // The three columns together fill the 400 pixels that the page gives the list.
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), 400);
    const ListViewColour black = list.cellTextColour(1, 0);
    EXPECT_EQ(black.m_red + black.m_green + black.m_blue, 0);

    // Storing into an ordinary account changes no other account.
    list.storeToUser(*user3);
    EXPECT_EQ(user3->fieldText(ZendalDataGuid(L"SoundsSettings")), kAccessReadWrite);
    EXPECT_FALSE(user3->holdsField(ZendalDataGuid(L"TestAuthoring")));
    for (const wchar_t* other : {L"User2", L"User4", L"ExtraUser1"})
        EXPECT_EQ(user(other)->fieldText(ZendalDataGuid(L"LanguagesSettings")), kAccessReadWrite) << other;
    // A listed right that the account lost meanwhile cannot be stored.
    user3->removeKey(ZendalDataGuid(L"SoundsSettings"));
    // The list still has its row for the right, but the record has no field left to take it, so
    // the store throws instead of adding the field.
    EXPECT_THROW(list.storeToUser(*user3), BaseException);
}

class SecurityPageTest : public SetupFixture {
protected:
    // Logs in before building, since the page depends on the current user. Opening again replaces
    // m_page, so a reference returned by an earlier call must not be used after that.
    QuorbitFormSecurity& open(const wchar_t* account) {
        logIn(account);
        m_page = SmartCountedPtr<QuorbitFormSecurity>(new QuorbitFormSecurity(0, 0, 1000, 900, L""));
        m_page->build();
        return *m_page;
    }
    // Shows the account through the page's list button.
    void show(const wchar_t* account) {
        for (int position = 0; position < users().shownCount(); ++position) {
            if (users().shownRecord(position)->recordKey() == ZendalDataGuid(account)) {
                send(*m_page, L"SelUser", 300, m_page->entryIndex->toWideString(), std::to_wstring(position));
                ASSERT_EQ(m_page->shownUser()->recordKey(), ZendalDataGuid(account));
                return;
            }
        }
        FAIL() << "not visible";
    }
    // Works on the shared list, which holds the rights of the account on show, so show must come
    // first. A right without a row is passed over silently and turns up only in the later checks.
    void clickRight(const wchar_t* right) {
        AccessList& list = AccessList::shared();
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.rights()[static_cast<std::size_t>(row)] == ZendalDataGuid(right))
                list.cellClicked(2, row, 0);
    }
    SmartCountedPtr<QuorbitFormSecurity> m_page;
};

// Turning a right off acts differently by level. The edited account keeps the field as denied, the
// checked accounts above it are untouched, and those below lose the field altogether. Turning it
// on again adds the field where it is missing and leaves an existing one as it is.
TEST_F(SecurityPageTest, ARightTurnedOffAndDoneLeavesEveryLowerAccountAndTurnedOnReturnsOnlyWhereMissing) {
    QuorbitFormSecurity& page = open(L"UserFactory");
    show(L"UserDistributor");
    clickRight(L"MotionSettings");
    EXPECT_EQ(send(page, L"Done"), 6200) << "the page is left";
    const ZendalDataGuid motion(L"MotionSettings");
    EXPECT_EQ(user(L"UserDistributor")->fieldText(motion), kAccessNone);
    for (const wchar_t* higher : {L"UserFactory", L"UserSubsidary", L"UserOEM"})
        EXPECT_EQ(user(higher)->fieldText(motion), kAccessReadWrite) << higher;
    for (const wchar_t* lower : {L"UserAdministrator", L"User1", L"User5", L"ExtraUser1", L"ExtraUser25"}) {
        EXPECT_FALSE(user(lower)->holdsField(motion)) << lower;
        EXPECT_FALSE(UserHasAccess(*user(lower), motion)) << lower;
    }
    // Done has left the first page, so the second half works on a new one.
    QuorbitFormSecurity& again = open(L"UserFactory");
    show(L"UserAdministrator");
    EXPECT_EQ(AccessList::shared().rowCount(), 13) << "the administrator no longer lists it";
    show(L"UserDistributor");
    // A lower account that was given the right, denied, keeps its own text when the right comes back.
    user(L"User2")->addField(L"MotionSettings", kAccessNone, 0);
    clickRight(L"MotionSettings");
    send(again, L"Done");
    EXPECT_EQ(user(L"User2")->fieldText(motion), kAccessNone);
    for (const wchar_t* lower : {L"UserAdministrator", L"User1", L"User5", L"ExtraUser25"})
        EXPECT_EQ(user(lower)->fieldText(motion), kAccessReadWrite) << lower;
}

// The page opens on the logged-in account itself, so at first there is neither a rights list nor a
// label. Showing another account brings both, and returning to the own account takes them away.
TEST_F(SecurityPageTest, NobodySeesTheirOwnRightsAndTheLineNamesTheAccountsTheRightsReach) {
    user(L"UserDistributor")->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Dist");
    user(L"UserAdministrator")->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Admin");
    user(L"User2")->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Second");
    QuorbitFormSecurity& page = open(L"UserFactory");
    EXPECT_FALSE(page.rightsList().get());
    EXPECT_FALSE(page.rightsLabel().get());
    // The two answers tell whether a field is offered: 6402 for the own AccountEnabled, 6401 for
    // AutoLogin and, further down, for the AccountEnabled of another account.
    EXPECT_EQ(page.handleQuery(ZendalDataGuid(L"AccountEnabled"), 304, {}, {}, {}, {}, {}), 6402);
    EXPECT_EQ(page.handleQuery(ZendalDataGuid(L"AutoLogin"), 304, {}, {}, {}, {}, {}), 6401);

    show(L"UserDistributor");
    ASSERT_TRUE(page.rightsList().get());
    // The line names the edited account first and then those its rights pass down to. The ordinary
    // accounts appear as the one phrase "all users", so "Second" is missing here and shows up only
    // when User2 itself is edited.
    EXPECT_EQ(page.labelText(), L"Rights for Dist, Admin, all users");
    EXPECT_EQ(page.rightsList()->width(), 400);
    // On a page 900 high the list starts at 640, since 640 + 250 is 890, ten above the bottom
    // edge.
    EXPECT_EQ(page.rightsList()->y() + 250, page.height() - 10) << "bottom-left inside the page";
    EXPECT_EQ(page.rightsLabel()->width(), page.width());
    EXPECT_EQ(page.handleQuery(ZendalDataGuid(L"AccountEnabled"), 304, {}, {}, {}, {}, {}), 6401);
    show(L"User2");
    EXPECT_EQ(page.labelText(), L"Rights for Second");
    // Back on the logged-in account, the list and the line go.
    show(L"UserFactory");
    EXPECT_FALSE(page.rightsList().get());
    EXPECT_EQ(page.handleQuery(ZendalDataGuid(L"AccountEnabled"), 304, {}, {}, {}, {}, {}), 6402);

    // The administrator skips itself; an ordinary logged-in user is never offered "AutoLogin".
    QuorbitFormSecurity& administrator = open(L"UserAdministrator");
    show(L"User2");
    EXPECT_EQ(administrator.labelText(), L"Rights for Second");
    open(L"User4");
    EXPECT_EQ(m_page->handleQuery(ZendalDataGuid(L"AutoLogin"), 304, {}, {}, {}, {}, {}), 6402);
}

TEST_F(SecurityPageTest, TheLineIsCutCleanlyAndThePhraseIsNeverAFormat) {
    SmartCountedPtr<ZendiTextPhrase> phrase;
    // A translator's "%d" and "%n" stay text.
    m_texts.languageList(L"en")->findPhrase(ZendalDataGuid(L"AccessRightsFor"), phrase);
    // The phrase found is the object in the language list, so this changes the text the page will
    // use.
    phrase->setText(L"%d %n for %s");
    // Names of characters beyond the first plane: two UTF-16 units each.
    std::wstring longName(150, L'\U0001F600');
    user(L"UserDistributor")->setFieldText(ZendalDataGuid(L"UserDisplayName"), longName);
    user(L"UserAdministrator")->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Admin");
    open(L"UserFactory");
    show(L"UserDistributor");
    const std::wstring line = m_page->labelText();
    // A search from the end limited to position 0 matches only at the start, so this checks the
    // prefix.
    EXPECT_EQ(line.rfind(L"%d %n for ", 0), 0u);
    EXPECT_LE(Vantrel::Text::Utf16Length(line), 255u);
    // The prefix takes 10 units and 122 whole characters take 244, which makes 254. One more
    // character would need 256, over the limit of 255, so the last unit stays unused.
    EXPECT_EQ(Vantrel::Text::Utf16Length(line), 254u) << "an odd unit left over is not half a character";
    EXPECT_EQ(line.back(), L'\U0001F600');
}

// A refused Done must leave the record as it was, and an accepted one must take the automatic
// login away from the account that had it. UserDistributor gets it beforehand, so there is
// something to take away.
TEST_F(SecurityPageTest, ADuplicateNameIsRefusedAndOneAutomaticLoginRemains) {
    user(L"User2")->setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Taken");
    user(L"UserDistributor")->setFieldText(ZendalDataGuid(L"AutoLogin"), L"Yes");
    QuorbitFormSecurity& page = open(L"UserAdministrator");
    show(L"User3");
    // Kept to show later that the record did not change, and to type the old name back in.
    const std::wstring ownName = user(L"User3")->fieldText(ZendalDataGuid(L"UserDisplayName"));
    page.setFieldText(ZendalDataGuid(L"UserDisplayName"), L"Taken");
    const std::size_t mark = postMark();
    EXPECT_NE(send(page, L"Done"), 6200) << "the page stays";
    const auto& posted = m_product.messages();
    int refusals = 0;
    // Each comparison adds 1 or 0, so this counts the refusal messages posted since the mark.
    // Exactly one is expected.
    for (std::size_t i = mark; i < posted.size(); ++i)
        refusals += posted[i]->id() == ZendalDataGuid(L"MeasuringFailed") &&
                    posted[i]->text(0) == L"ErrV301_DuplicateName";
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(user(L"User3")->fieldText(ZendalDataGuid(L"UserDisplayName")), ownName);

    // An account's own name does not count as a duplicate, so the same page can now be completed.
    page.setFieldText(ZendalDataGuid(L"UserDisplayName"), ownName);
    page.setFieldText(ZendalDataGuid(L"AutoLogin"), L"Yes");
    EXPECT_EQ(send(page, L"Done"), 6200);
    // This runs over all accounts, not just those shown to the administrator, so a second
    // automatic login cannot hide in an account that is out of sight.
    for (std::int32_t i = 0; i < users().count(); ++i) {
        const UserPtr account = users().at(i);
        EXPECT_EQ(account->fieldText(ZendalDataGuid(L"AutoLogin")),
                  account.get() == user(L"User3").get() ? L"Yes" : L"No")
            << account->recordKey().text();
    }
}

TEST_F(SecurityPageTest, AnAdministratorDeletesTheLastAccountItIsShownOfAll35) {
    QuorbitFormSecurity& page = open(L"UserAdministrator");
    ASSERT_EQ(users().count(), 35);
    const int last = users().shownCount() - 1;
    // Needed for the test to mean anything: the last position shown differs from the last one in
    // the whole list, so deleting by the wrong count would hit another account.
    ASSERT_LT(last, users().count() - 1) << "the administrator sees fewer accounts than there are";
    send(page, L"GoToEndOfList-zodi");
    ASSERT_EQ(page.entryIndex->toInt(), last);
    // Both keys are taken before the deletion, because the positions are counted anew afterwards.
    const ZendalDataGuid lastKey = users().shownRecord(last)->recordKey();
    const ZendalDataGuid beforeKey = users().shownRecord(last - 1)->recordKey();
    EXPECT_EQ(send(page, L"DeleteEntry-zodi"), 6202);
    EXPECT_EQ(users().count(), 34);
    EXPECT_FALSE(users().findUser(lastKey));
    // The deleted position no longer exists, so the page steps back by one and shows the account
    // before it.
    EXPECT_EQ(page.entryIndex->toInt(), last - 1);
    EXPECT_EQ(page.shownUser()->recordKey(), beforeKey);
}

TEST_F(SecurityPageTest, ApplyAllCopiesFlaggedFieldsButNeverTheTypedPassword) {
    // The password field is flagged on purpose. It must stay out of the copy even though the flag
    // asks for it, so a missing flag cannot make the test pass.
    for (std::int32_t i = 0; i < users().count(); ++i)
        for (const wchar_t* flagged : {L"UserPassword", L"ForceNewPassword"})
            users().at(i)->atKey(ZendalDataGuid(flagged))->setFlags(RecordFormFields::kApplyToAllFlag);
    ASSERT_TRUE(user(L"User4")->setPasswordFromTyped(L"1111"));
    // The stored form is compared later as well as the typed one, so even storing the same
    // password again in another form would be noticed.
    const std::wstring storedOfUser4 = user(L"User4")->password();
    QuorbitFormSecurity& page = open(L"UserAdministrator");
    show(L"User2");
    page.setFieldText(ZendalDataGuid(L"UserPassword"), L"4321");
    page.setFieldText(ZendalDataGuid(L"ForceNewPassword"), L"90");
    send(page, L"ApplyAll");
    EXPECT_TRUE(user(L"User2")->checkPassword(L"4321")) << "the shown account takes it";
    EXPECT_EQ(user(L"User4")->password(), storedOfUser4);
    EXPECT_TRUE(user(L"User4")->checkPassword(L"1111"));
    // The copied ForceNewPassword proves that ApplyAll reached these accounts. Without it, the
    // missing password would also fit a command that did nothing.
    for (const wchar_t* following : {L"User3", L"User5", L"ExtraUser25"}) {
        EXPECT_FALSE(user(following)->hasPassword()) << Vantrel::Text::ToUtf8(following);
        EXPECT_EQ(user(following)->fieldText(ZendalDataGuid(L"ForceNewPassword")), L"90")
            << Vantrel::Text::ToUtf8(following);
    }
}

} // namespace
