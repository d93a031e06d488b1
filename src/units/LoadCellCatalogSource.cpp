#include "LoadCellCatalogSource.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
const LoadCellCatalogSource* gInstalled = nullptr;
}

LoadCellCatalogSource::~LoadCellCatalogSource() = default;

std::wstring LoadCellCatalogSource::key(int) const {
    return {};
}

std::wstring LoadCellCatalogSource::modelName(int) const {
    return {};
}

std::wstring LoadCellCatalogSource::capacityText(int, CapacityColumn) const {
    return {};
}

const LoadCellCatalogSource& LoadCellCatalogSource::current() {
    if (const LoadCellCatalogSource* fake = ZendalInstanceSeam<LoadCellCatalogSource>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static const LoadCellCatalogSource* const empty = new LoadCellCatalogSource();
    return *empty;
}

namespace {

const ZendalSeamRegistry::Declaration kSeam("LoadCellCatalogSource", [] { return gInstalled != nullptr; });

} // namespace

void LoadCellCatalogSource::install(const LoadCellCatalogSource* source, std::source_location where) {
    gInstalled = source;
    kSeam.recordInstall(where);
}
