/*
 * Tests the data step's editor: the heights of its parts, the buttons below the result list, the
 * writing back of edited values, and the page it builds. The fixture puts the step into the global
 * test behind a calculation step, and gives it a layout host whose top window records events.
 * Input reaches the step in two ways: mouse events go through toggleSection(), while edited texts
 * are placed in value slots or tolerance rows and then applied. Click positions are worked out
 * from the step's own geometry methods, so a click follows its target when the list grows.
 */
#include "CreateCoefficientByClassName.h"
#include "CreateValueEditor.h"
#include "DataStepEditorPages.h"
#include "DefaultLayoutHost.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "RunEngineSupport.h"
#include "StepServices.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kRowWidth = 600;

// A top window recording the named events delivered to it.
class RecordingTop : public ZendalLayoutWindow {
public:
    RecordingTop() : ZendalLayoutWindow(0, 0, 800, 600, L"top") {}
    // Keeps just the key, so tests can compare the order and number of events but not their
    // arguments.
    int handleEvent(const ZendalDataGuid& key, int, std::wstring, std::wstring, std::wstring, std::wstring,
                    std::wstring) override {
        events.push_back(key.text());
        return 0;
    }
    std::vector<std::wstring> events;
};

// A result whose class name a test chooses, with a number of scopes and a format list.
class NamedResult : public KvCoefficient {
public:
    // The value is always "1" and each scope holds "2", which the tests later use to tell a
    // changed field from an untouched one.
    NamedResult(std::wstring className, const std::wstring& label, int scopes, bool withFormat)
        : m_className(std::move(className)) {
        setValueHolder(MakeCounted<CoefficientField>(L"CoefNamed", L"1", 1));
        setLabel(label);
        // Starts from no scopes, so the result has exactly the number asked for.
        clearScopes();
        for (int i = 0; i < scopes; ++i)
            addScope(MakeCounted<KvScope>(L"ForStepNo", L"2", 1, 4, 8));
        if (withFormat)
            setFormats(L"ListIdLoad", L"", 2);
    }
    // Lets one class pose as any result class, so a test can check what the step does for a given
    // name.
    std::wstring className() const override { return m_className; }

private:
    std::wstring m_className;
};

class DataStepEditorTest : public RunEngineTest {
protected:
    void SetUp() override {
        RunEngineTest::SetUp();
        // The step under test looks at the global test, so a fresh one is made for each test case.
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps() = {KvTestStepPtr(new FakeQueryStep(L"KvPreTestStep")), m_calc, m_step,
                               KvTestStepPtr(new FakeQueryStep(L"KvPostTestStep"))};
        // The rename test relies on this name: it gives its result the label Var1 to match.
        m_calc->inputCoefficients().push_back(ValueCoefficient(L"CoefVariableName", L"Var1"));
        // Step numbers start at 1, which makes the calculation step 2 and the data step 3.
        for (std::size_t i = 0; i < gKvTestPtr->steps().size(); ++i)
            gKvTestPtr->steps()[i]->setStepNo(static_cast<std::int32_t>(i) + 1);
        m_host.setTopWindow(m_top);
    }

    // The false leaves the new results unselected, so the editor stays on its list; select()
    // passes true instead.
    void addResults(int count) {
        for (int i = 0; i < count; ++i)
            m_step->appendResultCoefficient(
                KvCoefficientPtr(new NamedResult(L"KvFake", L"R" + std::to_wstring(i), 0, false)), false);
    }
    KvCoefficientPtr select(const KvCoefficientPtr& coefficient) {
        m_step->appendResultCoefficient(coefficient, true);
        return coefficient;
    }
    // Each click gets a row of its own, so nothing can carry over from one click to the next
    // through the window.
    void release(int x, int y) {
        const KvTestStep::Page row(new ZendalLayoutWindow(0, 0, kRowWidth, 500, L"row"));
        m_step->toggleSection(row, ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y));
    }
    // The x in the middle of size button b's press range.
    int sizeButtonX(int button) const {
        // The right edge goes in as the limit to lay out from and comes back as the button's own
        // edge, so it must be set before the call.
        std::int32_t left = 0, top = 0, right = kRowWidth - 19, bottom = 0;
        m_step->editorRowGeometry(button, 0, left, top, right, bottom);
        return (left + right) / 2;
    }
    // Halfway between the ends of parts 2 and 3, which keeps the click inside the strip however
    // long the list is.
    int stripY() const { return (m_step->editorPartHeight(2) + m_step->editorPartHeight(3)) / 2; }

    SmartCountedPtr<KvDataStep> m_step{new KvDataStep};
    KvTestStepPtr m_calc{new FakeQueryStep(L"KvCalcStep")};
    DefaultLayoutHost m_host;
    // Declared after m_host, so it is destroyed first and the host outlives its use.
    ZendalInstanceSeam<LayoutHost>::Scoped m_useHost{&m_host};
    SmartCountedPtr<RecordingTop> m_top{new RecordingTop};
};

