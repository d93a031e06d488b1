// The expanded step: the step's own editor and presses inside it, none while the coefficient picker is
// open, and the step-number pick mode that follows the batch fields' focus; the builder's small value
// routines.

#include "CoordinatorTestSupport.h"

#include "CreateValueEditor.h"
#include "KvFormExpandedStep.h"
#include "LayoutCodes.h"
#include "MakeRgbColor.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BuilderValuesTest, MakeRgbColorAndTheColumnMakerKeepTheirArgumentsApart) {
    const NimbralOSColor grey = MakeRgbColor(138, 138, 139);
    EXPECT_EQ(grey.m_red, 138);
    EXPECT_EQ(grey.m_green, 138);
    EXPECT_EQ(grey.m_blue, 139);
    EXPECT_EQ(grey.m_transparency, 0);
    EXPECT_FALSE(grey.m_none);

    // hasUnitsDisplay comes before canBeMoved among the arguments, after it in the record.
    const DataViewColInfo column = DataViewColInfo::make(1, L"Peak", true, false, 120, true, 1, 2, 4);
    // The two flags get opposite values, true then false, so that a swap in the record would show;
    // the different 2 and 4 at the end do the same for the check function and the step number.
    EXPECT_TRUE(column.hasUnitsDisplay);
    EXPECT_FALSE(column.canBeMoved);
    EXPECT_EQ(column.sorted, 0);
    EXPECT_EQ(column.colWidth, 120);
    EXPECT_EQ(column.specialCheckFunctionNo, 2);
    EXPECT_EQ(column.stepNo, 4);
}

// A step whose editor is one edit box and which records what the expanded step asks of it.
class RecordingStep : public KvTestStep {
public:
    explicit RecordingStep(const wchar_t* fieldKey) : m_fieldKey(fieldKey) {}
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height,
                         std::int32_t extra) override {
        m_calls.push_back(L"build " + std::to_wstring(width) + L"x" + std::to_wstring(height) + L" " +
                          std::to_wstring(extra));
        m_editor = CreateValueEditor(0, ZendalDataGuid(m_fieldKey), 0, true);
        // The box covers x 100 to 200 and y 100 to 130 of the page. The pointer test relies on
        // this: a press at 20,30 reaches the step, one at 110,110 the field. The box is built on
        // m_value and m_editor, so a test can change the value from outside.
        m_box = SmartCountedPtr<ZendalLayoutEditBox>(new ZendalLayoutEditBox(
            ZendalDataGuid(m_fieldKey), 100, 100, 100, 30, m_value, m_editor, L"", false));
        page->addChild(m_box);
    }
    void toggleSection(const Page& page, const ZendalLayoutEvent& event) override {
        m_pages.push_back(page.get());
        m_calls.push_back(L"press " + std::to_wstring(event.kind()) + L" at " + std::to_wstring(event.x()) +
                          L"," + std::to_wstring(event.y()));
    }
    void applySelectedCoefficient() override { m_calls.push_back(L"picked"); }

    const wchar_t* m_fieldKey;
    SmartCountedPtr<ZendalData> m_value{new ZendalDataUnicodeString(L"")};
    SmartCountedPtr<ZendalEditing> m_editor;
    SmartCountedPtr<ZendalLayoutEditBox> m_box;
    std::vector<std::wstring> m_calls;
    std::vector<ZendalLayoutWindow*> m_pages;
};

// Nests the windows: the top, in it the steps list, in that the expanded step. Top and list start
// at 0,0, so a point inside the expanded step at 94,5 is routed with 94 added to its x and 5 to
// its y.
class KvFormExpandedStepTest : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        m_product.setTopWindow(m_top);
        m_top->addChild(m_list);
    }
    void TearDown() override {
        m_product.setTopWindow({});
        gKvTestPtr.reset();
        CoordinatorFixture::TearDown();
    }
    // A current test whose selected step has the field, opened in the list at (94, 5).
    SmartCountedPtr<KvFormExpandedStep> open(RecordingStep* step, bool keepCoefficient = false) {
        // make is given no step and finds it through gKvTestPtr, so the test and its selected step
        // must be in place first. The KvTestStepPtr takes ownership of step, which the caller may
        // use as long as this test stays current.
        gKvTestPtr = MakeCounted<KvTest>();
        step->setSelected(true);
        gKvTestPtr->steps().push_back(KvTestStepPtr(step));
        // The pick mode is switched on with step 2 beforehand, so that a caller can see the new
        // expanded step clearing it.
        gKvTestPtr->setStepPickMode(true);
        gKvTestPtr->setPickedStepNo(2);
        const SmartCountedPtr<KvFormExpandedStep> expanded =
            KvFormExpandedStep::make(94, 5, 500, 300, keepCoefficient);
        m_list->addChild(expanded);
        return expanded;
    }
    bool route(int kind, int x, int y) {
        return m_top->routePointerEvent(ZendalLayoutEvent(kind, x, y), nullptr);
    }
    int offer(ZendalLayoutWindow& window, const wchar_t* id, const wchar_t* field) {
        return window.handleEvent(ZendalDataGuid(id), LayoutCode::kEvent, field, {}, {}, {}, {});
    }

    ZendalLayoutWindow::Window m_top{new ZendalLayoutWindow(0, 0, 1000, 800, L"Top")};
    ZendalLayoutWindow::Window m_list{new ZendalLayoutWindow(0, 0, 1000, 800, L"Steps")};
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
};

