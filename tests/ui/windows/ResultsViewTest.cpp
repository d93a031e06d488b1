// The results view: its scale and row metrics, the rows drawn and hit at the same places for every
// display size, tolerance colours, the live header, name matching, the edit right, the long press and the
// drag that reorders the data step.

#include "ResultsTestSupport.h"
#include "TestPhrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ResultsViewGeometry, ScaleAndRowMetricsFollowTheWidthAndTheDisplaySize) {
    EXPECT_DOUBLE_EQ(FormTestResultsView::scaleForWidth(300), 0.7);
    EXPECT_DOUBLE_EQ(FormTestResultsView::scaleForWidth(600), 1.0);
    EXPECT_DOUBLE_EQ(FormTestResultsView::scaleForWidth(1200), 1.0);
    struct MetricsCase {
        int size;
        int nameWidth;
        int large;
        int small;
    };
    for (const MetricsCase& c : {MetricsCase{64, 468, 44, 28}, MetricsCase{32, 234, 22, 8},
                                 MetricsCase{24, 156, 14, 5}, MetricsCase{40, 0, 28, 28}}) {
        const auto metrics = FormTestResultsView::rowMetrics(c.size, 0.7);
        EXPECT_EQ(metrics.nameWidth, c.nameWidth) << c.size;
        EXPECT_EQ(metrics.largeFont, c.large) << c.size;
        EXPECT_EQ(metrics.smallFont, c.small) << c.size;
    }
}

class ResultsViewSizeTest : public ResultsFixture, public testing::WithParamInterface<int> {};

// Rows of one size with a separator and a hidden row among them: the tap in the middle of each drawn row
// opens that row's coefficient, the separator and the hidden row take no tap.
TEST_P(ResultsViewSizeTest, ATapMidRowOpensTheCoefficientDrawnThere) {
    const int size = GetParam();
    makeTest();
    addResult(L"Peak", size, L"10.5");
    addSeparator(size);
    addResult(L"Hidden", size, L"1", false);
    addResult(L"Break", size, L"3.25");
    addResult(L"Modulus", size, L"2");
    const KvRunPtr run = addRunWithResults();
    selectRun(run, 0);

    FormTestResultsView view(10, 10, 300, 400, 0);
    const auto dc = NewRecorder();
    view.paintContent(dc);
    const std::vector<FormTestResultsView::Row> rows = view.layoutRows();
    ASSERT_EQ(rows.size(), 4u) << "the hidden row takes no place";
    const int height = FormTestResultsView::rowMetrics(size, 0.7).largeFont;
    for (const FormTestResultsView::Row& row : rows) {
        EXPECT_EQ(row.height, height);
        if (row.separator)
            continue;
        // The label is drawn at the row's top: the tap below works on what is drawn.
        const DrawnText* label = dc->find(labelOf(row.index));
        ASSERT_TRUE(label) << Vantrel::Text::ToUtf8(labelOf(row.index));
        EXPECT_EQ(label->top, row.top);
    }

    const std::size_t mark = postMark();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The first, middle and last drawn pixel of the row.
        tap(view, 100, rows[i].top);
        tap(view, 100, rows[i].top + rows[i].height / 2);
        tap(view, 100, rows[i].top + rows[i].height - 1);
    }
    const std::vector<PostedMessage> posted = postedMessagesSince(mark);
    std::vector<std::wstring> opened;
    for (const PostedMessage& message : posted) {
        EXPECT_EQ(message.id, L"SwitchToCoefficientDefinitionView");
        opened.push_back(message.texts[2]);
    }
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"Peak", L"Peak", L"Peak", L"Break", L"Break", L"Break",
                                                 L"Modulus", L"Modulus", L"Modulus"}));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front().texts[0], L"Peak");
    EXPECT_EQ(posted.front().texts[1], L"CoefPeakLoad");

    const std::size_t below = postMark();
    tap(view, 100, rows.back().top + rows.back().height + 1);
    tap(view, 479, rows[0].top + 2);
    EXPECT_TRUE(postedMessagesSince(below).empty()) << "below the last row and right of the hit band";
}

INSTANTIATE_TEST_SUITE_P(DisplaySizes, ResultsViewSizeTest, testing::Values(24, 32, 64));

