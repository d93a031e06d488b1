/*
 * Builds the data a results view reads and captures what the view does with it. The fixture puts
 * one data step into the global current test, its helpers append results to that step, and runs
 * are then copied from those results, so the order is makeTest, results, runs, selection. Painting
 * goes into a recorder whose lists are searched by text, and taps are checked through the
 * product's messages posted after a mark.
 */
#pragma once

// A current test with a data step of result coefficients and runs that copy them, a run list whose
// selection the test sets, a clock the test moves, and a device context that records what is drawn.

#include "WindowsTestSupport.h"

#include "AccessRights.h"
#include "FormTestResultsView.h"
#include "IniSettings.h"
#include "KvRun.h"
#include "KvTest.h"
#include "MakeTestStep.h"
#include "NimbralOSDeviceContext.h"
#include "RunViewsAccess.h"
#include "ToleranceSettings.h"
#include "ZendalDataNumber4.h"
#include "ZendalLayoutEvent.h"
#include "ZendiTextConversion.h"

#include <string>
#include <vector>

inline NimbralOSColor Rgb(int red, int green, int blue) {
    return NimbralOSColor{red, green, blue, 0, false};
}

// Compares four members although Rgb passes five values, so two colours that differ only in the
// one left out count as equal.
inline bool operator==(const NimbralOSColor& a, const NimbralOSColor& b) {
    return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_none == b.m_none;
}

// For a line, left and top hold its first point and right and bottom its second, unsorted, so
// right may be less than left.
struct DrawnText {
    std::wstring text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    NimbralOSColor colour;
};

// Keeps the texts drawn (phrases as "phrase:<key>") with their boxes and colours, and counts the lines
// and filled rectangles.
class RecordingResultsDC : public NimbralOSDeviceContext {
public:
    int drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                          const std::wstring& text, Style, Style) override {
        keep(text, left, top, right, bottom, colour);
        // A fixed label width, whatever the text and fonts, so positions derived from it do not
        // depend on font measuring. A subclass that measures text overrides this.
        return 100;
    }
    void drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                        const std::wstring& text, Style, int, bool) override {
        keep(text, left, top, right, bottom, colour);
    }
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                       const std::wstring& text, Style) override {
        keep(text, left, top, right, bottom, colour);
    }
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style) override {
        keep(text, left, top, right, bottom, colour);
    }
    void drawTextWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style, bool) override {
        keep(text, left, top, right, bottom, colour);
    }
    void drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                    const ZendalDataGuid& key, Style) override {
        // The key is recorded instead of a translation, so a lookup such as "phrase:NoRunsYet"
        // works in any language.
        keep(L"phrase:" + key.text(), left, top, right, bottom, colour);
    }
    void drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                           const ZendalDataGuid& key, Style) override {
        keep(L"phrase:" + key.text(), left, top, right, bottom, colour);
    }
    void drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                           const ZendalDataGuid& key, Style, bool) override {
        keep(L"phrase:" + key.text(), left, top, right, bottom, colour);
    }
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        ++m_lines;
        m_lineBoxes.push_back({L"line", x1, y1, x2, y2, colour});
    }
    void drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        // Frames stay out of m_lines, so a count of lines is not changed by a frame.
        m_frames.push_back({L"frame", left, top, right, bottom, colour});
    }
    void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        m_fills.push_back({L"fill", left, top, right, bottom, colour});
    }
    void fillRoundRectSmooth(int left, int top, int right, int bottom, int, NimbralOSColor colour) override {
        // Shares m_fills with the plain rectangles; the text "round" or "fill" tells them apart.
        m_fills.push_back({L"round", left, top, right, bottom, colour});
    }

    // Matches the whole text and returns the earliest one drawn, or null. The pointer goes into
    // m_texts, so drawing more on the same recorder can invalidate it.
    const DrawnText* find(const std::wstring& text) const {
        for (const DrawnText& drawn : m_texts)
            if (drawn.text == text)
                return &drawn;
        return nullptr;
    }
    // Phrases are skipped because a key could happen to contain the part looked for, which would
    // pass for a drawn value.
    const DrawnText* findContaining(const std::wstring& part) const {
        for (const DrawnText& drawn : m_texts)
            if (drawn.text.find(part) != std::wstring::npos && drawn.text.rfind(L"phrase:", 0) != 0)
                return &drawn;
        return nullptr;
    }

    // Nothing empties these lists, so a second paint on the same recorder adds to the first; take
    // a new recorder for each paint to be checked on its own.
    std::vector<DrawnText> m_texts;
    std::vector<DrawnText> m_lineBoxes;
    std::vector<DrawnText> m_frames;
    std::vector<DrawnText> m_fills;
    int m_lines = 0;

private:
    void keep(const std::wstring& text, int left, int top, int right, int bottom, NimbralOSColor colour) {
        m_texts.push_back({text, left, top, right, bottom, colour});
    }
};

// Run views whose selected run the test sets.
class SelectedRunViews : public RunViewsAccess {
public:
    KvRunPtr selectedRun() const override { return m_selected; }
    // Clearing m_selected is enough to report no selection: a stale m_index is then hidden behind
    // -1.
    std::int32_t selectedRunIndex() const override { return m_selected ? m_index : -1; }
    KvRunPtr m_selected;
    std::int32_t m_index = -1;
};

inline SmartCountedPtr<RecordingResultsDC> NewRecorder() {
    return SmartCountedPtr<RecordingResultsDC>(new RecordingResultsDC);
}

