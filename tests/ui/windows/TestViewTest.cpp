// The tests view: the library's type-ahead, the list offset kept from one view to the next, and the
// optional toolbar buttons of the desktop settings by place, mode and running test.

#include "WindowTreeDump.h"
#include "WindowsTestSupport.h"

#include "FormTestView.h"
#include "LayoutHost.h"
#include "TestManager.h"
#include "ZendalLayoutListWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Works on a library of three names, two of which begin with "ab" when case is ignored, so that
// typing can narrow three rows to two and then to one.
class TestViewTest : public LibraryFixture {
protected:
    std::vector<const char*> libraryNames() const override { return {"ABC", "Abd", "Bxy"}; }
    void SetUp() override {
        LibraryFixture::SetUp();
        // The offset is shared by all views and outlives them. Without this reset, a test that
        // scrolls would change where the next test's list starts.
        FormTestView::savedScrollOffset() = 0;
    }
    SmartCountedPtr<FormTestView> makeView() {
        SmartCountedPtr<FormTestView> view(new FormTestView(0, 0, 400, 300, L""));
        view->build();
        return view;
    }
    // Returns whether the view took the character; false means that it was passed on and nothing
    // handled it.
    bool type(FormTestView& view, char16_t character) {
        int closeFlag = 0;
        return view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, character), &closeFlag);
    }
    // Each text names the toolbar that is to hold the button, and "No" puts it nowhere. This must
    // run before the buttons are added, since the settings are read at that time.
    void setPlaces(const wchar_t* keyboard, const wchar_t* height, const wchar_t* units) {
        const auto desktop = m_desktop.desktop();
        desktop->setFieldText(L"DisplayKeyboard", keyboard);
        desktop->setFieldText(L"DisplayHeightButton", height);
        desktop->setFieldText(L"DisplaySystemOfUnitsButton", units);
    }
};

TEST_F(TestViewTest, TheViewIsOneBlackListOverTheLibraryWithItsTypeAheadEmptied) {
    // Leaves a filter behind on purpose, so the checks for an empty one below show that making the
    // view cleared it.
    m_tests->handleFilterKey(u'B');
    const auto view = makeView();
    ASSERT_EQ(view->children().size(), 1u);
    const auto* list = dynamic_cast<ZendalLayoutListWindow*>(view->children().front().get());
    ASSERT_TRUE(list);
    // The library manager itself is the list's model, so filtering it changes the rows without the
    // view copying names.
    EXPECT_EQ(list->view(), m_tests.get());
    EXPECT_EQ(list->width(), 400);
    EXPECT_EQ(list->height(), 300);
    EXPECT_EQ(list->backgroundColour().m_red + list->backgroundColour().m_green, 0);
    EXPECT_EQ(list->textColour().m_blue, 255);
    EXPECT_TRUE(m_tests->filterText().empty()) << "each new view starts without a filter";
    EXPECT_TRUE(m_tests->matchingNames().empty());
    EXPECT_EQ(m_tests->rowCount(), 3);
    EXPECT_EQ(m_tests->columnWidth(0), 400) << "the library's column is as wide as the list shown";
}

TEST_F(TestViewTest, TypedLettersFilterTheLibraryAndOtherCharactersGoOn) {
    const auto view = makeView();
    EXPECT_TRUE(view->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, u'a')));
    EXPECT_TRUE(type(*view, u'a'));
    EXPECT_TRUE(type(*view, u'b'));
    EXPECT_EQ(m_tests->matchingNames(), (std::vector<std::wstring>{L"ABC", L"Abd"}));
    // A refused character must leave the filter as it was. If "!" had been added to "ab", the "c"
    // typed next could not find ABC.
    EXPECT_FALSE(type(*view, u'!')) << "not a type-ahead character: the base handling, which takes nothing";
    EXPECT_EQ(m_tests->matchingNames().size(), 2u);
    EXPECT_TRUE(type(*view, u'c'));
    EXPECT_EQ(m_tests->matchingNames(), (std::vector<std::wstring>{L"ABC"}));
}

TEST_F(TestViewTest, TheListComesBackAtTheOffsetTheLastViewLeft) {
    {
        // The block ends the first view's life, so the offset checked below cannot be read from a
        // window that still exists.
        const auto first = makeView();
        auto& list = dynamic_cast<ZendalLayoutListWindow&>(*first->children().front());
        EXPECT_EQ(list.pixelOffset(), 0) << "at the top after a program start";
        list.setScrollPosition(-37);
    }
    // The offset is kept as the list has it, negative sign included, and the second view takes it
    // over while it is built.
    EXPECT_EQ(FormTestView::savedScrollOffset(), -37);
    const auto second = makeView();
    EXPECT_EQ(dynamic_cast<ZendalLayoutListWindow&>(*second->children().front()).pixelOffset(), -37);
}