struct HeightCase {
    const char* name;
    int results;
    std::int32_t listEnd;
    std::int32_t content;
};

class DataStepHeightTest : public DataStepEditorTest, public ::testing::WithParamInterface<HeightCase> {};

// The list area is 20 plus 31 for each result, up to 310: nine give 299, while ten would give 330
// and are cut to 310. An empty list takes 56, more than a single result. The content is 397 higher
// than the list area in each case, so 299 gives 696.
TEST_P(DataStepHeightTest, ListAreaGrowsUpToItsCap) {
    const HeightCase& c = GetParam();
    addResults(c.results);
    EXPECT_EQ(m_step->editorPartHeight(1), c.listEnd);
    EXPECT_EQ(m_step->contentHeight(false), c.content);
    EXPECT_EQ(m_step->editorPartHeight(3), c.listEnd + 108);
    EXPECT_EQ(m_step->editorPartHeight(0), 0);
}

INSTANTIATE_TEST_SUITE_P(KvDataStepEditor, DataStepHeightTest,
                         ::testing::Values(HeightCase{"empty", 0, 56, 453}, HeightCase{"one", 1, 51, 448},
                                           HeightCase{"nine", 9, 299, 696}, HeightCase{"ten", 10, 310, 707},
                                           HeightCase{"twenty", 20, 310, 707}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataStepEditorTest, SelectedResultSizesTheRowByItsScopesFormatAndClass) {
    struct Case {
        const wchar_t* className;
        int scopes;
        bool format;
        std::int32_t content;
    };
    // One listed result (list area 51) before the selected one makes its row number 1: 82.
    const Case cases[] = {{L"KvFake", 0, false, 82 + 41 + 235},
                          {L"KvFake", 2, false, 82 + 82 + 235},
                          {L"KvFake", 1, true, 82 + 41 + 296 + 60},
                          {L"FormulaSuperCoefficient", 1, false, 82 + 41 + 235 + 150}};
    for (const Case& c : cases) {
        // Leaves one plain result in the list, so the selected one is the second in each case and
        // the 82 holds.
        m_step->dataCoefficients()->clear();
        addResults(1);
        select(KvCoefficientPtr(new NamedResult(c.className, L"S", c.scopes, c.format)));
        EXPECT_EQ(m_step->contentHeight(false), c.content) << std::wstring(c.className) << " " << c.scopes;
    }
}

TEST_F(DataStepEditorTest, SizeButtonRectanglesHangFromTheStripEnd) {
    addResults(3);
    const std::int32_t strip = m_step->editorPartHeight(3);
    struct Case {
        int button;
        int size;
        std::int32_t left, top, right, bottom;
    };
    // The first three buttons are 24, 48 and 64 high and end 8, 3 and 0 above the strip's end, so
    // they share a middle line. Button 3 has no left or top of its own.
    const Case cases[] = {{0, 40, 457, strip - 32, 479, strip - 8},
                          {1, 16, 415, strip - 51, 445, strip - 3},
                          {2, 0, 365, strip - 64, 405, strip},
                          {3, 0, -1, -1, 495, strip}};
    for (const Case& c : cases) {
        // The -1 marks what the call leaves alone: for button 3 left and top are still -1
        // afterwards, while right moves from 500 to 495.
        std::int32_t left = -1, top = -1, right = 500, bottom = -1;
        m_step->editorRowGeometry(c.button, c.size, left, top, right, bottom);
        EXPECT_EQ((std::vector<std::int32_t>{left, top, right, bottom}),
                  (std::vector<std::int32_t>{c.left, c.top, c.right, c.bottom}))
            << "button " << c.button;
    }
}

TEST_F(DataStepEditorTest, ButtonLineOpensThePickerOrAppendsASeparator) {
    addResults(2);
    // Ten below the end of the list area; the x then decides between the picker on the left and
    // the separator button near the right edge.
    const int buttonLine = m_step->editorPartHeight(1) + 10;
    release(100, buttonLine);
    EXPECT_EQ(m_messages.posted.back(), L"SelectCoeffients||");
    EXPECT_EQ(m_step->dataCoefficients()->size(), 2u);
    // Opening the picker is not a change to the list, so the mark stays 0; the separator below
    // sets it.
    EXPECT_EQ(m_step->hasCustomizedDataCoefList(), 0);
    EXPECT_EQ(gKvTestPtr->dataStepUnderEdit().get(), m_step.get());

    release(kRowWidth - 50, buttonLine);
    ASSERT_EQ(m_step->dataCoefficients()->size(), 3u);
    EXPECT_TRUE(m_step->dataCoefficients()->back()->isSeparator());
    EXPECT_EQ(m_step->hasCustomizedDataCoefList(), 1);
    EXPECT_EQ(m_messages.posted.back(), L"CloseSelectCoeffients||");
    // Both clicks asked the top window to save the data fields, the picker click as well as the
    // separator click.
    EXPECT_EQ(m_top->events, (std::vector<std::wstring>{L"SaveDataFields", L"SaveDataFields"}));

    // The list grew by one row: the button line moved down.
    const int nextLine = m_step->editorPartHeight(1) + 10;
    // Two results end the list at 82, so the old line was at 92. With three the list ends at 113
    // and the same click falls inside it.
    release(kRowWidth - 50, buttonLine);
    EXPECT_EQ(m_step->dataCoefficients()->size(), 3u) << "now in the list area";
    release(kRowWidth - 50, nextLine);
    // The release just before added the fourth result; this press at the new button line must not
    // add a fifth.
    m_step->toggleSection(KvTestStep::Page(new ZendalLayoutWindow(0, 0, kRowWidth, 500, L"row")),
                          ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, kRowWidth - 50, m_step->editorPartHeight(1) + 10));
    EXPECT_EQ(m_step->dataCoefficients()->size(), 4u) << "only released presses count";
}