TEST_F(ResultsFixture, TheLiveViewShowsTheNewestRunBelowItsHeaderWithToleranceColours) {
    setIni(L"Tolerances", L"WarningPercent", L"20");
    makeTest();
    addResult(L"Peak", 64, L"0");
    addResult(L"Break", 64, L"0");
    addResult(L"Modulus", 64, L"0");
    addRunWithResults({L"50", L"1"});
    // The newest run is shown, whatever the run list holds.
    const KvRunPtr newest = addRunWithResults({L"50", L"1", L"9.5"});
    setTolerances(newest, L"Peak", L"0", L"100");   // mid-band: black
    setTolerances(newest, L"Break", L"2", L"10");   // below: fails
    setTolerances(newest, L"Modulus", L"0", L"10"); // in the upper 20 % band: warns
    gKvTestPtr->setRunning(true);
    m_views.m_selected = KvRunPtr();

    FormTestResultsView view(0, 0, 300, 400, 0);
    const auto dc = NewRecorder();
    view.paintContent(dc);
    const DrawnText* header = dc->find(L"phrase:LastRunResults");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->colour, Rgb(192, 192, 192));
    const DrawnText* peak = dc->find(L"Peak");
    ASSERT_TRUE(peak);
    EXPECT_EQ(peak->top, 30) << "below the live header";
    EXPECT_EQ(peak->colour, Rgb(192, 192, 192)) << "the base colour of the live view";
    EXPECT_EQ(dc->find(L"Break")->colour, Rgb(255, 0, 0)) << "a failing row is red even in the grey view";
    EXPECT_EQ(dc->find(L"Modulus")->colour, Rgb(255, 126, 0));
    EXPECT_TRUE(dc->findContaining(L"9.5")) << "the newest run's value";
}

// Text a sixth of its font size wide a character, and each right-aligned value with the font it was drawn in.
class MeasuringResultsDC : public RecordingResultsDC {
public:
    int textWidth(Style style, const std::wstring&, int count) override {
        return count * style->fontSize() / 6;
    }
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text, Style style) override {
        RecordingResultsDC::drawTextRight(left, top, right, bottom, colour, text, style);
        m_right.emplace_back(static_cast<int>(text.size()), style->fontSize());
    }
    // Characters and font size.
    std::vector<std::pair<int, int>> m_right;
};

// A value is drawn right of its label (which the recorder makes 100 wide), never over it; one too wide
// for that room takes a smaller font, down to the label's small one.
TEST_F(ResultsFixture, AValueStaysRightOfItsLabelAndShrinksToItsRoom) {
    makeTest();
    addResult(L"Short", 64, L"1");
    addResult(L"Long", 64, L"1");
    addResult(L"Longest", 64, L"1");
    const KvRunPtr run = addRunWithResults({L"1", L"12.5", L"1234567890123.4"});
    selectRun(run, 0);
    FormTestResultsView view(0, 0, 300, 400, 0);
    const SmartCountedPtr<MeasuringResultsDC> dc(new MeasuringResultsDC);
    view.paintContent(dc);
    ASSERT_EQ(dc->m_right.size(), 3u);
    for (const wchar_t* value : {L"1", L"12.5", L"12"}) {
        const DrawnText* drawn = dc->findContaining(value);
        ASSERT_TRUE(drawn) << Vantrel::Text::ToUtf8(value);
        EXPECT_EQ(drawn->left, 120) << Vantrel::Text::ToUtf8(value);
        EXPECT_EQ(drawn->right, 290) << Vantrel::Text::ToUtf8(value);
    }
    // 170 pixels of room; the value's font is 44 at this width. A value keeps 44 when it fits, else takes the
    // largest size that fits, below the label's small one (28) too: every digit and the unit show.
    const auto width = [](const std::pair<int, int>& drawn) { return drawn.first * drawn.second / 6; };
    const auto widthAt = [](const std::pair<int, int>& drawn, int size) { return drawn.first * size / 6; };
    constexpr int kRoom = 170;
    EXPECT_EQ(dc->m_right[0].second, 44);
    EXPECT_LE(width(dc->m_right[0]), kRoom);
    const std::pair<int, int> longest = dc->m_right[2];
    EXPECT_LT(longest.second, 44);
    EXPECT_LE(width(longest), kRoom);
    EXPECT_GT(widthAt(longest, longest.second + 1), kRoom);
}

