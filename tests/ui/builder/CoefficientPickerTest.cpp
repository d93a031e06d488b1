/*
 * Feeds mouse taps to the coefficient picker and checks three results: the close ids it posts, the
 * coefficients it puts into the data step, and the calls it makes to draw a row. A typical test
 * opens a picker, finds a row in the static entry list, taps it, reads the data step's live list
 * and then removes the picker by running a frame. The entry list, the current test and the
 * installed seams are global state, so set-up and tear-down have to bracket each test. Row drawing
 * skips the window and goes straight to a device context that records text.
 */
#include "AnnotationEditingSeams.h"
#include "AppTestSupport.h"
#include "EditedCoefficient.h"
#include "GraphAnnotations.h"
#include "InstallTestBuilder.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvDataStep.h"
#include "KvFormCoefficients.h"
#include "KvTest.h"
#include "MakeTestStep.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"
#include "ToolSetup.h"
#include "VisualToolClassMakers.h"
#include "VisualToolMakers.h"
#include "ZendalLayoutListWindow.h"

#include <algorithm>

namespace {

using SdlEvents::Button;

constexpr int kPickerWindowWidth = 600;
// Must hold every row without scrolling, since taps are computed from the row index alone: 13 rows
// of 48 take 624 of the 700.
constexpr int kPickerWindowHeight = 700;

// The picker laid over an editor page filling a 600 by 700 off-screen main window, as the test editor
// lays it for "SelectCoeffients"; taps arrive as SDL mouse events through the window procedure. The
// current test has a data step and a calculation step of the variable "Area", so the entries are the
// twelve tool prototypes and that variable's result. The real tools and the builder's seams are
// installed.
class CoefficientPickerTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        InstallVisualToolClassMakers();
        InstallTestBuilder();
        m_osMain->setPlacement(false, 30, 40, kPickerWindowWidth, kPickerWindowHeight);
        m_top = ZendalLayoutWindow::Window(
            new ZendalLayoutWindow(0, 0, kPickerWindowWidth, kPickerWindowHeight, L"Top"));
        m_product.setTopWindow(m_top);
        gKvTestPtr = MakeCounted<KvTest>();
        // The fixture keeps its own pointer to the data step that goes into the test, so a test
        // can read what a pick did to it without searching the steps. "Area" on the calculation
        // step is the label that the tests later expect on the added result.
        gKvTestPtr->steps() = {MakeTestStep(L"KvPreTestStep", 1, {}), m_dataStep,
                               MakeTestStep(L"KvCalcStep", 3, {{L"CoefVariableName", L"Area"}})};
    }
    // Undoes the global state while the base fixture is still up. The entries need clearing by
    // hand because they are static and survive the picker; left alone, they would carry objects
    // from one test into the next.
    void TearDown() override {
        m_top->removeAllChildren();
        gKvTestPtr.reset();
        KvFormCoefficients::pickerEntries().clear();
        InstallAddCoefficientToDataStep(nullptr);
        InstallIsTestEditingActive(nullptr);
        InstallEditedCoefficient({});
        GraphAnnotations::installCoefficientPickerToolList(nullptr);
        MainWindowFixture::TearDown();
    }

    // A new picker over the page, as the editor adds it.
    SmartCountedPtr<KvFormCoefficients> openPicker() {
        const SmartCountedPtr<KvFormCoefficients> picker(
            new KvFormCoefficients(0, 0, kPickerWindowWidth, kPickerWindowHeight));
        m_top->addChild(picker);
        return picker;
    }
    // The editor's answer to "CloseSelectCoeffients": the picker goes at the next frame.
    void closePicker() {
        // Marking alone leaves the children in place; the frame update that follows takes them
        // out. Both calls are needed before another picker is opened.
        m_top->markChildrenForRemoval();
        m_top->updateFrame();
    }
    void tap(int x, int y) {
        feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y),
              Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)});
    }
    // A tap in the middle of an entry's row of the list window (no scrolling: every row fits).
    void tapEntry(int row) {
        // The 100 is half of the 200 wide list, and the 24 is half of a 48 high row: row 2 is
        // tapped at y 2 * 48 + 24 = 120.
        tap(KvFormCoefficients::kVeilWidth + 100, row * KvFormCoefficients::kRowHeight + 24);
    }
    // Counts over the whole test and is not reset between pickers, so a second pick is expected to
    // give 2.
    std::size_t closesPosted() const {
        const std::vector<std::wstring> ids = m_product.postedIds();
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), L"CloseSelectCoeffients"));
    }
    std::vector<KvCoefficientPtr>& results() { return *m_dataStep->dataCoefficients(); }
    // Gives the first matching row, or -1 if there is none; check it before using it as an index.
    static int rowOfClass(const std::wstring& className) {
        const KvFormCoefficients::Entries& entries = KvFormCoefficients::pickerEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The list mixes tools and coefficients; an entry that is not a KvCoefficient casts to
            // null and is passed over.
            const auto* coefficient = dynamic_cast<const KvCoefficient*>(entries[i].get());
            if (coefficient && coefficient->className() == className)
                return static_cast<int>(i);
        }
        return -1;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own data
    // step.
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
};

