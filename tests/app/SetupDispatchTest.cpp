// The setup mode: every settings page opened from its button and left to its parent, the setup
// commands, the settings applied on leaving a page, and the way back to the standard desktop.

#include "CoordinatorTestSupport.h"

#include "CasePrinting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<std::wstring>;

// The class expected for an empty page id, that is, when the settings menu itself is showing. The
// log entries expected of commands run from the menu begin with this name too.
constexpr const wchar_t* kMenuClass = L"QuorbitFormSettings";
// Expected right after the form of a page or of the menu, so a page and its toolbar are checked as
// a pair, in that order.
constexpr const wchar_t* kSettingsToolbar = L"FormBottomToolbarSettings";

// One settings page: the event that opens it, the id the coordinator then reports, the form class
// made for it, and the page shown after leaving. Command and page differ in one row: "Application"
// opens "ApplicationSettings". A parent that is not empty must be the page id of another row,
// because ClassOfPage looks it up here.
struct PageCase {
    const wchar_t* command;
    const wchar_t* page;
    const wchar_t* pageClass;
    const wchar_t* parent; // empty: the settings menu
};

// Each page is opened straight from the menu, even where its parent is another page. Hardware, for
// example, opens from the menu but returns to About, so the parent is a fixed property of the page
// and not the place it was opened from. Page ids must stay unique, as they also become the test
// names.
const PageCase kPageCases[] = {
    {L"About", L"About", L"QuorbitFormAbout", L""},
    {L"Languages", L"Languages", L"FormLanguages", L""},
    {L"Channels", L"Channels", L"QuorbitFormChannels", L""},
    {L"LoadsSettings", L"LoadsSettings", L"FormLoads", L""},
    {L"Dimensions", L"Dimensions", L"QuorbitFormDimensions", L""},
    {L"Hardware", L"Hardware", L"FormHardware", L"About"},
    {L"DesktopButton", L"DesktopButton", L"FormDesktopSettings", L""},
    {L"MotionSettings", L"MotionSettings", L"FormMotionSettings", L""},
    {L"SquarenessSettings-zodi", L"SquarenessSettings-zodi", L"FormSquareness", L"ErrorCorrections"},
    {L"TestsSettings", L"TestsSettings", L"FormTestsSettings", L""},
    {L"Cfr11Settings", L"Cfr11Settings", L"FormCfr11Settings", L""},
    {L"InputLineSettings", L"InputLineSettings", L"FormInputLineSettings", L""},
    {L"ExportSettings-zodi", L"ExportSettings-zodi", L"FormExport", L""},
    {L"DisplayFormatsSettings", L"DisplayFormatsSettings", L"FormDisplayFormatSettings", L""},
    {L"Application", L"ApplicationSettings", L"FormApplicationSettings", L""},
    {L"FileLoc", L"FileLoc", L"QuorbitFormFile", L""},
    {L"LECSettings-zodi", L"LECSettings-zodi", L"FormLECSettings", L""},
    {L"ExtensometerCorrections", L"ExtensometerCorrections", L"ExtensometerCorrectionsForm", L""},
    {L"NLEC", L"NLEC", L"FormNLECCalSettings", L"ErrorCorrections"},
    {L"ReadmeDiagnostics", L"ReadmeDiagnostics", L"QuorbitFormReadme", L""},
    {L"UserInterfaceSettings", L"UserInterfaceSettings", L"FormUserInterfaceSettings", L""},
    {L"ColorsSettings", L"ColorsSettings", L"FormColor", L""},
    {L"PrintoutsSettings", L"PrintoutsSettings", L"FormPrintoutsSettings", L""},
    {L"Security", L"Security", L"QuorbitFormSecurity", L""},
    {L"ContactInfo", L"ContactInfo", L"FormContactInfo", L""},
    {L"Extensometers", L"Extensometers", L"FormExtensometer", L""},
    {L"ExtensometerNew", L"ExtensometerNew", L"FormNewExtensometer", L"Extensometers"},
    {L"ExtensometerEdit", L"ExtensometerEdit", L"FormEditExtensometer", L"Extensometers"},
    {L"SystemOptions", L"SystemOptions", L"FormSystemOption", L""},
    {L"Messages", L"Messages", L"QuorbitFormMessage", L""},
    {L"Sounds", L"Sounds", L"QuorbitFormSound", L""},
    {L"SLEC", L"SLEC", L"FormSLECSettings", L"ErrorCorrections"},
    {L"ErrorCorrections", L"ErrorCorrections", L"FormErrorCorrectionSettings", L""},
    {L"CellCalibrations", L"CellCalibrations", L"FormLoadCellCalibration", L""},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the page id for a failed
// case; without it the struct would be shown as raw bytes.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << Vantrel::Text::ToUtf8(c.page);
}