TEST_F(KvFormExpandedStepTest, TheBatchFieldsFocusSetsThePickModeWithTheTypedStepAndLeavingItClearsIt) {
    struct Case {
        const wchar_t* field;
        const wchar_t* typed;
        bool pickMode;
        std::int32_t stepNo;
    };
    // The first two are batch fields, whose typed text becomes the picked step number, such as 12
    // for CoefStartingStep. The third is an ordinary field: its 5 is ignored, and the number is 0,
    // not the 2 set in open.
    const Case cases[] = {
        {L"LastBatchStep", L"3", true, 3},
        {L"CoefStartingStep", L"12", true, 12},
        {L"CoefTargetLoad", L"5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.field));
        auto* const step = new RecordingStep(c.field);
        const SmartCountedPtr<KvFormExpandedStep> expanded = open(step, true);
        EXPECT_EQ(step->m_calls, std::vector<std::wstring>{L"build 500x300 1"});
        EXPECT_FALSE(gKvTestPtr->stepPickMode()) << "a new expanded step starts without the pick mode";
        EXPECT_EQ(expanded->backgroundColour().m_red, 255);
        EXPECT_EQ(expanded->name(), L"Unknown");

        // The box shows its value when it takes the focus.
        step->m_value->fromWideString(c.typed);
        step->m_box->setFocusFlag(true);
        // The event is reported as not handled even when it has set the pick mode, so the return
        // value does not tell whether the focus had an effect.
        EXPECT_EQ(offer(*expanded, L"GotFocus", c.field), LayoutCode::kEventNotHandled);
        EXPECT_EQ(gKvTestPtr->stepPickMode(), c.pickMode);
        EXPECT_EQ(gKvTestPtr->pickedStepNo(), c.stepNo);
        EXPECT_EQ(step->m_calls.back(), L"picked") << "the step reacts to every focus";

        offer(*expanded, L"LostFocus", L"CoefTargetLoad");
        EXPECT_EQ(gKvTestPtr->stepPickMode(), c.pickMode) << "another field's leaving keeps the mode";
        offer(*expanded, L"LostFocus", c.field);
        EXPECT_FALSE(gKvTestPtr->stepPickMode());
        // This row's window leaves the list before the next row opens its own, so the list does
        // not gather expanded steps.
        m_list->removeAllChildren();
    }
}

TEST_F(KvFormExpandedStepTest, PressesGoToTheStepButNoneWhileThePickerIsOpen) {
    auto* const step = new RecordingStep(L"CoefTargetLoad");
    const SmartCountedPtr<KvFormExpandedStep> expanded = open(step);
    // Drops the entry recorded by the build, leaving just the presses to compare.
    step->m_calls.clear();

    // The press takes the mouse capture, which lasts through the move until the button is
    // released. The step sees points in the window's own coordinates, so 114,35 arrives as 20,30;
    // the first number in its record is the event kind.
    EXPECT_TRUE(route(ZendalLayoutEvent::kLeftDown, 94 + 20, 5 + 30));
    EXPECT_TRUE(expanded->hasMouseCapture());
    EXPECT_TRUE(route(ZendalLayoutEvent::kPointerMove, 94 + 25, 5 + 30));
    EXPECT_TRUE(route(ZendalLayoutEvent::kLeftUp, 94 + 25, 5 + 31));
    EXPECT_FALSE(expanded->hasMouseCapture());
    EXPECT_EQ(step->m_calls,
              (std::vector<std::wstring>{L"press 4 at 20,30", L"press 17 at 25,30", L"press 5 at 25,31"}));
    for (ZendalLayoutWindow* page : step->m_pages)
        EXPECT_EQ(page, expanded.get()) << "the step is handed the expanded window itself";
    EXPECT_FALSE(route(ZendalLayoutEvent::kLeftDown, 94 + 600, 5 + 30)) << "outside its bounds";

    // With the picker over it nothing inside takes a press: not the step, not its fields.
    step->m_calls.clear();
    gKvTestPtr->setStepFormInputBlocked(true);
    EXPECT_FALSE(route(ZendalLayoutEvent::kLeftDown, 94 + 20, 5 + 30));
    EXPECT_FALSE(route(ZendalLayoutEvent::kLeftDown, 94 + 110, 5 + 110)) << "on the field";
    EXPECT_FALSE(step->m_box->isFocused());
    // Handed to the window directly, a release is refused too, so the block does not depend on the
    // routing from the top window.
    EXPECT_FALSE(expanded->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 20, 30), nullptr));
    EXPECT_TRUE(step->m_calls.empty());

    gKvTestPtr->setStepFormInputBlocked(false);
    // This is the point refused above while input was blocked, 10 pixels inside the field's corner
    // at 100,100.
    EXPECT_TRUE(route(ZendalLayoutEvent::kLeftDown, 94 + 110, 5 + 110));
    EXPECT_TRUE(step->m_box->isFocused()) << "once it is closed the field takes the focus by a press";
}

} // namespace
