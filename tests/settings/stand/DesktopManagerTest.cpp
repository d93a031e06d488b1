/*
 * Tests the desktop settings catalogue in memory and through the settings file. The in-memory
 * tests work on a fresh DesktopManager that stands in for the one instance, because the static
 * getters and posters reach the catalogue through that instance. The file tests change a stored
 * catalogue, save it, load it into a second one and compare what the load repaired, hid or kept.
 * The placement cases feed window rectangles and display lists to fitWindowToDisplays. Functions
 * installed globally by a test are taken out again before it ends.
 */
#include "../app/SettingsFileFixture.h"

#include "ApplicationMessagePoster.h"
#include "BaseException.h"
#include "DesktopManager.h"
#include "DisplayAreas.h"
#include "DisplayFormatManager.h"
#include "StandShellSettings.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// The order in which the constructor adds the fields. The indexes matter too: the test with half
// the fields missing removes the even ones from 2 on and relies on CurLanguage standing at 37. A
// new field must be entered here at its place, and the count of 40 in the tests changes with it.
const wchar_t* const kFieldOrder[] = {L"cId",
                                      L"DesktopMeasureView",
                                      L"DesktopPartView",
                                      L"DesktopSPCView",
                                      L"DesktopFeatureList",
                                      L"DesktopDataView",
                                      L"DesktopLockWindows",
                                      L"DisplayInchMMButton",
                                      L"DisplaySystemOfUnitsButton",
                                      L"LoadButton",
                                      L"DisplayWeight",
                                      L"DisplayDMSDDButton",
                                      L"DisplayCartPolarButton",
                                      L"DisplayKeyboard",
                                      L"DisplayHeightButton",
                                      L"DisplayLogo",
                                      L"DisplayRef-zodi",
                                      L"DesktopWidth",
                                      L"DesktopHeight",
                                      L"HomeScreen",
                                      L"UIListItemHeight",
                                      L"ShutdownOnExit",
                                      L"ShowTitleBar",
                                      L"SwitchToHome",
                                      L"ExDistanceCal",
                                      L"Send",
                                      L"DesktopLeftRowWidth",
                                      L"DesktopRightRowWidth",
                                      L"DesktopMeasureViewColumnHeight",
                                      L"DesktopGraphViewHeight",
                                      L"DesktopSigmaViewHeight",
                                      L"DesktopDataViewColumnHeight",
                                      L"DesktopSPCViewColumnHeight",
                                      L"DesktopFeatureListColumnHeight",
                                      L"BigCenterMode",
                                      L"DesktopLeft",
                                      L"DesktopTop",
                                      L"CurLanguage",
                                      L"DroHeight",
                                      L"ExportImageFileType"};

// Fields whose control type is 0 after a load, whatever the file says.
const wchar_t* const kForcedHidden[] = {L"DisplayInchMMButton", L"LoadButton", L"DisplayWeight",
                                        L"ExportImageFileType"};

// Lists the keys in record order, so comparing the result checks order, count and duplicates at
// once.
std::vector<std::wstring> FieldKeys(DesktopSettings& record) {
    std::vector<std::wstring> keys;
    for (int i = 0; i < record.size(); ++i)
        keys.push_back(record.at(i)->key().toWideString());
    return keys;
}

// A fresh desktop catalogue in place of the one instance.
class FreshDesktop : public ::testing::Test {
protected:
    DesktopManager::RecordPtr desktop() { return m_desktop.desktop(); }

    DesktopManager m_desktop;

private:
    // Must follow m_desktop: members are destroyed in reverse order, so the catalogue outlives the
    // seam that points to it.
    ZendalInstanceSeam<DesktopManager>::Scoped m_use{&m_desktop};
};

