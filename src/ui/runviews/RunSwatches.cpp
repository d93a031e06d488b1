/*
 * Paints the applied graph colours of runs as small discs with a black rim, stacking those of a
 * collapsed batch beneath its summary run's by walking the test's run list from that run onward.
 */
#include "RunSwatches.h"

#include "KvTest.h"
#include "NimbralOSDeviceContext.h"

#include <algorithm>

namespace {

void DrawSwatch(const SmartCountedPtr<NimbralOSDeviceContext>& dc, KvRun& run, int x, int y, double scale) {
    constexpr NimbralOSColor kBlack{0, 0, 0, 0, false};
    const RunColour& graph = run.appliedColour();
    const NimbralOSColor fill{graph.red, graph.green, graph.blue, 0, false};
    const int radius = static_cast<int>(5 * scale);
    if (scale == 1.0) {
        // The rim follows the fill in both branches; the other way round the fill would cover its
        // inner half.
        dc->fillCircleSmooth(x, y, radius, fill);
        dc->drawCircleSmooth(x, y, radius, kBlack);
        return;
    }
    dc->fillEllipse(x - radius, y - radius, x + radius, y + radius, fill);
    dc->drawEllipse(x - radius, y - radius, x + radius, y + radius, kBlack);
}

} // namespace

void DrawRunSwatches(const SmartCountedPtr<NimbralOSDeviceContext>& dc, const KvTest& test, KvRun& run, int x,
                     int y, double scale) {
    DrawSwatch(dc, run, x, y, scale);
    if (run.collapsed() != 1)
        return;
    const std::wstring batch = run.getMaterialBatchName();
    const std::vector<KvRunPtr>& runs = test.runs();
    auto member =
        std::find_if(runs.begin(), runs.end(), [&run](const KvRunPtr& each) { return each.get() == &run; });
    if (member == runs.end())
        return;
    const int step = static_cast<int>(5 * scale);
    // The walk ends at the first run of another batch, so neighbours in the list decide, not the
    // whole batch. At scale 2 the centres lie at y, y + 10, y + 20.
    for (++member; member != runs.end() && (*member)->getMaterialBatchName() == batch; ++member)
        DrawSwatch(dc, **member, x, y += step, scale);
}
