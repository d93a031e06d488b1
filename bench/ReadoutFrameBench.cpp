// One turn of q6plus's main loop on the standard desktop while the stand's samples arrive (50 a frame, 1 kHz
// over a 0.05 s frame, queued as the stage's pipe thread queues them), with the real product started in
// this process on the off-screen video driver: the frame's stand poll takes them in and the readout
// panel draws the newest sample's load and distance.
//
// Two frames are timed in turn: one whose samples move the load and the distance ("frame_ns"), and the
// same frame whose samples repeat the last one, so the readout shows nothing new ("unchanged_frame_ns");
// "ratio" is the first over the second. Peer in the same run: a bare loop that fills a picture of the
// window's size and copies it onto the same window ("fill_copy_ns"), and the readout drawn by a bare call
// onto a picture of its size ("readout_paint_ns"; the frame over it is "readout_paint_ratio").
// Checked: every frame painted, those with new values presented and the others not, and a paint of the screen
// after the last frame shows the newest sample's load and distance in their display formats on the readout's
// rows.
#include "BenchProgram.h"
#include "J4VerticalMeasureWindow.h"
#include "ZendalDisplayFormatManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSamplesPerFrame = 50;

// Sample `index` of a slow pull: the load rising by 0.01 N and the distance by 0.001 mm a sample.
StreamMessagePtr MovingSample(std::size_t index) {
    StreamMessagePtr sample = StagePullSample(0, kBenchStageInput);
    sample->m_ts = static_cast<std::int32_t>(index);
    sample->m_l = 100.0f + 0.01f * static_cast<float>(index);
    sample->m_wl = sample->m_l;
    sample->m_d = 10.0f + 0.001f * static_cast<float>(index);
    sample->m_fd = sample->m_d;
    return sample;
}

void QueueSamples(std::size_t from, std::size_t count) {
    SampleQueue& queue = SampleQueue::pipeQueue();
    for (std::size_t i = 0; i < count; ++i)
        queue.append(MovingSample(from + i));
    MakeRedrawDue();
}

void BM_ReadoutFrame(benchmark::State& state) {
    BenchProgram* const program = StartOnStandardDesktop(state);
    if (!program)
        return;
    NimbralOSXPMain& os = program->osMain();
    J4VerticalMeasureWindow* const readout = FindShownOnScreen<J4VerticalMeasureWindow>();
    if (!readout)
        return program->fail(state, "the readout did not show");
    std::size_t next = 0;
    for (int turn = 0; turn < 5; ++turn) {
        QueueSamples(next, kSamplesPerFrame);
        next += kSamplesPerFrame;
        program->turn();
    }

    // The samples a turn takes in are drawn by the next turn's paint: each timed turn follows an untimed
    // one of its kind, so it draws what a turn of that kind took in.
    PaintedFrames moving(*program);
    PaintedFrames same(*program);
    FillCopyPeer peer(os);
    PlainPicture plain(readout->width(), readout->height());
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            QueueSamples(next, kSamplesPerFrame);
            next += kSamplesPerFrame;
            if (turn == 0)
                program->turn();
            else
                moving.timedTurn();
        }
        // As many samples, each the newest again.
        for (int turn = 0; turn < 2; ++turn) {
            for (std::size_t i = 0; i < kSamplesPerFrame; ++i)
                QueueSamples(next - 1, 1);
            if (turn == 0)
                program->turn();
            else
                same.timedTurn();
        }
        peer.timedCopy();
        plain.timedDraw([readout](NimbralOSDeviceContext& dc) { readout->drawReadout(dc); });
        ++frames;
    }

    const StreamMessagePtr newest = MovingSample(next - 1);
    const ZendalDisplayFormatManager& formats = ZendalDisplayFormatManager::instance();
    const std::vector<std::wstring> texts = ShownTexts::ofScreen(os);
    const bool loadShown = HasText(texts, formats.formatLoad(newest->m_l, {}, -1, false));
    const bool distanceShown = HasText(texts, formats.formatDistance(newest->m_d, {}, -1, false));
    // Every frame painted; those with new values copied them onto the window, the others nothing.
    const bool ok = loadShown && distanceShown && moving.painted() == frames &&
                    moving.presented() == frames && same.painted() == frames && same.presented() == 0 &&
                    peer.allCopied() && program->failedTurns() == 0;
    if (!ok)
        state.SkipWithError("the readout did not show the newest sample's load and distance");

    moving.report(state, "frame");
    same.report(state, "unchanged_frame");
    state.counters["fill_copy_ns"] = peer.meanNs();
    state.counters["ratio"] = moving.meanNs() / same.meanNs();
    state.counters["fill_copy_ratio"] = moving.meanNs() / peer.meanNs();
    state.counters["readout_paint_ns"] = plain.meanNs();
    state.counters["readout_paint_ratio"] = moving.meanNs() / plain.meanNs();
    // The check, in figures.
    state.counters["load_shown"] = loadShown ? 1 : 0;
    state.counters["distance_shown"] = distanceShown ? 1 : 0;
    program->finish(state);
}

} // namespace

BENCHMARK(BM_ReadoutFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
