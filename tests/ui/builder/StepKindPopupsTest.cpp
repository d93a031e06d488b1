// The test builder's step-kind popups: their buttons and icons, their one-column geometry, and the
// automation popup's conditional "TbIf" and "TbElse".

#include "CoordinatorTestSupport.h"

#include "KvAutomationModule.h"
#include "KvDataStep.h"
#include "KvIfStep.h"
#include "KvPopupBreak.h"
#include "KvPopupBurst.h"
#include "KvPopupCycle.h"
#include "KvPopupHold.h"
#include "KvPopupMessage.h"
#include "KvPostTestStep.h"
#include "KvPreTestStep.h"
#include "KvTellStep.h"
#include "LayoutButtonClosePopupWindow.h"
#include "NimbralOSXPIcon.h"
#include "ResourceFiles.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using PopupPtr = SmartCountedPtr<LayoutTestBuilderPopup>;

// Gives a factory instead of a popup, so a table of cases can be filled without constructing
// anything. The popup, and the icon requests that come with it, only come into being when the
// factory is called.
template <class Popup> std::function<PopupPtr()> Maker() {
    return [] { return PopupPtr(new Popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10)); };
}

// Children of another type fail the cast and are left out, so the result alone doesn't prove that
// the popup holds nothing but these buttons. The order is that of the popup's children.
std::vector<std::wstring> KeysOf(const ZendalLayoutWindow& popup) {
    std::vector<std::wstring> keys;
    for (const ZendalLayoutWindow::Window& child : popup.children())
        if (const auto* button = dynamic_cast<const LayoutButtonClosePopupWindow*>(child.get()))
            keys.push_back(button->eventId().text());
    return keys;
}

// Text styles and files as the plain main object, and the real icons of the resource folder, with the
// resource numbers asked for.
class IconOSMain : public PlainOSMain {
public:
    // The id is recorded before the load, so a request is on the list even if its picture can't be
    // read. The raw pointer keeps the concrete type for `load`; the counted pointer takes it on
    // return.
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override {
        m_requested.push_back(id);
        auto* const icon = new NimbralOSXPIcon();
        icon->load(id, 0, width, height);
        return SmartCountedPtr<NimbralOSIcon>(icon);
    }
    // In order of request, repeats included. It grows with each popup made, so the tests clear it
    // just before constructing the one they check.
    std::vector<int> m_requested;
};

// Swaps in the recording main object for the length of a test and clears the global current test
// afterwards, so that no steps leak into the next test.
class StepKindPopupsTest : public CoordinatorFixture {
protected:
    // Must stay declared before `m_useIconMain`, which is initialised from it; members are
    // destroyed in reverse order, so the scope ends first.
    SmartCountedPtr<IconOSMain> m_iconMain{new IconOSMain};
    OSMainAccess::Scoped m_useIconMain{m_iconMain};

    void TearDown() override {
        gKvTestPtr.reset();
        CoordinatorFixture::TearDown();
    }
    // A current test of those steps; the step at `selected` is selected (none for -1).
    static void makeTest(const std::vector<std::pair<KvTestStepPtr, std::int32_t>>& steps,
                         int selected = -1) {
        // Starts from a fresh test each time, so several cases can call this in turn without
        // piling up steps.
        gKvTestPtr = MakeCounted<KvTest>();
        for (std::size_t index = 0; index < steps.size(); ++index) {
            const KvTestStepPtr& step = steps[index].first;
            step->setIndentLevel(steps[index].second);
            // Step numbers count from 1 while `selected` counts from 0: the step at index 4 has
            // number 5.
            step->setStepNo(static_cast<std::int32_t>(index) + 1);
            step->setSelected(static_cast<int>(index) == selected);
            gKvTestPtr->steps().push_back(step);
        }
    }
    template <class Step> static std::pair<KvTestStepPtr, std::int32_t> at(std::int32_t level) {
        return {KvTestStepPtr(new Step), level};
    }
};