// One set of settings together with what must come of it: the buttons made in one place, and
// whether each of the two places reports having some.
struct OptionalCase {
    const char* name;
    const wchar_t* keyboard;
    const wchar_t* height;
    const wchar_t* units;
    const wchar_t* mode;
    bool running;
    bool extraPopup; // the extra popup's call ("ExtraToolbar", none, 10, 6, 10), else the top toolbar's
    // Lines of the window dump in the order the buttons were added: type, name, position, size and
    // then extras such as the icon or "disabled".
    Lines buttons;
    bool hasDesktop;
    bool hasExtra;
};

void PrintTo(const OptionalCase& c, std::ostream* out) {
    *out << c.name;
}

class OptionalButtonsTest : public TestViewTest, public testing::WithParamInterface<OptionalCase> {};

TEST_P(OptionalButtonsTest, TheSettingsPlaceTheirButtons) {
    const OptionalCase& c = GetParam();
    setPlaces(c.keyboard, c.height, c.units);
    m_coordinator.setMode(ZendalDataGuid(c.mode));
    // Only cases with a running test set a current one. The buttons and both queries are expected
    // to give nothing then.
    if (c.running) {
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->setRunning(true);
    }
    ZendalLayoutWindow toolbar(0, 0, 600, 50, L"Toolbar");
    ZendalLayoutWindow* anchor = nullptr;
    // The two calls differ in their start. The desktop toolbar already has a button to line up
    // against, while the popup passes a null anchor, so its first button is placed by the first of
    // the two places and the later ones by the second.
    if (!c.extraPopup) {
        // The toolbar's rightmost button, against which the buttons line up leftwards.
        const ZendalLayoutWindow::Window file(new ZendalLayoutWindow(0, 0, 64, 50, L"File"));
        file->setAnchor(&toolbar, ZendalLayoutWindow::kPlaceTopRight);
        file->setGapX(0);
        file->setGapY(0);
        toolbar.addChild(file);
        anchor = file.get();
        AddOptionalToolbarButtons(L"Desktop", toolbar, anchor, ZendalLayoutWindow::kPlaceLeft,
                                  ZendalLayoutWindow::kPlaceLeft, 0);
    } else {
        AddOptionalToolbarButtons(L"ExtraToolbar", toolbar, anchor, ZendalLayoutWindow::kPlaceTopLeft,
                                  ZendalLayoutWindow::kPlaceBelow, 10);
    }
    // On the desktop the first line is the File button the test added itself. It is removed, so
    // that what is left is what the call made.
    Lines made = DumpChildren(toolbar);
    if (!c.extraPopup)
        made.erase(made.begin());
    EXPECT_EQ(made, c.buttons);
    if (!made.empty()) {
        // The anchor is passed by reference and moved on to each new button, so a caller can go on
        // placing windows after the last one.
        EXPECT_EQ(anchor, toolbar.children().back().get()) << "the last button is the anchor";
    }
    // Asked for both places in every case, whichever one was filled above, so a button reported
    // for the wrong place is noticed.
    EXPECT_EQ(HasOptionalToolbarButtons(L"Desktop"), c.hasDesktop);
    EXPECT_EQ(HasOptionalToolbarButtons(L"ExtraToolbar"), c.hasExtra);
}