// Each value with its unit, of a load (drawn beside its sign's picture) or of another kind, shows whole in
// the room right of its label however narrow the panel: its font shrinks until the text fits.
TEST_F(ResultsFixture, EveryValueAndItsUnitFitTheRoomRightOfTheLabel) {
    class SignMeasuringDC : public MeasuringResultsDC {
    public:
        void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                            const std::wstring& text, Style style, int kind, bool atLeft) override {
            MeasuringResultsDC::drawSignedText(left, top, right, bottom, colour, text, style, kind, atLeft);
            // The sign's picture is about a font size wide.
            m_signed.push_back(right - left - (static_cast<int>(text.size()) * style->fontSize() / 6 +
                                               style->fontSize()));
        }
        std::vector<int> m_signed; // room left over, never below 0
    };
    const struct {
        int kind;
        const wchar_t* value;
        const wchar_t* digits; // shown whatever the display format's decimals
        int panelWidth;
    } cases[] = {{1, L"150.25", L"150", 300},
                 {1, L"-1234567.125", L"1234567", 240},
                 {2, L"1234567890123.4", L"1234567890123", 240},
                 {2, L"0.5", L"0", 200}};
    for (const auto& c : cases) {
        makeTest();
        KvCoefficientPtr result = MakeResult(L"Peak", 64, L"1", true, c.kind);
        results().push_back(result);
        const KvRunPtr run(new KvRun);
        run->coefficients().push_back(MakeResult(L"Peak", 64, c.value, true, c.kind));
        gKvTestPtr->runs().push_back(run);
        selectRun(run, 0);
        FormTestResultsView view(0, 0, c.panelWidth, 400, 0);
        const SmartCountedPtr<SignMeasuringDC> dc(new SignMeasuringDC);
        view.paintContent(dc);
        const std::string name = Vantrel::Text::ToUtf8(c.value);
        const DrawnText* drawn = dc->findContaining(c.digits);
        ASSERT_TRUE(drawn) << name << ": every digit is drawn";
        EXPECT_GE(drawn->left, 120) << name << ": right of the label";
        if (c.kind == 1) {
            ASSERT_EQ(dc->m_signed.size(), 1u) << name;
            EXPECT_GE(dc->m_signed[0], 0) << name << ": the load and its sign fit";
        } else {
            ASSERT_EQ(dc->m_right.size(), 1u) << name;
            EXPECT_LE(dc->m_right[0].first * dc->m_right[0].second / 6, drawn->right - drawn->left) << name;
        }
    }
}

// Text about as wide as the screen's face draws it (half its font size a character); the label as wide as
// measured, and each label and value with its box and fonts.
class FaceWidthResultsDC : public RecordingResultsDC {
public:
    struct Drawn {
        std::wstring text;
        int left = 0;
        int right = 0;
        int size = 0;      // the value's font, the label's rest
        int firstSize = 0; // the label's first letter
    };
    int textWidth(Style style, const std::wstring&, int count) override {
        return count * style->fontSize() / 2;
    }
    int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                          const std::wstring& text, Style first, Style rest) override {
        RecordingResultsDC::drawTextTwoStyles(left, top, right, bottom, colour, text, first, rest);
        const int width = text.empty() ? 0
                                       : textWidth(first, text, 1) +
                                             textWidth(rest, text, static_cast<int>(text.size()) - 1);
        m_labels.push_back({text, left, left + width, rest->fontSize(), first->fontSize()});
        return width;
    }
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text, Style style) override {
        RecordingResultsDC::drawTextRight(left, top, right, bottom, colour, text, style);
        m_values.push_back({text, left, right, style->fontSize(), 0});
    }
    void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style style, int kind, bool atLeft) override {
        RecordingResultsDC::drawSignedText(left, top, right, bottom, colour, text, style, kind, atLeft);
        m_values.push_back({text, left, right, style->fontSize(), 0});
        m_signedValues.push_back(text);
    }
    std::vector<Drawn> m_labels;
    std::vector<Drawn> m_values;
    std::vector<std::wstring> m_signedValues;
};