TEST_F(FreshDesktop, HoldsOneRecordWithItsFortyFieldsInOrder) {
    ASSERT_EQ(m_desktop.size(), 1);
    EXPECT_EQ(m_desktop.elementName(), L"desktopManager2");
    EXPECT_EQ(desktop()->elementName(), L"desktopSettings");
    EXPECT_EQ(desktop()->recordKey(), ZendalDataGuid(L"DesktopSettings"));
    EXPECT_EQ(FieldKeys(*desktop()),
              std::vector<std::wstring>(std::begin(kFieldOrder), std::end(kFieldOrder)));

    // key, value, controlType, listId, maxLen, textType of the fields that are not plain hidden texts
    using Field = std::tuple<std::wstring, std::wstring, int, std::wstring, int, int>;
    // One entry per kind of field is enough here. A control type of 0 means the field is not shown
    // on the page; SwitchToHome is the sample with a length limit (10) and a text type (2).
    const std::vector<Field> expected = {
        {L"DisplaySystemOfUnitsButton", L"No", 5, L"ListIdExtra", 0, 0},
        {L"DisplayHeightButton", L"Desktop", 5, L"ListIdDesktopOrExtra", 0, 0},
        {L"ShutdownOnExit", L"No", 5, DesktopSettings::kYesNoList, 0, 0},
        {L"DesktopMeasureView", L"DesktopListRightSide", 0, DesktopSettings::kDesktopSidesList, 0, 0},
        {L"HomeScreen", L"DroView", 0, L"ListIdHomeScreen", 0, 0},
        {L"UIListItemHeight", L"UIHeightVeryLarge", 0, L"ListIdUIHeight", 0, 0},
        {L"SwitchToHome", L"0.020", 0, L"", 10, 2},
        {L"DesktopHeight", L"1024", 0, L"", 0, 0},
        {L"ExportImageFileType", L"ExportImageFileTypeBitmap", 0, L"ListIdExportImageTypes", 0, 0},
    };
    // Rebuilding the tuple from the field compares the six properties in one step, and a failure
    // prints both sides.
    for (const Field& field : expected) {
        const SettingsFieldPtr made = desktop()->atKey(std::get<0>(field));
        EXPECT_EQ(Field(made->key().toWideString(), made->toWideString(), made->controlType(),
                        made->listId().toWideString(), made->maxLen(), made->textType()),
                  field);
    }
    // Walks the whole record, so a field that becomes visible by mistake is caught even if it is
    // not in the table above.
    std::vector<std::wstring> shownOnThePage;
    for (int i = 0; i < desktop()->size(); ++i) {
        if (desktop()->at(i)->controlType() != 0)
            shownOnThePage.push_back(desktop()->at(i)->key().toWideString());
    }
    EXPECT_EQ(shownOnThePage, (std::vector<std::wstring>{L"DisplaySystemOfUnitsButton",
                                                         L"DisplayHeightButton", L"ShutdownOnExit"}));
}

// The getters compare the stored text exactly, so at most one of them answers true for a given
// value.
TEST_F(FreshDesktop, OnlyTheExactTextOfAViewSelectsIt) {
    using Getter = bool (*)();
    const std::pair<const wchar_t*, Getter> views[] = {
        {L"Zodi-GraphsView", DesktopManager::isBigCenterModeGraphsView},
        {L"DataView", DesktopManager::isBigCenterModeDataView},
        {L"DataAndSigmaView", DesktopManager::isBigCenterModeDataAndSigmaView},
        {L"GraphAndDataView", DesktopManager::isBigCenterModeGraphAndDataView},
        {L"GraphAndSigmaView", DesktopManager::isBigCenterModeGraphAndSigmaView},
        {L"GraphAndDataAndSigmaView", DesktopManager::isBigCenterModeGraphAndDataAndSigmaView}};
    // Asks the six getters anew at each call and returns the texts of those that say yes. A result
    // of one entry proves both that the right getter matched and that the other five did not.
    const auto selected = [&] {
        std::vector<std::wstring> answers;
        for (const auto& [text, getter] : views) {
            if (getter())
                answers.push_back(text);
        }
        return answers;
    };
    // Nothing has been set yet, so this is the constructor's default.
    EXPECT_EQ(selected(), std::vector<std::wstring>{L"Zodi-GraphsView"});
    for (const auto& [text, getter] : views) {
        desktop()->setFieldText(L"BigCenterMode", text);
        EXPECT_EQ(selected(), std::vector<std::wstring>{text});
    }
    // Wrong case, a trailing blank and an empty text select no view; there is no fallback to the
    // default.
    for (const wchar_t* near : {L"dataview", L"DataView ", L""}) {
        desktop()->setFieldText(L"BigCenterMode", near);
        EXPECT_TRUE(selected().empty()) << near;
    }
    // A missing field is different from an unknown text: the getter throws instead of answering
    // false.
    desktop()->removeKey(L"BigCenterMode");
    EXPECT_THROW(DesktopManager::isBigCenterModeGraphsView(), BaseException);
}

