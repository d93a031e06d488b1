// One turn of q6plus's main loop while the test step editor shows a test of 14 steps (pre-test, sample,
// pulls, pushes and holds, a pause, a tell, the way home, the data step and the post-test), with the real
// product started in this process on the off-screen video driver: the stand idles (a sample a frame)
// and the redraw is due every frame, as it is after a 0.05 s frame.
//
// Two frames are timed in turn: one in which nothing changed ("frame_ns"), and one after an edit, the
// pull step's target load set to a new value as the step editor stores it ("edit_frame_ns"); their
// ratio is "edit_ratio". Peer in the same run: a bare loop that fills a picture of the window's size and
// copies it onto the same window ("fill_copy_ns"); "ratio" is the unchanged frame over it. A second peer
// draws the same cards in view by a plain loop onto a picture of the list's size ("cards_ns"); the
// unchanged frame over it is "cards_ratio".
// Checked: every frame painted, and a paint of the screen after the last edit draws each step's card
// in view (its name and its number) and the new target, and no longer the one before it.
#include "BenchProgram.h"
#include "KvFormTestSteps.h"
#include "ZendalLayoutListWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kTestName = L"BuilderPageFrame";
// The row of the step whose target the edits change.
constexpr std::size_t kEditedRow = 2;
constexpr const wchar_t* kEditedKey = L"CoefTargetLoad";

std::vector<KvTestStepPtr> Steps() {
    std::int32_t number = 0;
    const auto step = [&number](const wchar_t* type,
                                const std::vector<std::pair<const wchar_t*, const wchar_t*>>& settings = {}) {
        return MakeBenchStep(type, ++number, settings);
    };
    return {step(L"KvPreTestStep"),
            step(L"KvSampleStep"),
            step(L"KvPullToLoadStep", {{kEditedKey, L"50"}, {L"CoefSpeed", L"10"}}),
            step(L"KvHoldLoadStep"),
            step(L"KvPullToDistanceStep", {{L"CoefTargetDistance", L"25"}, {L"CoefSpeed", L"20"}}),
            step(L"KvPauseStep"),
            step(L"KvPushToDistanceStep", {{L"CoefTargetDistance", L"5"}, {L"CoefSpeed", L"20"}}),
            step(L"KvPullToLoadAtRateStep"),
            step(L"KvHoldDistanceStep"),
            step(L"KvPullToBreakStep"),
            step(L"KvTellStep"),
            step(L"KvPushToHomeStep"),
            step(L"KvDataStep"),
            step(L"KvPostTestStep")};
}

KvFormTestSteps* Editor() {
    return FindShownOnScreen<KvFormTestSteps>();
}

// What the screen shows of the steps: the cards in view without their name or number, and whether the
// edited target shows its new value and no longer the old one.
struct StepsCheck {
    std::int64_t cardsInView = 0;
    std::int64_t cardsMissing = 0;
    bool newTargetShown = false;
    bool oldTargetShown = false;
};

bool AnyTextHas(const std::vector<std::wstring>& texts, const std::wstring& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&part](const std::wstring& text) { return text.find(part) != std::wstring::npos; });
}

StepsCheck CheckSteps(NimbralOSXPMain& os, const KvTest& test, const KvCoefficient& target,
                      const std::wstring& oldValue) {
    StepsCheck check;
    KvFormTestSteps* const editor = Editor();
    if (!editor || !editor->stepList())
        return check;
    const std::vector<std::wstring> texts = ShownTexts::ofScreen(os);
    const ZendalLayoutListWindow& list = *editor->stepList();
    const int first = list.firstRow();
    const int last = std::min<int>(first + list.rowsPerPage(), static_cast<int>(test.steps().size()));
    for (int row = first; row < last; ++row) {
        const KvTestStep& step = *test.steps()[static_cast<std::size_t>(row)];
        ++check.cardsInView;
        if (!HasText(texts, step.fullName()) || !HasText(texts, std::to_wstring(step.stepNumber())))
            ++check.cardsMissing;
    }
    const std::wstring shown = target.label() + L" = " + target.valueDisplayText();
    check.newTargetShown = AnyTextHas(texts, shown);
    check.oldTargetShown = AnyTextHas(texts, target.label() + L" = " + oldValue);
    return check;
}