// A long label ("Distance at Peak") leaves its value so little room that the value used to shrink past
// reading: the value keeps a legible size and shows whole with its unit, right of its label, and the label
// gives up the room, smaller (its first letter still the larger) or at last cut with an ellipsis.
TEST_F(ResultsFixture, ALongLabelGivesItsRoomToALegibleWholeValue) {
    constexpr int kLegibleValueFont = 20;
    constexpr int kSmallestLabelFont = 14;
    const struct {
        const wchar_t* label;
        int kind;
        const wchar_t* value;
        int panelWidth;
        bool labelWhole;
    } cases[] = {{L"Distance at Peak", 2, L"3.575", 266, true},
                 {L"Break Distance", 2, L"5.005", 266, true},
                 {L"Peak Load", 1, L"150.25", 266, true},
                 {L"Distance at Peak", 2, L"1234.575", 240, false},
                 {L"Distance at Break", 1, L"-1234567.125", 240, false},
                 {L"Slope", 2, L"12.29", 266, true}};
    TestPhrases phrases;
    phrases.addEnglish(L"Distmm", L"mm");
    phrases.addEnglish(L"LoadN", L"N");
    phrases.texts().setCurrentLanguage(L"en");
    for (const auto& c : cases) {
        makeTest();
        results().push_back(MakeResult(c.label, 64, L"1", true, c.kind));
        const KvRunPtr run(new KvRun);
        run->coefficients().push_back(MakeResult(c.label, 64, c.value, true, c.kind));
        gKvTestPtr->runs().push_back(run);
        selectRun(run, 0);
        FormTestResultsView view(0, 0, c.panelWidth, 400, 0);
        const SmartCountedPtr<FaceWidthResultsDC> dc(new FaceWidthResultsDC);
        view.paintContent(dc);
        const std::string name = Vantrel::Text::ToUtf8(c.label) + " " + Vantrel::Text::ToUtf8(c.value);
        ASSERT_EQ(dc->m_labels.size(), 1u) << name;
        ASSERT_EQ(dc->m_values.size(), 1u) << name;
        const FaceWidthResultsDC::Drawn& label = dc->m_labels[0];
        const FaceWidthResultsDC::Drawn& value = dc->m_values[0];
        EXPECT_EQ(value.size >= kLegibleValueFont, true) << name << ": the value's font is " << value.size;
        const int sign = c.kind == 1 ? value.size + 2 : 0;
        const int valueWidth = static_cast<int>(value.text.size()) * value.size / 2 + sign;
        EXPECT_LE(valueWidth, value.right - value.left) << name << ": the value and its unit fit whole";
        EXPECT_LE(value.right, c.panelWidth) << name;
        EXPECT_GT(value.left, label.right) << name << ": right of the label";
        EXPECT_NE(value.text.find(L' '), std::wstring::npos) << name << ": with its unit";
        EXPECT_EQ(dc->m_signedValues.size(), c.kind == 1 ? 1u : 0u) << name << ": a load beside its sign";
        if (c.labelWhole) {
            EXPECT_EQ(label.text, c.label) << name;
            EXPECT_GE(label.size, kSmallestLabelFont) << name;
        } else {
            EXPECT_TRUE(label.text.ends_with(L"\u2026")) << name << ": " << Vantrel::Text::ToUtf8(label.text);
            EXPECT_EQ(label.size, kSmallestLabelFont) << name;
        }
        EXPECT_GT(label.firstSize, label.size) << name << ": the first letter the larger";
    }
}

TEST_F(ResultsFixture, AnErroredRunIsStampedAndCrossed) {
    makeTest();
    addResult(L"Peak", 64, L"1");
    const KvRunPtr run = addRunWithResults();
    run->setError(true, L"", L"Operator", L"stopped", __FILE__, __LINE__);
    selectRun(run, 0);
    FormTestResultsView view(0, 0, 300, 400, 0);
    const auto dc = NewRecorder();
    view.paintContent(dc);
    const DrawnText* by = dc->find(L"Operator");
    ASSERT_TRUE(by);
    EXPECT_EQ(by->top, 400 - 24) << "without an errorOn text the lowest band";
    EXPECT_EQ(by->colour, Rgb(255, 0, 0));
    EXPECT_EQ(dc->m_lines, 2 + 0) << "the two crossing lines";
}