// Takes the place of the real poster and keeps what would have been sent.
class RecordingPoster : public ApplicationMessagePoster {
public:
    void postMessage(const ZendalDataGuid& id, int code, const std::wstring& text1, const std::wstring&,
                     const std::wstring&, const std::wstring&, const std::wstring& text5) override {
        // Joins the first and the last text, so an empty third element in the expected value shows
        // that both were empty. The three texts between them are not recorded.
        m_posted.emplace_back(id.toWideString(), code, text1 + text5);
    }
    std::vector<std::tuple<std::wstring, int, std::wstring>> m_posted;
};

// The first post uses the default DroView, the second the text set just before it, so the field is
// read at each call and its text becomes the message id, with code 300.
TEST_F(FreshDesktop, HomePostsTheHomeScreenAsItIsStored) {
    RecordingPoster poster;
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped use(&poster);
    DesktopManager::postHomeScreen();
    desktop()->setFieldText(L"HomeScreen", L"PartView");
    DesktopManager::postHomeScreen();
    EXPECT_EQ(poster.m_posted, (std::vector<std::tuple<std::wstring, int, std::wstring>>{
                                   {L"DroView", 300, L""}, {L"PartView", 300, L""}}));
}

TEST_F(FreshDesktop, ANewLanguageIsStoredInCurLanguage) {
    ZendiTextManager texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped useTexts(&texts);
    // The writer is a global hook that carries the language from the text manager into the desktop
    // record, so it has to be installed before the language is set.
    DesktopManager::installLanguageWriter();
    texts.setCurrentLanguage(L"de");
    // Takes the hook out again, as it would otherwise stay in force after this test.
    ZendiTextManager::setCurLanguageWriter(nullptr);
    EXPECT_EQ(desktop()->fieldText(L"CurLanguage"), L"de");
}

TEST_F(FreshDesktop, TheShellReadsTheKeyboardAndDateModeAndNeverThrows) {
    DisplayFormatManager formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped useFormats(&formats);
    StandShellSettings::install();
    desktop()->setFieldText(L"DisplayKeyboard", L"Desktop");
    formats.at(0)->setFieldText(L"DateMode", L"DateEuropean");
    EXPECT_EQ(ShellStandSettings::instance().desktopDisplayKeyboard(), L"Desktop");
    EXPECT_EQ(ShellStandSettings::instance().displayDateMode(), L"DateEuropean");

    // Now both sources are broken in different ways: one lacks the field, the other has no record
    // left. In both cases the shell gets an empty text and no exception.
    desktop()->removeKey(L"DisplayKeyboard");
    formats.clear();
    EXPECT_EQ(ShellStandSettings::instance().desktopDisplayKeyboard(), L"");
    EXPECT_EQ(ShellStandSettings::instance().displayDateMode(), L"");
    // The installed settings are global, so they are removed before the local format catalogue
    // goes away.
    ShellStandSettings::install(nullptr);
}