void BM_BuilderPageFrame(benchmark::State& state) {
    BenchProgram* const program = StartOnStandardDesktop(state, true);
    if (!program)
        return;
    NimbralOSXPMain& os = program->osMain();
    if (!OpenBenchTest(*program, kTestName, Steps(), L"OpenTest"))
        return program->fail(state, "the test did not open");
    if (!program->turnsUntil([] {
            return Editor() && Coordinator::instance().mode().text() == Coordinator::kModeTestsSteps &&
                   TarvishProduct::instance().messages().empty();
        }))
        return program->fail(state, "the step editor did not open");
    PutAwayPopups();
    const KvTestPtr test = gKvTestPtr;
    const KvCoefficientPtr target = test->steps()[kEditedRow]->findCoefficient(ZendalDataGuid(kEditedKey));
    if (!target)
        return program->fail(state, "the pull step has no target load");
    // The editor's first drawings are not a steady frame.
    WarmUpTurns(*program);

    PaintedFrames unchanged(*program);
    PaintedFrames edited(*program);
    FillCopyPeer peer(os);
    const ZendalLayoutListWindow& list = *Editor()->stepList();
    const int firstRow = list.firstRow();
    const int lastRow = std::min<int>(firstRow + list.rowsPerPage(), static_cast<int>(test->steps().size()));
    PlainPicture cards(list.width(), list.height());
    const auto drawCards = [&](NimbralOSDeviceContext& dc) {
        for (int row = firstRow; row < lastRow; ++row) {
            const int top = (row - firstRow) * KvTest::kStepRowHeight;
            test->drawCell(dc, row, KvTest::ScreenRect{0, top, list.width(), top + KvTest::kStepRowHeight});
        }
    };
    std::int64_t edits = 0;
    std::wstring oldValue;
    for (auto _ : state) {
        unchanged.timedIdleTurn();
        // The edit: a new target load each frame, as the step editor stores the typed value.
        oldValue = target->valueDisplayText();
        target->setValueText(std::to_wstring(50 + ++edits) + L".5");
        test->markChanged();
        edited.timedIdleTurn();
        peer.timedCopy();
        cards.timedDraw(drawCards);
    }

    const StepsCheck steps = CheckSteps(os, *test, *target, oldValue);
    const bool ok = steps.cardsInView >= 5 && steps.cardsMissing == 0 && steps.newTargetShown &&
                    !steps.oldTargetShown && unchanged.painted() == edits && edited.painted() == edits &&
                    edited.presented() == edits && peer.allCopied() && program->failedTurns() == 0 &&
                    Editor();
    if (!ok)
        state.SkipWithError("the step editor did not show every step in view and the edited target");

    unchanged.report(state, "frame");
    edited.report(state, "edit_frame");
    state.counters["fill_copy_ns"] = peer.meanNs();
    state.counters["ratio"] = unchanged.meanNs() / peer.meanNs();
    state.counters["edit_ratio"] = edited.meanNs() / unchanged.meanNs();
    state.counters["cards_ns"] = cards.meanNs();
    state.counters["cards_ratio"] = unchanged.meanNs() / cards.meanNs();
    // The check, in figures.
    state.counters["steps"] = static_cast<double>(test->steps().size());
    state.counters["cards_in_view"] = static_cast<double>(steps.cardsInView);
    state.counters["cards_missing"] = static_cast<double>(steps.cardsMissing);
    state.counters["new_target_shown"] = steps.newTargetShown ? 1 : 0;
    program->finish(state);
}

} // namespace

BENCHMARK(BM_BuilderPageFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
