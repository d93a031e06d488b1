#include "LoadCellCatalogSource.h"

#include "ZendalInstanceSeam.h"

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

void LoadCellCatalogSource::install(const LoadCellCatalogSource* source) {
    gInstalled = source;
}