TEST_F(StepKindPopupsTest, EachPopupHoldsItsFamilysButtonsInOneColumnWithTheirOwnIcons) {
    // The makers below run with a current test that has no steps.
    gKvTestPtr = MakeCounted<KvTest>();
    struct Case {
        const char* name;
        std::function<PopupPtr()> make;
        std::vector<std::pair<std::wstring, int>> buttons;
    };
    // Each button list gives the expected order twice over: the children from top to bottom and
    // the sequence of icon requests.
    const std::vector<Case> cases = {
        {"break",
         Maker<KvPopupBreak>(),
         {{L"TbGotoHome", 541},
          {L"TbPullToLoad", 454},
          {L"TbPullToDistance", 453},
          {L"TbPullToBreak", 578},
          {L"TbPullToLoadAtRate", 624},
          {L"TbPullToBreakAtLoadRate", 634},
          {L"TbPullToIO", 455}}},
        {"burst",
         Maker<KvPopupBurst>(),
         {{L"TbGotoHome", 541},
          {L"TbPushToLoad", 452},
          {L"TbPushToDistance", 451},
          {L"TbPushToBreak", 434},
          {L"TbPushToLoadAtRate", 626},
          {L"TbPushToBurstAtLoadRate", 633},
          {L"TbPushToIO", 456}}},
        {"cycle",
         Maker<KvPopupCycle>(),
         {{L"TbCycleForNumber", 450}, {L"TbCycleForDuration", 449}, {L"TbLoop", 468}}},
        {"hold",
         Maker<KvPopupHold>(),
         {{L"TbHoldLoad", 460},
          {L"TbHoldDistance", 459},
          {L"TbPause", 605},
          {L"TbHoldIOLoad", 529},
          {L"TbHoldIODistance", 528}}},
        {"message", Maker<KvPopupMessage>(), {{L"TbAsk", 441}, {L"TbTell", 457}, {L"TbComment", 630}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_iconMain->m_requested.clear();
        const PopupPtr popup = c.make();
        std::vector<std::wstring> keys;
        std::vector<int> icons;
        for (const auto& [key, icon] : c.buttons) {
            keys.push_back(key);
            icons.push_back(icon);
        }
        EXPECT_EQ(KeysOf(*popup), keys);
        EXPECT_EQ(m_iconMain->m_requested, icons);
        const std::vector<ZendalLayoutWindow::Window>& buttons = popup->children();
        // Also counts children that `KeysOf` skips. It has to stop the test on a mismatch, since
        // the loop indexes `icons` by the popup's children.
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            // The reference form throws on a child of another type, which fails the test rather
            // than passing over the child.
            const auto& button = dynamic_cast<const LayoutButtonClosePopupWindow&>(*buttons[index]);
            EXPECT_EQ(button.x(), 10);
            // The step of 73 is the 64-pixel button plus the gap of 9, so the third button is at
            // 10 + 146 = 156.
            EXPECT_EQ(button.y(), 10 + 73 * static_cast<int>(index)) << "9 pixels apart";
            EXPECT_EQ(button.width(), 64);
            EXPECT_EQ(button.height(), 64);
            const auto* const icon = dynamic_cast<const NimbralOSXPIcon*>(button.icon().get());
            EXPECT_TRUE(icon && icon->surface()) << "the picture of resource " << icons[index];
            // Our own pictures are drawn at the button's size.
            cairo_surface_t* const file = cairo_image_surface_create_from_png(
                ResourceFilePath("icons/" + std::to_string(icons[index]) + ".png").c_str());
            // For a file it can't read, cairo returns an error surface, not null; its width is 0,
            // so a missing picture fails here without a crash.
            EXPECT_EQ(cairo_image_surface_get_width(file), 64) << icons[index];
            EXPECT_EQ(cairo_image_surface_get_height(file), 64) << icons[index];
            cairo_surface_destroy(file);
        }
        // As the test editor sizes it: the children's extent plus 10 across and 18 down.
        popup->fitToChildrenNear(10, 18, 1, 300, 700);
        // Left edge 10, button 64 and margin 10 make 84.
        EXPECT_EQ(popup->width(), 84);
        // With the three cycle buttons the last is at 156, giving 156 + 64 + 18 = 238.
        EXPECT_EQ(popup->height(), buttons.back()->y() + 64 + 18);
    }
}

TEST_F(StepKindPopupsTest, TheAutomationPopupOffersIfAndElseOnlyWhereTheTestCanTakeThem) {
    // Expected in every case, in this order, after the conditional buttons.
    const std::vector<std::wstring> always = {L"TbEndTest", L"TbPause", L"TbClearRuns", L"TbExport"};
    const std::map<std::wstring, int> kIcons = {{L"TbCalc", 543},    {L"TbIf", 545},    {L"TbElse", 544},
                                                {L"TbEndTest", 546}, {L"TbPause", 605}, {L"TbClearRuns", 374},
                                                {L"TbExport", 186}};
    struct Case {
        const char* name;
        // A function, because the current test is global: each case must install its own steps
        // right before its popup is made.
        std::function<void()> makeTest;
        bool ifOffered;
        bool elseOffered;
    };
    const std::vector<Case> cases = {
        {"a blank test",
         [] {
             // No if step anywhere, so there is nothing for an else to follow.
             makeTest({at<KvPreTestStep>(0), at<KvDataStep>(0), at<KvPostTestStep>(0)});
         },
         true, false},
        {"after an if at level 0",
         [] {
             makeTest({at<KvPreTestStep>(0), at<KvIfStep>(0), at<KvDataStep>(0), at<KvPostTestStep>(0)});
         },
         true, true},
        {"at indent 3 inside three ifs",
         [] {
             // Index 4 selects the tell step at level 3, below ifs at levels 0, 1 and 2. A further
             // if is refused there, while an else is still offered.
             makeTest({at<KvPreTestStep>(0), at<KvIfStep>(0), at<KvIfStep>(1), at<KvIfStep>(2),
                       at<KvTellStep>(3), at<KvDataStep>(0), at<KvPostTestStep>(0)},
                      4);
         },
         false, true},
        {"at index 0",
         [] {
             // The if step is the very first step here, and unlike the if at index 1 above it
             // brings no else.
             makeTest({at<KvIfStep>(0), at<KvPostTestStep>(0)});
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.makeTest();
        m_iconMain->m_requested.clear();
        // Constructed after `makeTest`, as the constructor picks the buttons from the current
        // test.
        const KvAutomationModule popup(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10);
        std::vector<std::wstring> expected = {L"TbCalc"};
        if (c.ifOffered)
            expected.push_back(L"TbIf");
        if (c.elseOffered)
            expected.push_back(L"TbElse");
        expected.insert(expected.end(), always.begin(), always.end());
        EXPECT_EQ(KeysOf(popup), expected);
        std::vector<int> icons;
        // `at` throws for a key without an entry, so a new button needs its icon number in the map
        // too.
        for (const std::wstring& key : expected)
            icons.push_back(kIcons.at(key));
        // A button that isn't offered must not ask for its icon either: the blank test expects
        // 543, 545, 546, 605, 374, 186, without 544.
        EXPECT_EQ(m_iconMain->m_requested, icons);
        // The later buttons close the gap: one column, left edges aligned, 9 pixels apart.
        for (std::size_t index = 0; index < popup.children().size(); ++index) {
            EXPECT_EQ(popup.children()[index]->x(), 10);
            // "TbEndTest" is at 156 when only "TbIf" precedes it after "TbCalc", and at 229 when
            // "TbElse" is there as well.
            EXPECT_EQ(popup.children()[index]->y(), 10 + 73 * static_cast<int>(index));
        }
    }
    // Drops the last case's test, so that the constructor below finds no current test and has to
    // throw.
    gKvTestPtr.reset();
    EXPECT_THROW(KvAutomationModule(ZendalDataGuid(L"Popup1"), 0, 0, 10, 10), BaseException)
        << "the popup is only made for a current test";
}

} // namespace