// The placement of the main window against the displays.
struct Placement {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // or underscores.
    const char* name;
    std::vector<DisplayArea> displays; // empty: none installed
    // Texts rather than numbers, because the fields store text and one case needs values that are
    // not numbers.
    std::vector<std::wstring> stored;  // left, top, width, height
    std::vector<std::wstring> fitted;
};

// SetDisplayAreasFunction gets a plain function, which can't capture the test's parameter, so the
// displays of the current case are handed over through this variable.
std::vector<DisplayArea> gDisplays;
std::vector<DisplayArea> TestDisplays() {
    return gDisplays;
}

// FreshDesktop is already a test fixture, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class WindowPlacement : public FreshDesktop, public ::testing::WithParamInterface<Placement> {};

// Size and position are repaired separately. A width or height that is not above zero takes that
// of the display, and a window that touches no display moves to the corner of the first one. For
// example, left -900 with width 800 ends at -100, off the display, while left -700 ends at 100 and
// stays.
TEST_P(WindowPlacement, AWindowOfNoSizeOrOffEveryDisplayIsFittedToTheDisplay) {
    const Placement& placement = GetParam();
    gDisplays = placement.displays;
    // With no function installed the window is fitted to a default display, whose width is 1920 as
    // the zero width case shows.
    SetDisplayAreasFunction(placement.displays.empty() ? nullptr : TestDisplays);
    const wchar_t* const keys[] = {L"DesktopLeft", L"DesktopTop", L"DesktopWidth", L"DesktopHeight"};
    for (int i = 0; i < 4; ++i)
        desktop()->setFieldText(keys[i], placement.stored[i]);
    m_desktop.fitWindowToDisplays();
    // Reset before the check, so that later tests don't see this case's displays.
    SetDisplayAreasFunction(nullptr);
    std::vector<std::wstring> fitted;
    for (const wchar_t* key : keys)
        fitted.push_back(desktop()->fieldText(key));
    EXPECT_EQ(fitted, placement.fitted);
}