// Turns a parent id into the form class expected on return: "" gives the menu class, "About" gives
// "QuorbitFormAbout".
std::wstring ClassOfPage(const std::wstring& page) {
    if (page.empty())
        return kMenuClass;
    const auto found = std::find_if(std::begin(kPageCases), std::end(kPageCases),
                                    [&](const PageCase& c) { return page == c.page; });
    // "?" matches no class in the table, so a mistyped parent fails the comparison instead of
    // reading past the end.
    return found == std::end(kPageCases) ? L"?" : found->pageClass;
}

class SetupPageTest : public CoordinatorFixture, public ::testing::WithParamInterface<PageCase> {
protected:
    // Starting with Home makes the helper work from whatever page the previous round ended on.
    // ASSERT_TRUE needs a void function and ends just this helper, so the caller's own checks
    // still run after a failure here.
    void openFromMenu() {
        route({L"Home", L"Setup"});
        ASSERT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(GetParam().command), {}));
    }
};

// Runs the whole round trip twice for a page, once per way of leaving, and expects the same
// parent, mode and forms from both. Only the event name the page hears differs.
TEST_P(SetupPageTest, OpensFromItsButtonAndReturnsToItsParentByDoneAndQuit) {
    const PageCase& c = GetParam();
    for (const wchar_t* leave : {L"Done", L"Quit"}) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(leave));
        openFromMenu();
        EXPECT_EQ(m_coordinator.settingsPageId().text(), c.page);
        // Guards the iterators below, which step back two places from the end. The list is not
        // cleared before opening, so it also holds forms made on the way to the page.
        ASSERT_GE(m_host.m_made.size(), 2u);
        EXPECT_EQ((Ids{m_host.m_made.end() - 2, m_host.m_made.end()}), (Ids{c.pageClass, kSettingsToolbar}));
        EXPECT_EQ(m_host.managerPrompt(), L"Setup");
        // A page that is already open accepts its own id as an event but must not count as a
        // change. The id is sent here, not the command, which matters for the "Application" row.
        const std::int32_t before = m_coordinator.changeCount();
        EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(c.page), {})) << "its own button again";
        EXPECT_EQ(m_coordinator.changeCount(), before);

        // Both lists are emptied so that what follows belongs to the leaving alone: the forms can
        // be compared as a whole, and the first log entry is the first thing that happened.
        m_host.m_made.clear();
        m_host.m_log.clear();
        EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(leave), {}));
        EXPECT_EQ(m_coordinator.settingsPageId().text(), c.parent);
        EXPECT_EQ(m_coordinator.mode().text(), L"DominantModeSetup");
        // Exactly two forms are made on the way back. Leaving Hardware gives QuorbitFormAbout and
        // the toolbar; leaving Channels gives QuorbitFormSettings and the toolbar.
        EXPECT_EQ(m_host.m_made, (Ids{ClassOfPage(c.parent), kSettingsToolbar}));
        ASSERT_FALSE(m_host.m_log.empty());
        // Entries have the form class:event, such as "FormLoads:Quit". Just the front is checked,
        // since some pages cause more entries when left, as the ExtensometerNew case further down
        // shows.
        EXPECT_EQ(m_host.m_log.front(), std::wstring(c.pageClass) + L":" + leave) << "the page hears it first";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SetupPageTest, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "NLEC" stays as it is and "LECSettings-zodi" becomes
                             // "LECSettings_zodi".
                             std::string name = Vantrel::Text::ToUtf8(info.param.page);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- commands of the setup mode that open no page

struct CommandCase {
    // Used unchanged as the test name, so it must be unique and free of hyphens. It may differ
    // from the command, as in HomeLeavesSetup.
    const char* name;
    const wchar_t* command;
    bool handled;
    const wchar_t* mode;
    // Compared as a whole: an empty list means the command must log nothing.
    Ids log;         // host calls and events offered to the parts
    // Compared with the tail only, so an empty list accepts whatever was posted.
    Ids lastPosts;   // the end of what the command posted
};

