// One turn of q6plus's main loop while the display-formats page shows the notation in use, with the real
// product started in this process on the off-screen video driver: the stand idles (a sample a frame) and
// the redraw is due every frame, as it is after a 0.05 s frame; nothing on the page changes.
//
// Peer in the same run: a bare loop that fills a picture of the window's size and copies it onto the
// same window ("fill_copy_ns"); "ratio" is the frame ("frame_ns") over it.
// Checked: every frame painted, and a paint of the screen after the last frame shows each row's value of
// the notation: a number as its edit box holds it (the same number as the notation's field), a choice as
// its phrase.
#include "BenchProgram.h"
#include "FormDisplayFormatSettings.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutLabel.h"
#include "ZendiTextManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

FormDisplayFormatSettings* Page() {
    return FindShownOnScreen<FormDisplayFormatSettings>();
}

// The page's rows whose value the screen does not show: a number as its edit box holds it (the same
// number as the notation's field), a choice as its phrase.
struct RowsCheck {
    std::int64_t rows = 0;
    std::int64_t rowsMissing = 0;
};

RowsCheck CheckRows(NimbralOSXPMain& os) {
    RowsCheck check;
    FormDisplayFormatSettings* const page = Page();
    if (!page || !page->entryIndex)
        return check;
    const DisplayFormatManager::RecordPtr notation =
        DisplayFormatManager::instance().shownRecord(static_cast<std::int32_t>(page->entryIndex->toDouble()));
    if (!notation)
        return check;
    // The rows' controls, in row order: each row's label, then its edit box or choice button.
    std::vector<ZendalLayoutWindow*> controls;
    for (const auto& child : page->children())
        if (!dynamic_cast<ZendalLayoutLabel*>(child.get()) && !child->isMarkedForRemoval())
            controls.push_back(child.get());
    const std::vector<std::wstring> texts = ShownTexts::ofScreen(os);
    const std::vector<ZendalDataGuid>& keys = page->fields.keys();
    for (std::size_t row = 0; row < keys.size(); ++row) {
        ++check.rows;
        const std::wstring value = notation->fieldText(keys[row]);
        ZendalLayoutWindow* const control = row < controls.size() ? controls[row] : nullptr;
        bool shown = false;
        if (auto* const box = dynamic_cast<ZendalLayoutEditBox*>(control)) {
            const std::wstring text = box->editor() ? box->editor()->text() : std::wstring();
            shown = HasText(texts, text) &&
                    std::wcstod(text.c_str(), nullptr) == std::wcstod(value.c_str(), nullptr);
        } else if (control && control->id() == keys[row]) {
            shown = HasText(texts, ZendiTextManager::instance().phraseText(ZendalDataGuid(value)));
        }
        if (!shown)
            ++check.rowsMissing;
    }
    return check;
}

void BM_SettingsPageFrame(benchmark::State& state) {
    BenchProgram* const program = StartOnStandardDesktop(state, true);
    if (!program)
        return;
    NimbralOSXPMain& os = program->osMain();
    BenchPost(L"Setup");
    program->turnsUntil([] { return TarvishProduct::instance().messages().empty(); });
    BenchPost(L"DisplayFormatsSettings");
    if (!program->turnsUntil([] { return Page() && TarvishProduct::instance().messages().empty(); }))
        return program->fail(state, "the display formats page did not open");
    PutAwayPopups();
    WarmUpTurns(*program);

    PaintedFrames turns(*program);
    FillCopyPeer peer(os);
    for (auto _ : state) {
        turns.timedIdleTurn();
        peer.timedCopy();
    }

    const RowsCheck rows = CheckRows(os);
    const bool ok = rows.rows > 0 && rows.rowsMissing == 0 && turns.painted() == turns.turns() &&
                    peer.allCopied() && program->failedTurns() == 0;
    if (!ok)
        state.SkipWithError("the display formats page did not show the notation's values");

    turns.report(state, "frame");
    state.counters["fill_copy_ns"] = peer.meanNs();
    state.counters["ratio"] = turns.meanNs() / peer.meanNs();
    // The check, in figures.
    state.counters["rows"] = static_cast<double>(rows.rows);
    state.counters["rows_missing"] = static_cast<double>(rows.rowsMissing);
    program->finish(state);
}

} // namespace

BENCHMARK(BM_SettingsPageFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