TEST_F(DataStepEditorTest, SizeButtonOfTheCurrentSizeTogglesTheResultsDisplay) {
    const KvCoefficientPtr result = select(KvCoefficientPtr(new NamedResult(L"KvFake", L"Peak", 1, false)));
    // Button 2 belongs to size 64, so the first click below meets the size already set and toggles
    // the display instead of resizing.
    ASSERT_EQ(result->getDisplaySize(), 64);
    ASSERT_TRUE(result->isModeResults());

    release(sizeButtonX(2), stripY());
    EXPECT_FALSE(result->isModeResults());
    EXPECT_EQ(m_step->hasCustomizedDataCoefList(), 1);
    release(sizeButtonX(2), stripY());
    EXPECT_TRUE(result->isModeResults());

    // Hides the result first, so that showing it again can be credited to the change of size.
    result->setDisplayInResults(false);
    release(sizeButtonX(0), stripY());
    EXPECT_EQ(result->getDisplaySize(), 24);
    EXPECT_TRUE(result->isModeResults()) << "a new size shows the result";
    EXPECT_EQ(m_messages.posted.back(), L"UpdateSelectedCoef||");

    release(sizeButtonX(0) - 200, stripY());
    EXPECT_EQ(result->getDisplaySize(), 24) << "between the buttons";
}

TEST_F(DataStepEditorTest, ToleranceRowsWriteBackUnlessTheyHoldTheNoEntryText) {
    const KvCoefficientPtr result = select(KvCoefficientPtr(new NamedResult(L"KvFake", L"Peak", 0, false)));
    result->addTolerance(MakeCounted<CoefficientField>(L"TolLow", L"5", 1));
    result->addTolerance(MakeCounted<CoefficientField>(L"TolHigh", L"9", 1));
    std::vector<SmartCountedPtr<ZendalLayoutEditBox>> rows;
    std::vector<SmartCountedPtr<ZendalEditing>> editors;
    // Both texts mean that nothing was entered: applying them must leave the tolerances at 5 and
    // 9.
    for (const wchar_t* text : {L"1000000000.0", L""}) {
        SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(0, L"Tol", 0, true);
        editor->setText(text);
        // The test keeps the editors, so it can change a text after the rows have been handed
        // over.
        editors.push_back(editor);
        rows.push_back(SmartCountedPtr<ZendalLayoutEditBox>(new ZendalLayoutEditBox(
            L"Tol", 0, 0, 100, 30, SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(text)), editor, L"",
            false)));
    }
    m_step->setToleranceRows(rows);

    m_step->applyEditorValues();
    EXPECT_EQ(result->getTolerance(0)->toWideString(), L"5");
    EXPECT_EQ(result->getTolerance(1)->toWideString(), L"9");
    // Selecting a result and applying rows without an entry are not changes, so the list is still
    // not marked as customized.
    EXPECT_EQ(m_step->hasCustomizedDataCoefList(), 0);

    // Rows match tolerances by index: the second row now writes 12.5 into tolerance 1.
    editors[1]->setText(L"12.5");
    m_step->applyEditorValues();
    EXPECT_EQ(result->getTolerance(1)->toWideString(), L"12.5");
    EXPECT_EQ(m_step->hasCustomizedDataCoefList(), 1);
}

