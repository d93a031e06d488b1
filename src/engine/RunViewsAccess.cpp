#include "RunViewsAccess.h"

#include "KvTest.h"
#include "ZendalInstanceSeam.h"

namespace {
RunViewsAccess* gInstalledViews = nullptr;
}

RunViewsAccess::~RunViewsAccess() = default;

void RunViewsAccess::deselectAllRows(KvTest& test) {
    for (const KvRunPtr& run : test.runs())
        run->clearSelection();
}

void RunViewsAccess::selectRow(KvTest& test, std::int32_t row) {
    const std::vector<KvRunPtr>& shown = test.shownRuns();
    if (row < 0 || row >= static_cast<std::int32_t>(shown.size()))
        return;
    deselectAllRows(test);
    shown[static_cast<std::size_t>(row)]->setSelected(1);
}

ZendalListView& RunViewsAccess::emptyListView() {
    static ZendalListView empty;
    return empty;
}

RunViewsAccess& RunViewsAccess::current() {
    if (RunViewsAccess* const fake = ZendalInstanceSeam<RunViewsAccess>::override())
        return *fake;
    if (gInstalledViews)
        return *gInstalledViews;
    static RunViewsAccess builtIn;
    return builtIn;
}

void RunViewsAccess::install(RunViewsAccess* views) {
    gInstalledViews = views;
}