// Each command is sent while the menu is showing, which is why the form that hears "Done" is
// QuorbitFormSettings. EMZ, DistanceCalibration and Home also end the setup mode, while the
// unhandled RunTest must leave mode and log untouched.
const CommandCase kCommandCases[] = {
    {"DisableOverload", L"DisableOverload", true, L"DominantModeSetup", {L"overloadPrompt"}, {}},
    {"NLECCalTeach", L"NLECCalTeach", true, L"DominantModeSetup", {L"QuorbitFormSettings:Done"}, {}},
    {"CrossCal", L"CrossCal", true, L"DominantModeSetup",
     {L"QuorbitFormSettings:Done", L"QuorbitFormSettings:LoadDataAgain"}, {}},
    {"ExtensometerDelete", L"ExtensometerDelete", true, L"DominantModeSetup", {}, {}},
    {"EMZ", L"EMZ", true, L"DominantModeNormal", {L"QuorbitFormSettings:Done"}, {L"EMZNow"}},
    {"DistanceCalibration", L"DistanceCalibration", true, L"cCoalitionIdDominantModePrompt",
     {L"QuorbitFormSettings:Done"}, {L"CoordinatorModeChange"}},
    {"HomeLeavesSetup", L"Home", true, L"DominantModeNormal", {L"endCellEdit", L"QuorbitFormSettings:Done"},
     {L"CoordinatorModeChange", L"ClearTemporaryMarkers"}},
    {"Unknown", L"RunTest", false, L"DominantModeSetup", {}, {}},
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class SetupCommandTest : public CoordinatorFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SetupCommandTest, RunsTheCommand) {
    const CommandCase& c = GetParam();
    route({L"Home", L"Setup"});
    // Taken after entering the setup, so the posts of Home and Setup are not counted as the
    // command's; the log is cleared for the same reason.
    const std::size_t mark = postMark();
    m_host.m_log.clear();
    EXPECT_EQ(m_coordinator.routeEvent(ZendalDataGuid(c.command), {}), c.handled);
    EXPECT_EQ(m_coordinator.mode().text(), c.mode);
    EXPECT_EQ(m_host.m_log, c.log);
    const Ids posts = postedSince(mark);
    // Without this check, stepping back from the end could pass the beginning when too little was
    // posted.
    ASSERT_GE(posts.size(), c.lastPosts.size());
    // The cast gives the iterator offset its signed type. With no expected posts both iterators
    // are the end, and two empty lists are compared.
    EXPECT_EQ((Ids{posts.end() - static_cast<std::ptrdiff_t>(c.lastPosts.size()), posts.end()}), c.lastPosts);
}

INSTANTIATE_TEST_SUITE_P(Commands, SetupCommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// ---- leaving the menu and the pages whose settings are applied on leaving

TEST_F(CoordinatorFixture, LeavingTheMenuReturnsToTheStandardDesktopAfterSixTurns) {
    // The settings file is read back below, so its folder has to exist before the save.
    m_files.CreateDataSubfolders();
    m_settings.append(&m_desktop);
    gKvTestPtr = KvTestPtr(new KvTest);
    route({L"Home", L"Setup"});
    // A new current test is set once the setup is open. The later check that gKvTestPtr is empty
    // then speaks for the leaving alone, whatever the way in did with the first test.
    gKvTestPtr = KvTestPtr(new KvTest);
    const std::size_t mark = postMark();
    m_controller.clearSent();
    EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(L"Done"), {}));

    EXPECT_EQ(m_coordinator.mode().text(), L"DominantModeNormal");
    EXPECT_EQ(m_coordinator.view().text(), L"Zodi-TestsView");
    EXPECT_FALSE(gKvTestPtr) << "the current test is released";
    EXPECT_EQ(m_host.managerPrompt(), L"");
    const Ids posts = postedSince(mark);
    ASSERT_FALSE(posts.empty());
    // The mode has already changed when routeEvent returns, but the desktop itself is only
    // requested by a posted message. It must be the last one, and it carries a delay tag.
    EXPECT_EQ(posts.back(), L"StandardDesktop");
    EXPECT_EQ(m_product.messages().back()->delayTag(), L"Pause5");
    EXPECT_FALSE(m_controller.sent().empty()) << "the joystick goes back to low speed";
    EXPECT_FALSE(readDataFile("Settings/SettingsQ6Plus.xml").empty()) << "the settings are saved";
    // The exact list also shows that leaving the menu saves once and not twice.
    EXPECT_EQ(m_journal.m_entries, (Ids{L"Starting to save settings...", L"... settings saved."}));
}