TEST_F(ResultsFixture, ABuiltInColumnIdMatchesItsTranslatedLabel) {
    makeTest();
    addResult(L"CoefRunNo", 64, L"0");
    const KvRunPtr run(new KvRun);
    run->coefficients().push_back(MakeResult(KvRun::matchedName(L"CoefRunNo"), 64, L"7"));
    gKvTestPtr->runs().push_back(run);
    selectRun(run, 0);
    FormTestResultsView view(0, 0, 300, 400, 0);
    const auto dc = NewRecorder();
    view.paintContent(dc);
    EXPECT_TRUE(dc->findContaining(L"7")) << "the run's coefficient of the translated name";
}

TEST_F(ResultsFixture, NothingWithoutATestAndNoRunsYetWithoutRuns) {
    FormTestResultsView view(0, 0, 300, 400, 0);
    const auto none = NewRecorder();
    view.paintContent(none);
    EXPECT_TRUE(none->m_texts.empty());
    EXPECT_FALSE(view.acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 5, 5)));

    makeTest();
    addResult(L"Peak", 64, L"1");
    const auto empty = NewRecorder();
    view.paintContent(empty);
    ASSERT_EQ(empty->m_texts.size(), 1u);
    EXPECT_EQ(empty->m_texts.front().text, L"phrase:NoRunsYet");
    EXPECT_FALSE(view.acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 5, 5)));
}

TEST_F(ResultsFixture, AUserWithoutTheEditRightOpensNothing) {
    makeTest();
    addResult(L"Peak", 64, L"1");
    selectRun(addRunWithResults(), 0);
    m_users->currentUser()->setFieldText(ZendalDataGuid(L"TestAuthoring"), kAccessNone);
    FormTestResultsView view(0, 0, 300, 400, 0);
    const std::size_t mark = postMark();
    tap(view, 100, 20);
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"PermanentError"}) << "the refusal only";
}

TEST_F(ResultsFixture, ALongPressPicksARowAndDraggingItReordersTheDataStep) {
    makeTest();
    for (const wchar_t* label : {L"A", L"B", L"C", L"D"})
        addResult(label, 64, L"1");
    selectRun(addRunWithResults(), 0);
    FormTestResultsView view(0, 0, 600, 400, 0);
    const std::vector<FormTestResultsView::Row> rows = view.layoutRows();
    ASSERT_EQ(rows.size(), 4u);
    int closeFlag = 0;
    ASSERT_TRUE(
        view.acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 50, rows[0].top + 5)));
    view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 50, rows[0].top + 5), &closeFlag);
    m_clock->m_now += 999;
    view.animate();
    EXPECT_EQ(view.pickedRow(), -1) << "not yet a long press";
    m_clock->m_now += 1;
    view.animate();
    EXPECT_EQ(view.pickedRow(), 0);

    // Two rows at once swap just those two; then one by one the picked row travels down.
    view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 50, rows[2].top + 5), &closeFlag);
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"C", L"B", L"A", L"D"}));
    view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 50, rows[3].top + 5), &closeFlag);
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"C", L"B", L"D", L"A"}));
    EXPECT_EQ(view.pickedRow(), 3);

    const std::size_t mark = postMark();
    view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 50, rows[3].top + 5), &closeFlag);
    EXPECT_EQ(view.pickedRow(), -1);
    EXPECT_TRUE(postedSince(mark).empty()) << "putting a row down opens no editor";
}

TEST_F(ResultsFixture, ResetScrollOfsZeroesTheOffsetsAndLetsOthersSeeIt) {
    FormTestResultsView view(0, 0, 300, 400, 0);
    view.setScroll(4, -20);
    EXPECT_EQ(view.handleEvent(ZendalDataGuid(L"ResetScrollOfs"), 300, {}, {}, {}, {}, {}), 6200);
    EXPECT_EQ(view.scrollX(), 0);
    EXPECT_EQ(view.scrollY(), 0);
}

} // namespace