// On the desktop File takes 64 of 600 pixels and starts at 536, so the buttons follow at 472, 408
// and 344. In the popup they stand at x 10 with y 10, 83 and 156. In setup mode the height button
// is left out although its place still reports buttons, so the report follows the setting and not
// the mode. While steps are edited the button is there but disabled. A running test silences
// buttons and reports alike.
INSTANTIATE_TEST_SUITE_P(
    Places, OptionalButtonsTest,
    testing::Values(OptionalCase{"KeyboardOnTheDesktop",
                                 L"Desktop",
                                 L"No",
                                 L"No",
                                 L"DominantModeNormal",
                                 false,
                                 false,
                                 {"ZendalLayoutButton Keyboard 472,0 64x50"},
                                 true,
                                 false},
                    OptionalCase{"AllThreeOnTheDesktopLineUpLeftwards",
                                 L"Desktop",
                                 L"Desktop",
                                 L"Desktop",
                                 L"DominantModeNormal",
                                 false,
                                 false,
                                 {"ZendalLayoutButton Keyboard 472,0 64x50",
                                  "LayoutModeButton HeightModeButton 408,0 64x50 icon466@64x50",
                                  "LayoutModeButton EnglishImperialUnits 344,0 64x50"},
                                 true,
                                 false},
                    OptionalCase{"AllThreeInTheExtraPopupInAColumn",
                                 L"ExtraToolbar",
                                 L"ExtraToolbar",
                                 L"ExtraToolbar",
                                 L"DominantModeNormal",
                                 false,
                                 true,
                                 {"ZendalLayoutButton Keyboard 10,10 64x64",
                                  "LayoutModeButton HeightModeButton 10,83 64x64 icon466",
                                  "LayoutModeButton EnglishImperialUnits 10,156 64x64"},
                                 false,
                                 true},
                    OptionalCase{"HeightButtonIsNotAddedInSetupButStillReported",
                                 L"No",
                                 L"ExtraToolbar",
                                 L"No",
                                 L"DominantModeSetup",
                                 false,
                                 true,
                                 {},
                                 false,
                                 true},
                    OptionalCase{"HeightButtonIsShownButDisabledWhileStepsAreEdited",
                                 L"No",
                                 L"ExtraToolbar",
                                 L"No",
                                 L"TestsStepsMode",
                                 false,
                                 true,
                                 {"LayoutModeButton HeightModeButton 10,10 64x64 icon466 disabled"},
                                 false,
                                 true},
                    OptionalCase{"NothingAnywhereWhileATestRuns",
                                 L"Desktop",
                                 L"ExtraToolbar",
                                 L"Desktop",
                                 L"DominantModeNormal",
                                 true,
                                 false,
                                 {},
                                 false,
                                 false}),
    [](const testing::TestParamInfo<OptionalCase>& info) { return std::string(info.param.name); });

TEST_F(TestViewTest, TheHeightButtonShowsTheItemsModeAndPostsItsOwnIdWhenPressed) {
    setPlaces(L"No", L"ExtraToolbar", L"ExtraToolbar");
    m_formats->currentNotation()->setFieldText(L"CurrentHeightMode", L"DistanceModeButton");
    ZendalLayoutWindow popup(0, 0, 100, 200, L"Popup");
    ZendalLayoutWindow* anchor = nullptr;
    AddOptionalToolbarButtons(L"ExtraToolbar", popup, anchor, ZendalLayoutWindow::kPlaceTopLeft,
                              ZendalLayoutWindow::kPlaceBelow, 10);
    // The keyboard is set to "No", so the height button comes first and the units button second.
    auto& height = dynamic_cast<LayoutModeButton&>(*popup.children().at(0));
    EXPECT_EQ(height.currentMode().text(), L"DistanceModeButton");
    EXPECT_EQ(dynamic_cast<ResourceIcon&>(*height.icon()).m_id, 466);
    // Marks the end of what has been posted so far, so messages from building the popup stay out
    // of the comparison.
    const std::size_t mark = postMark();
    int closeFlag = 0;
    // Activated directly and not through a click, so the result does not depend on the button's
    // place in the popup.
    height.activate(ZendalLayoutEvent(), &closeFlag);
    dynamic_cast<LayoutModeButton&>(*popup.children().at(1)).activate(ZendalLayoutEvent(), &closeFlag);
    // Each press posts the button's own id and then ButtonActivated. The mode itself is left
    // alone, as the last check shows.
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"HeightModeButton", L"ButtonActivated",
                                                            L"EnglishImperialUnits", L"ButtonActivated"}));
    EXPECT_EQ(height.currentMode().text(), L"DistanceModeButton") << "a press does not step the modes";
}

TEST_F(TestViewTest, ADesktopRecordWithoutTheItemsThrows) {
    // One missing item is enough. It is not read as "No": both the query and the call that adds
    // buttons refuse the record, even though the other two items are still there.
    m_desktop.desktop()->removeKey(ZendalDataGuid(L"DisplayHeightButton"));
    ZendalLayoutWindow popup(0, 0, 100, 200, L"Popup");
    ZendalLayoutWindow* anchor = nullptr;
    EXPECT_THROW(HasOptionalToolbarButtons(L"Desktop"), BaseException);
    EXPECT_THROW(AddOptionalToolbarButtons(L"Desktop", popup, anchor, 10, 6, 10), BaseException);
}

} // namespace