// A result of a data step: shown in the results, a distance value (kind 2) with its text.
inline KvCoefficientPtr MakeResult(const std::wstring& label, int size, const std::wstring& value,
                                   bool shown = true, int kind = 2) {
    // No coefficient id is set here. addResult and addSeparator give one to the step's results,
    // while the copies in runs go without.
    const KvCoefficientPtr coefficient(new KvCoefficient);
    coefficient->setLabel(label);
    coefficient->setDisplaySize(size);
    coefficient->setDisplayModes(shown ? L"Yes" : L"No", L"No", L"No", L"No");
    coefficient->setValueHolder(
        MakeCounted<CoefficientField>(L"CoefValue", value, 1, ZendalDataNumber4(20), kind, 0));
    return coefficient;
}

struct PostedMessage {
    std::wstring id;
    std::vector<std::wstring> texts;
};

class ResultsFixture : public WindowsFixture {
protected:
    // The base fixture is set up first, since the login builds on it. A test that needs fewer
    // rights lowers them afterwards.
    void SetUp() override {
        WindowsFixture::SetUp();
        ForgetToleranceSettings();
        logIn(L"UserAdministrator");
    }
    void TearDown() override {
        ForgetToleranceSettings();
        WindowsFixture::TearDown();
    }

    void setIni(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
        WriteIniString(IniFileName, section, key, value);
        // Must follow the write: settings already read would otherwise hide the new value.
        ForgetToleranceSettings();
    }
    // Replaces the whole current test, so a loop can call it for each case and start again without
    // results or runs.
    void makeTest() {
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps() = {MakeTestStep(L"KvDataStep", 1, {})};
    }
    // The step's own list, not a copy, so changes show in the view. Both pointers are dereferenced
    // unchecked, hence makeTest must come first.
    std::vector<KvCoefficientPtr>& results() { return *gKvTestPtr->findDataStep()->dataCoefficients(); }
    void addResult(const std::wstring& label, int size, const std::wstring& value, bool shown = true) {
        KvCoefficientPtr result = MakeResult(label, size, value, shown);
        // The id is derived from the label: "Peak" becomes "CoefPeakLoad".
        result->setCoefficientId(ZendalDataGuid(L"Coef" + label + L"Load"));
        results().push_back(result);
    }
    void addSeparator(int size) {
        KvCoefficientPtr separator = MakeResult(L"Line", size, L"", true);
        separator->setCoefficientId(ZendalDataGuid(L"CoefSeparator"));
        results().push_back(separator);
    }
    // A run holding a copy of each result with the same label; `values` replaces the values in order.
    KvRunPtr addRunWithResults(const std::vector<std::wstring>& values = {}) {
        const KvRunPtr run(new KvRun);
        std::size_t next = 0;
        for (const KvCoefficientPtr& result : results()) {
            // Values go by position, and separators and hidden results use one up too. With three
            // results of "0", the values {"50", "1"} give 50, 1 and 0.
            const std::wstring value =
                next < values.size() ? values[next] : result->valueHolder()->toWideString();
            ++next;
            // The copy takes the defaults of MakeResult, shown and kind 2, even when the result is
            // hidden or of another kind. A test of another kind builds its run by hand.
            run->coefficients().push_back(MakeResult(result->label(), result->getDisplaySize(), value));
        }
        gKvTestPtr->runs().push_back(run);
        return run;
    }
    // Does not add the run to the test or check that the index is its place there.
    void selectRun(const KvRunPtr& run, std::int32_t index) {
        m_views.m_selected = run;
        m_views.m_index = index;
    }
    void setTolerances(const KvRunPtr& run, const std::wstring& label, const wchar_t* low,
                       const wchar_t* high) {
        // The limits go on this run's coefficient, so other runs and the data step keep theirs.
        // The run must already hold the label, as the pointer is used unchecked.
        const KvCoefficientPtr coefficient = run->findCoefficientByName(label);
        coefficient->addTolerance(
            MakeCounted<CoefficientField>(L"CoefTolLow", low, 1, ZendalDataNumber4(20), 2, 0));
        coefficient->addTolerance(
            MakeCounted<CoefficientField>(L"CoefTolHigh", high, 1, ZendalDataNumber4(20), 2, 0));
    }
    // The index counts hidden results and separators: after Peak, a separator and a hidden result,
    // 3 is the next label.
    std::wstring labelOf(std::int32_t index) { return results()[static_cast<std::size_t>(index)]->label(); }
    std::vector<std::wstring> labels() {
        std::vector<std::wstring> all;
        for (const KvCoefficientPtr& result : results())
            all.push_back(result->label());
        return all;
    }
    // Press and release at one point with no move between. A press the view does not accept ends
    // the tap, so the release is not sent either.
    void tap(ZendalLayoutWindow& view, int x, int y) {
        int closeFlag = 0;
        const ZendalLayoutEvent press(ZendalLayoutEvent::kLeftDown, x, y);
        if (!view.acceptsPointerEvent(press))
            return;
        view.handleInput(press, &closeFlag);
        view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y), &closeFlag);
    }
    // Take the mark before the action; a mark equal to the message count gives an empty list. The
    // first five texts of each message are copied.
    std::vector<PostedMessage> postedMessagesSince(std::size_t mark) const {
        std::vector<PostedMessage> posted;
        const auto& messages = m_product.messages();
        for (std::size_t i = mark; i < messages.size(); ++i) {
            PostedMessage message{messages[i]->id().text(), {}};
            for (std::size_t t = 0; t < 5; ++t)
                message.texts.push_back(messages[i]->text(t));
            posted.push_back(message);
        }
        return posted;
    }

    // Declaration order matters: m_useViews takes the address of m_views and m_useClock takes
    // m_clock, so each must be built before its user and destroyed after it.
    SelectedRunViews m_views;
    ZendalInstanceSeam<RunViewsAccess>::Scoped m_useViews{&m_views};
    SmartCountedPtr<ClockOSMain> m_clock{new ClockOSMain};
    OSMainAccess::Scoped m_useClock{m_clock};
};