TEST_F(DataStepEditorTest, LabelAndScopeSlotsWriteBackIntoTheSelectedResult) {
    const KvCoefficientPtr result = select(KvCoefficientPtr(new NamedResult(L"KvFake", L"Peak", 2, false)));
    // Taken by reference, so the assignments reach the step. Slot 0 is the label and slot n + 1
    // belongs to scope n; slot 1 stays empty, so scope 0 keeps its "2".
    auto& slots = m_step->valueSlots();
    slots[0] = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"Top"));
    slots[2] = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"3"));
    m_step->applyEditorValues();
    EXPECT_EQ(result->label(), L"Top");
    EXPECT_EQ(result->getScope(0)->field().toWideString(), L"2") << "an empty slot changes nothing";
    EXPECT_EQ(result->getScope(1)->field().toWideString(), L"3");
    EXPECT_EQ(m_step->hasCustomizedDataCoefList(), 1);
}

TEST_F(DataStepEditorTest, EditingACalcResultsLabelRenamesItsVariable) {
    KvCoefficientPtr calc = CreateCoefficientByClassName(L"KvCalcDiscoveredCoefficient");
    ASSERT_TRUE(calc);
    // The label equals the variable name of the calculation step, which is how the step to rename
    // is matched.
    calc->setLabel(L"Var1");
    select(calc);
    m_step->valueSlots()[0] = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"Speed"));
    m_step->applyLabelEdit();
    EXPECT_EQ(calc->label(), L"Speed");
    EXPECT_EQ(m_calc->findCoefficient(L"CoefVariableName")->valueHolder()->toWideString(), L"Speed");

    // Carries the same label as the variable, so the class of the result is the one reason left
    // for not renaming.
    const KvCoefficientPtr plain = select(KvCoefficientPtr(new NamedResult(L"KvFake", L"Speed", 0, false)));
    m_step->valueSlots()[0] = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"Rate"));
    m_step->applyLabelEdit();
    EXPECT_EQ(plain->label(), L"Rate");
    EXPECT_EQ(m_calc->findCoefficient(L"CoefVariableName")->valueHolder()->toWideString(), L"Speed")
        << "only a calculation result renames";
}

TEST_F(DataStepEditorTest, PageIsTheListOrTheSelectedResultsEditor) {
    addResults(3);
    const KvTestStep::Page parent(new ZendalLayoutWindow(0, 0, kRowWidth, 700, L"row"));
    m_step->buildEditorForm(parent, kRowWidth, 700, 0);
    ASSERT_EQ(parent->children().size(), 1u);
    const auto& holder = parent->children().front();
    // Three results make a list area of 2 * 31 + 51 = 113, and the holder is 18 lower than that:
    // 95. The page inside is three rows of 31, so 93.
    EXPECT_EQ((std::vector<int>{holder->x(), holder->y(), holder->width(), holder->height()}),
              (std::vector<int>{12, 6, kRowWidth - 34, 2 * 31 + 51 - 18}));
    ASSERT_EQ(holder->children().size(), 1u);
    EXPECT_EQ(holder->children().front().get(), m_step->editorPage().get());
    EXPECT_EQ(m_step->editorPage()->height(), 2 * 31 + 31);

    // Past the end on purpose: with three results the last index is 2, and building the form has
    // to correct it.
    m_step->setSelectedIndex(7);
    const KvTestStep::Page second(new ZendalLayoutWindow(0, 0, kRowWidth, 700, L"row"));
    m_step->buildEditorForm(second, kRowWidth, 700, 0);
    EXPECT_EQ(m_step->selectedIndex(), 2) << "clamped to the last result";
    ASSERT_EQ(second->children().size(), 1u);
    const auto& view = second->children().front();
    EXPECT_EQ((std::vector<int>{view->x(), view->y(), view->width(), view->height()}),
              (std::vector<int>{10, 5, kRowWidth - 30, 700 - 25}));
}

TEST_F(DataStepEditorTest, SectionTitlesAndStyles) {
    // The expected titles come from StepPhrase too, so the test checks which phrase belongs to
    // which section and not its wording. Sections 0, 1 and 6 have no title.
    const std::wstring titles[] = {L"", L"", StepPhrase(L"Appearance"), StepPhrase(L"Scope"),
                                   StepPhrase(L"Tolerance"), StepPhrase(L"SectionFormat"), L""};
    for (std::int32_t section = 0; section < 7; ++section) {
        EXPECT_EQ(m_step->sectionTitle(section), titles[section]) << section;
        EXPECT_EQ(m_step->sectionStyle(section).m_red, section == 1 ? 255 : 0) << section;
    }
}

} // namespace