TEST_F(CoefficientPickerTest, AVeilTapOnlyClosesAndTheListIsOpenMeanwhile) {
    EXPECT_FALSE(KvFormCoefficients::isOpen());
    SmartCountedPtr<KvFormCoefficients> picker = openPicker();
    EXPECT_TRUE(KvFormCoefficients::isOpen()) << "the expanded step under it takes no presses";
    EXPECT_EQ(picker->rowCount(), 13) << "twelve tools and the variable";
    ASSERT_TRUE(picker->listWindow());
    EXPECT_EQ(picker->listWindow()->x(), 400);
    EXPECT_EQ(picker->listWindow()->width(), 200);
    EXPECT_EQ(picker->listWindow()->height(), kPickerWindowHeight);
    EXPECT_EQ(picker->name(), L"Unknown");

    // The list starts at x 400, so 150 lands on the veil. At this height a tap inside the list
    // would have hit row 6 (300 / 48), so only x separates closing from picking.
    tap(150, 300);
    EXPECT_EQ(closesPosted(), 1u);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(m_dataStep->hasCustomizedDataCoefList(), 0);
    EXPECT_FALSE(picker->hasMouseCapture());
    EXPECT_TRUE(picker->createInstance());
    // The open state has to drop on marking, before any frame has run and while the window still
    // holds the picker.
    picker->markForRemoval();
    EXPECT_FALSE(KvFormCoefficients::isOpen()) << "closing as soon as the editor removes it";
    // Gives up the test's own reference first, so that it does not keep the picker alive past its
    // removal.
    picker.reset();
    closePicker();
    EXPECT_FALSE(KvFormCoefficients::isOpen());
    EXPECT_EQ(KvFormCoefficients::pickerEntries().size(), 13u) << "the entries outlive the picker";
}

TEST_F(CoefficientPickerTest, TwoPicksOfACoefficientAddTwoNewOnes) {
    for (int pick = 1; pick <= 2; ++pick) {
        openPicker();
        const int row = rowOfClass(L"KvCalcDiscoveredCoefficient");
        ASSERT_GE(row, 0);
        // Holding a reference keeps the listed object alive, so its address cannot be reused by
        // the added one and the comparison below stays meaningful.
        const SmartCountedPtr<ICoefficientOrVisualTool> listed = KvFormCoefficients::pickerEntries()[row];
        tapEntry(row);
        EXPECT_EQ(closesPosted(), static_cast<std::size_t>(pick));
        ASSERT_EQ(results().size(), static_cast<std::size_t>(pick));
        const KvCoefficientPtr added = results().back();
        EXPECT_NE(static_cast<const void*>(added.get()), static_cast<const void*>(listed.get()))
            << "a new one, not the listed object";
        EXPECT_EQ(added->className(), L"KvCalcDiscoveredCoefficient");
        EXPECT_EQ(m_dataStep->hasCustomizedDataCoefList(), 1);
        closePicker();
    }
    EXPECT_EQ(results()[0]->label(), L"Area") << "it reads the variable it was listed for";
    EXPECT_NE(results()[1]->label(), results()[0]->label()) << "results are told apart by their labels";
}

TEST_F(CoefficientPickerTest, AToolAddsEveryOneOfItsCoefficients) {
    openPicker();
    // The first entry is the average tool.
    const auto* tool = dynamic_cast<GraphAnnotation*>(KvFormCoefficients::pickerEntries()[0].get());
    ASSERT_TRUE(tool);
    std::vector<KvCoefficientPtr> toolCoefficients;
    for (std::int32_t i = 0; i < tool->coefficientCount(); ++i)
        toolCoefficients.push_back(tool->coefficientAt(i));
    // With an empty list the comparison after the tap would pass even if nothing had been added.
    ASSERT_FALSE(toolCoefficients.empty());
    tapEntry(0);
    EXPECT_EQ(closesPosted(), 1u);
    EXPECT_EQ(results(), toolCoefficients);
    EXPECT_EQ(m_dataStep->hasCustomizedDataCoefList(), 1);
    for (std::size_t i = 0; i < results().size(); ++i)
        EXPECT_EQ(results()[i]->getRowNo(), static_cast<std::int32_t>(i)) << "the step's rows are renumbered";
}