// After a failed load the settings object must refuse to write that file, so the damaged original
// stays available. The refusal is checked on leaving the menu, on leaving a page and on a direct
// save.
TEST_F(CoordinatorFixture, ASettingsFileThatFailedToLoadIsKeptByEverySaveOfTheSetup) {
    m_files.CreateDataSubfolders();
    m_settings.append(&m_desktop);
    // The space after \xFE ends the hex escape; without it the "da" of "damaged" would be read as
    // further hex digits.
    const std::string damaged = "\xFF\xFE damaged, not a settings file";
    writeDataFile("Settings/SettingsQ6Plus.xml", damaged);
    ASSERT_FALSE(m_settings.load(L"Settings\\SettingsQ6Plus.xml"));
    // Both routes start with Home because the second begins where the first ended. Each must
    // attempt exactly one save, which the journal cleared per round shows.
    for (const Ids& leave :
         {Ids{L"Home", L"Setup", L"Done"}, Ids{L"Home", L"Setup", L"SystemOptions", L"Done"}}) {
        m_journal.m_entries.clear();
        route(leave);
        EXPECT_EQ(readDataFile("Settings/SettingsQ6Plus.xml"), damaged)
            << Vantrel::Text::ToUtf8(leave.back());
        EXPECT_EQ(m_journal.m_entries, (Ids{L"Starting to save settings...", L"... settings not saved."}));
    }
    EXPECT_FALSE(m_settings.save(L"Settings\\SettingsQ6Plus.xml")) << "nor the save at exit";
    EXPECT_EQ(readDataFile("Settings/SettingsQ6Plus.xml"), damaged);
}

// Leaves the load page by Done and the motion page by Quit in a single route, then reads the
// limits back. Either way of leaving has to apply the clamp.
TEST_F(CoordinatorFixture, LeavingTheLoadAndMotionPagesClampsTheirLimits) {
    struct ClampCase {
        double pinch, maxLoad, velocity;
        double pinchAfter, maxLoadAfter, velocityAfter;
    };
    // Above, below and exactly at the limits: 70, 120 and 2000 come down to 50, 100 and 1524,
    // while lower or equal values stay as they are.
    const ClampCase cases[] = {
        {70, 120, 2000, 50, 100, 1524},
        {40, 80, 1000, 40, 80, 1000},
        {50, 100, 1524, 50, 100, 1524},
    };
    for (const ClampCase& c : cases) {
        // The checks read through these pointers after the route, so the clamp must change the
        // records in place and not replace them.
        const LoadsManager::RecordPtr loads = m_loads.at(0);
        const MotionManager::RecordPtr motion = m_motion.at(0);
        loads->atKey(L"PinchLoad")->setDouble(c.pinch);
        loads->atKey(L"MaxLoadAllowed")->setDouble(c.maxLoad);
        motion->atKey(L"MaxVelocity")->setDouble(c.velocity);
        route({L"Home", L"Setup", L"LoadsSettings", L"Done", L"MotionSettings", L"Quit"});
        EXPECT_EQ(loads->atKey(L"PinchLoad")->toDouble(), c.pinchAfter) << c.pinch;
        EXPECT_EQ(loads->atKey(L"MaxLoadAllowed")->toDouble(), c.maxLoadAfter) << c.maxLoad;
        EXPECT_EQ(motion->atKey(L"MaxVelocity")->toDouble(), c.velocityAfter) << c.velocity;
    }
}