// Left, top, width and height. The primary covers 0 to 1279 across, so a window at left 1280 is
// just off it.
const DisplayArea kPrimary{0, 0, 1280, 800};
// Covers 1280 to 3199 across, so left 2000 is on it and 4000 is beyond both. The case that is off
// both displays lists this one first and therefore expects the position 1280, 0.
const DisplayArea kRightOfIt{1280, 0, 1920, 1080};

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPlacement,
    ::testing::Values(
        Placement{
            "OnTheDisplayStays", {}, {L"10", L"20", L"1024", L"1024"}, {L"10", L"20", L"1024", L"1024"}},
        Placement{
            "ZeroWidthTakesTheDefaultDisplay", {}, {L"0", L"0", L"0", L"600"}, {L"0", L"0", L"1920", L"600"}},
        Placement{"NegativeHeight", {kPrimary}, {L"5", L"5", L"800", L"-3"}, {L"5", L"5", L"800", L"800"}},
        Placement{
            "NotANumberIsNoSize", {kPrimary}, {L"0", L"0", L"wide", L"tall"}, {L"0", L"0", L"1280", L"800"}},
        Placement{"OffToTheRight", {kPrimary}, {L"1280", L"0", L"800", L"600"}, {L"0", L"0", L"800", L"600"}},
        Placement{
            "OffAboveAndLeft", {kPrimary}, {L"-900", L"-700", L"800", L"600"}, {L"0", L"0", L"800", L"600"}},
        Placement{"PartlyOnStays",
                  {kPrimary},
                  {L"-700", L"-500", L"800", L"600"},
                  {L"-700", L"-500", L"800", L"600"}},
        Placement{"OnTheSecondDisplayStays",
                  {kPrimary, kRightOfIt},
                  {L"2000", L"100", L"800", L"600"},
                  {L"2000", L"100", L"800", L"600"}},
        Placement{"OffBothDisplays",
                  {kRightOfIt, kPrimary},
                  {L"4000", L"100", L"800", L"600"},
                  {L"1280", L"0", L"800", L"600"}},
        Placement{"HugeValuesDoNotOverflow",
                  {kPrimary},
                  {L"2147483647", L"2147483647", L"2147483647", L"1"},
                  {L"0", L"0", L"2147483647", L"1"}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

// The section as the settings file holds it.
class DesktopFile : public SettingsFileTest {
protected:
    // Starts with the constructor's defaults, which the load then replaces by what the file holds.
    DesktopManager m_loaded;
};

TEST_F(DesktopFile, TheFourHiddenFieldsStayHiddenAndTheUnitsButtonIsRestored) {
    DesktopManager stored;
    // Stores the fields as visible, so a control type of 0 after the load can only come from the
    // load itself.
    for (const wchar_t* key : kForcedHidden)
        stored.desktop()->setFieldControlType(key, 5);
    stored.desktop()->setFieldText(L"DisplayInchMMButton", L"ExtraToolbar");
    // Simulates a file that has no units button.
    stored.desktop()->removeKey(L"DisplaySystemOfUnitsButton");
    ASSERT_TRUE(Save(stored));

    ASSERT_TRUE(Load(m_loaded));
    const DesktopManager::RecordPtr desktop = m_loaded.desktop();
    for (const wchar_t* key : kForcedHidden)
        EXPECT_EQ(desktop->atKey(key)->controlType(), 0) << key;
    // Hiding touches the control type alone; the stored value survives.
    EXPECT_EQ(desktop->fieldText(L"DisplayInchMMButton"), L"ExtraToolbar");
    // Restored fields are appended, so the button now stands last instead of at index 8, and the
    // count is back at 40.
    const SettingsFieldPtr units = desktop->at(desktop->size() - 1);
    EXPECT_EQ(units->key(), ZendalDataGuid(L"DisplaySystemOfUnitsButton"));
    EXPECT_EQ(units->toWideString(), L"No");
    EXPECT_EQ(units->controlType(), 5);
    EXPECT_EQ(units->listId(), ZendalDataGuid(L"ListIdExtra"));
    EXPECT_EQ(desktop->size(), 40);
}

// With the field present nothing is restored, so neither its value nor its place in the order
// changes.
TEST_F(DesktopFile, AStoredUnitsButtonKeepsItsValue) {
    DesktopManager stored;
    stored.desktop()->setFieldText(L"DisplaySystemOfUnitsButton", L"ExtraToolbar");
    ASSERT_TRUE(Save(stored));
    ASSERT_TRUE(Load(m_loaded));
    EXPECT_EQ(m_loaded.desktop()->fieldText(L"DisplaySystemOfUnitsButton"), L"ExtraToolbar");
    EXPECT_EQ(FieldKeys(*m_loaded.desktop()),
              std::vector<std::wstring>(std::begin(kFieldOrder), std::end(kFieldOrder)));
}

TEST_F(DesktopFile, ASectionMissingHalfItsFieldsLoadsWithTheDefaultsForTheRest) {
    DesktopManager stored;
    std::vector<std::wstring> removed;
    // Starts at 2 so that cId at index 0, which identifies the record, stays in the file. The step
    // removes the indexes 2, 4 and so on up to 38, which makes 19 fields.
    for (std::size_t i = 2; i < std::size(kFieldOrder); i += 2) {
        stored.desktop()->removeKey(kFieldOrder[i]);
        removed.push_back(kFieldOrder[i]);
    }
    stored.desktop()->setFieldText(L"CurLanguage", L"fr"); // index 37, kept
    // Index 3, also kept. Both values differ from the defaults, so they show that the restore
    // leaves stored fields alone.
    stored.desktop()->setFieldText(L"DesktopSPCView", L"DesktopListLeftSide");
    ASSERT_TRUE(Save(stored));
    // Taken after the save and compared at the end, to show that loading does not write to the
    // file.
    const std::string fileBefore = settingsFileBytes();

    ASSERT_TRUE(Load(m_loaded));
    const DesktopManager::RecordPtr desktop = m_loaded.desktop();
    // A second untouched catalogue supplies the expected values, so the test follows the
    // constructor when a default changes.
    const DesktopManager defaults;
    std::vector<std::wstring> keys = FieldKeys(*desktop);
    ASSERT_EQ(keys.size(), std::size(kFieldOrder));
    // The stored fields first, in file order, then the missing ones in the constructor's order.
    EXPECT_EQ(std::vector<std::wstring>(keys.end() - static_cast<long>(removed.size()), keys.end()), removed);
    // A restored field must come back with its whole description, not just its text, or the page
    // would show or check it wrongly.
    for (const std::wstring& key : removed) {
        const SettingsFieldPtr field = desktop->atKey(key);
        // The cast is needed because defaults is const while desktop() is not a const method;
        // nothing is changed through it.
        const SettingsFieldPtr original = const_cast<DesktopManager&>(defaults).desktop()->atKey(key);
        EXPECT_EQ(field->toWideString(), original->toWideString()) << key;
        EXPECT_EQ(field->controlType(), original->controlType()) << key;
        EXPECT_EQ(field->listId(), original->listId()) << key;
        EXPECT_EQ(field->maxLen(), original->maxLen()) << key;
        EXPECT_EQ(field->textType(), original->textType()) << key;
    }
    EXPECT_EQ(desktop->fieldText(L"CurLanguage"), L"fr");
    EXPECT_EQ(desktop->fieldText(L"DesktopSPCView"), L"DesktopListLeftSide");
    // Index 23 was kept, so this is the stored text 0.020 read back as a number.
    EXPECT_EQ(desktop->atKey(L"SwitchToHome")->toDouble(), 0.02);

    const std::wstring log = mainLogText();
    EXPECT_NE(log.find(L"desktopManager2"), std::wstring::npos) << log;
    // The names are logged in the order they were restored, here the indexes 2 and 4.
    EXPECT_NE(log.find(L"lacked DesktopPartView, DesktopFeatureList,"), std::wstring::npos) << log;
    EXPECT_EQ(settingsFileBytes(), fileBefore) << "the file gains the defaults only with its next save";
}

// An empty section is a valid file: the load succeeds and supplies the full record in its usual
// order, rather than leaving desktop() without one.
TEST_F(DesktopFile, ASectionWithoutARecordGetsTheDefaultOne) {
    DesktopManager stored;
    stored.clear();
    ASSERT_TRUE(Save(stored));
    ASSERT_TRUE(Load(m_loaded));
    ASSERT_EQ(m_loaded.size(), 1);
    EXPECT_EQ(m_loaded.desktop()->recordKey(), ZendalDataGuid(L"DesktopSettings"));
    EXPECT_EQ(FieldKeys(*m_loaded.desktop()),
              std::vector<std::wstring>(std::begin(kFieldOrder), std::end(kFieldOrder)));
}

// Shows that a load fits the window by itself. The width of 0 becomes 1920, and left 5000 is off
// the display and becomes 0.
TEST_F(DesktopFile, AStoredWindowOffTheDisplayIsPlacedOnItAndLogged) {
    DesktopManager stored;
    stored.desktop()->setFieldText(L"DesktopLeft", L"5000");
    stored.desktop()->setFieldText(L"DesktopWidth", L"0");
    ASSERT_TRUE(Save(stored));
    ASSERT_TRUE(Load(m_loaded));
    EXPECT_EQ(m_loaded.desktop()->fieldText(L"DesktopLeft"), L"0");
    EXPECT_EQ(m_loaded.desktop()->fieldText(L"DesktopWidth"), L"1920");
    const std::wstring log = mainLogText();
    // The log holds the rectangle as it was stored, as left,top widthxheight, so the old placement
    // can still be found after the repair.
    EXPECT_NE(log.find(L"5000,0 0x1024"), std::wstring::npos) << log;
}

} // namespace