// What a row draws: texts with their sizes, the step number at the right, and the line under the row.
class RowRecorder : public NimbralOSDeviceContext {
public:
    // Returns 0 for any text, so the spans expected in the drawing test hold for that answer.
    int drawTextTwoStyles(int, int top, int, int bottom, NimbralOSColor, const std::wstring& text,
                          Style first, Style rest) override {
        calls.push_back(L"two " + text + L" " + Size(first) + L"/" + Size(rest) + L" " + Span(top, bottom));
        return 0;
    }
    void drawText(int, int top, int, int bottom, NimbralOSColor, const std::wstring& text,
                  Style style) override {
        calls.push_back(L"left " + text + L" " + Size(style) + L" " + Span(top, bottom));
    }
    // Leaves out the position, so only the text and size of a wrapped title can be checked.
    void drawTextWrapped(int, int, int, int, NimbralOSColor, const std::wstring& text, Style style,
                         bool) override {
        calls.push_back(L"wrapped " + text + L" " + Size(style));
    }
    void drawTextRight(int left, int, int right, int, NimbralOSColor, const std::wstring& text,
                       Style style) override {
        calls.push_back(L"right " + text + L" " + Size(style) + L" " + std::to_wstring(left) + L".." +
                        std::to_wstring(right));
    }
    // Keeps just the red channel and the first y, which is enough for a level grey line.
    void drawLine(int x1, int y1, int x2, int, NimbralOSColor colour) override {
        calls.push_back(L"line " + std::to_wstring(x1) + L".." + std::to_wstring(x2) + L" at " +
                        std::to_wstring(y1) + L" grey " + std::to_wstring(colour.m_red));
    }
    // In drawing order, and never cleared: use a new recorder for each drawCell call.
    std::vector<std::wstring> calls;

private:
    static std::wstring Size(const Style& style) { return std::to_wstring(style->fontSize()); }
    static std::wstring Span(int top, int bottom) {
        return std::to_wstring(top) + L".." + std::to_wstring(bottom);
    }
};

TEST_F(CoefficientPickerTest, RowsDrawTheTitleOrTheNameWithItsDetailAndTheStepNumber) {
    const SmartCountedPtr<KvFormCoefficients> picker = openPicker();
    const int variable = rowOfClass(L"KvCalcDiscoveredCoefficient");
    auto* const coefficient =
        dynamic_cast<KvCoefficient*>(KvFormCoefficients::pickerEntries()[variable].get());
    ASSERT_TRUE(coefficient);
    // Changes the listed entry itself, which drawCell then reads through its row number.
    coefficient->setFullNameId(ZendalDataGuid(L"CoefCalcFullName"));
    const std::wstring detail = coefficient->fullName();
    ASSERT_FALSE(detail.empty());

    const SmartCountedPtr<RowRecorder> named(new RowRecorder);
    // The row spans y 96 to 144 and x 0 to 200, so the line expected below, 5..195 at 144, is
    // inset by 5 on both sides and lies on the bottom edge.
    picker->drawCell(named, 1, 0, 0, variable, 0, 96, 200, 144, {}, 1.0);
    EXPECT_EQ(named->calls,
              (std::vector<std::wstring>{L"two Area 28/20 96..124", L"left " + detail + L" 12 130..144",
                                         L"line 5..195 at 144 grey 128"}))
        << "step number 0 shows none";

    coefficient->setStepNo(3);
    const SmartCountedPtr<RowRecorder> numbered(new RowRecorder);
    picker->drawCell(numbered, 1, 0, 0, variable, 0, 96, 200, 144, {}, 1.0);
    ASSERT_EQ(numbered->calls.size(), 4u);
    // The number comes after the name and the detail and before the line; its box ends 10 short of
    // the right edge at 200.
    EXPECT_EQ(numbered->calls[2], L"right 3 28 25..190");

    const SmartCountedPtr<RowRecorder> tool(new RowRecorder);
    picker->drawCell(tool, 1, 0, 0, 0, 0, 0, 200, 48, {}, 1.0);
    ASSERT_FALSE(tool->calls.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test; the title
    // itself is not compared.
    EXPECT_EQ(tool->calls[0].rfind(L"wrapped ", 0), 0u) << "a tool has no detail: its title, wrapped";
    EXPECT_EQ(tool->calls[0].substr(tool->calls[0].size() - 3), L" 24");
    EXPECT_TRUE(picker->showsScrollIndicator());
    EXPECT_FALSE(picker->shadesAlternateRows());
}

} // namespace