TEST_F(CoordinatorFixture, LeavingAPageAppliesItsSettingsInOrder) {
    struct LeaveCase {
        const wchar_t* page;
        Ids log;       // after the page has heard "Quit"
        Ids lastPosts;
    };
    // On Quit, three of the pages cause a further "Done" entry after their own "Quit":
    // FormNewExtensometer logs ":Quit" and then ":Done". The other two log nothing more, and
    // SystemOptions ends by posting "Exit".
    const LeaveCase cases[] = {
        {L"ExtensometerNew", {L"FormNewExtensometer:Done"}, {}},
        {L"ExtensometerEdit", {L"FormEditExtensometer:Done"}, {}},
        {L"CellCalibrations", {L"FormLoadCellCalibration:Done"}, {}},
        {L"LECSettings-zodi", {}, {}},
        {L"SystemOptions", {}, {L"Exit"}},
    };
    for (const LeaveCase& c : cases) {
        route({L"Home", L"Setup", c.page});
        const std::size_t mark = postMark();
        m_host.m_log.clear();
        EXPECT_TRUE(m_coordinator.routeEvent(ZendalDataGuid(L"Quit"), {}));
        ASSERT_FALSE(m_host.m_log.empty());
        // Skips the first entry, the page's own "Quit"; the assertion above makes sure there is
        // one to skip.
        EXPECT_EQ((Ids{m_host.m_log.begin() + 1, m_host.m_log.end()}), c.log) << Vantrel::Text::ToUtf8(c.page);
        const Ids posts = postedSince(mark);
        EXPECT_EQ((Ids{posts.end() - static_cast<std::ptrdiff_t>(c.lastPosts.size()), posts.end()}), c.lastPosts);
    }
    // Compared as a difference, since earlier rounds may have raised the count. Leaving Channels
    // must apply the settings exactly once.
    const int applied = m_stand->m_applied;
    route({L"Home", L"Setup", L"Channels", L"Done"});
    EXPECT_EQ(m_stand->m_applied, applied + 1) << "the channel settings go to the stand";
}

TEST_F(CoordinatorFixture, TheExtensometerCommandsKeepTheCatalogueAndTheLoadCellPageStoresItsCompensation) {
    // Lists the catalogue in its order as name:flag, for example "Ext 1:Yes", so one comparison
    // covers count, order, names and which entry is enabled.
    const auto enabledNames = [&] {
        std::vector<std::wstring> names;
        for (int index = 0; index < m_extensometers.count(); ++index)
            names.push_back(m_extensometers.at(index)->fieldText(L"ExtensometerName") + L":" +
                            m_extensometers.at(index)->fieldText(L"Enabled"));
        return names;
    };
    // Edit and delete with nothing in the catalogue must be harmless and must not create an entry.
    route({L"Home", L"Setup", L"ExtensometerEdit", L"Done", L"ExtensometerDelete"});
    EXPECT_TRUE(enabledNames().empty());
    // Quit adds the new extensometer as well.
    route({L"Home", L"Setup", L"ExtensometerNew", L"Quit"});
    EXPECT_EQ(enabledNames(), (std::vector<std::wstring>{L"Ext 1:Yes"}));
    // No Home or Setup is needed, because leaving the previous page returned to Extensometers. The
    // working record is renamed before Done, which adds it to the catalogue.
    route({L"ExtensometerNew"});
    m_newExtensometer.at(0)->setFieldText(L"ExtensometerName", L"Ext 2");
    route({L"Done"});
    // Adding an extensometer enables it and disables the one enabled before.
    EXPECT_EQ(enabledNames(), (std::vector<std::wstring>{L"Ext 1:No", L"Ext 2:Yes"}));
    route({L"ExtensometerEdit"});
    // Edit replaces the working record with the enabled extensometer instead of adding a second
    // one, so the count stays at 1.
    ASSERT_EQ(m_newExtensometer.count(), 1);
    EXPECT_EQ(m_newExtensometer.at(0)->fieldText(L"ExtensometerName"), L"Ext 2");
    m_newExtensometer.at(0)->setFieldText(L"ExtensometerName", L"renamed");
    route({L"Done", L"ExtensometerDelete"});
    // Delete removes the enabled entry, here the one just renamed. The remaining one is not
    // enabled in its place.
    EXPECT_EQ(enabledNames(), (std::vector<std::wstring>{L"Ext 1:No"}));

    // The values go straight into the current load cell settings, as if typed on the page; leaving
    // the page must copy them into m_deflections.
    const SmartCountedPtr<LECSettings> current = m_loadCellSettings.at(0);
    current->setFieldText(L"EnabledFlagDeflection", L"Yes");
    current->setFieldText(L"DeflectionDistance", L"0.25");
    current->setFieldText(L"DeflectionForce", L"500");
    route({L"Home", L"Setup", L"LECSettings-zodi", L"Done"});
    ASSERT_EQ(m_deflections.count(), 1);
    // The compensation is filed by serial number, which is "0" here. The fields were set as text
    // and are read back as numbers.
    const DeflectionManager::RecordPtr stored = m_deflections.findBySerialNumber(L"0");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fieldText(L"EnabledFlagDeflection"), L"Yes");
    EXPECT_DOUBLE_EQ(stored->atKey(L"DeflectionDistance")->toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(stored->atKey(L"DeflectionForce")->toDouble(), 500.0);
}

} // namespace
