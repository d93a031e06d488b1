/*
 * Chooses the source of the selected run's curve at each call of instance(), so a later install()
 * takes effect at once, though references fetched earlier still point to the previous source.
 */
#include "SelectedRunSeries.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
const SelectedRunSeries* gInstalledSelectedRunSeries = nullptr;
}

bool SelectedRunSeries::points(std::int32_t, std::vector<Vantrel::Geometry::Point2>&) const {
    return false;
}

const SelectedRunSeries& SelectedRunSeries::instance() {
    if (const SelectedRunSeries* fake = ZendalInstanceSeam<SelectedRunSeries>::override())
        return *fake;
    if (gInstalledSelectedRunSeries)
        return *gInstalledSelectedRunSeries;
    static const SelectedRunSeries none;
    return none;
}

namespace {

const ZendalSeamRegistry::Declaration kSelectedRunSeriesSeam("SelectedRunSeries", [] {
    // Asks the pointer itself, so installing null counts as not installed again.
    return gInstalledSelectedRunSeries != nullptr;
});

} // namespace

void SelectedRunSeries::install(const SelectedRunSeries* series, std::source_location where) {
    gInstalledSelectedRunSeries = series;
    kSelectedRunSeriesSeam.recordInstall(where);
}
