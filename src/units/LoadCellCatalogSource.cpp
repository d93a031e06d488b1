/*
 * Decides which load-cell catalogue answers: a test override first, then the installed one, then a
 * shared base object whose rows are empty texts. Installing swaps one pointer and records the
 * caller's place with the seam registry.
 */
#include "LoadCellCatalogSource.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
const LoadCellCatalogSource* gInstalledLoadCellCatalogSource = nullptr;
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
    if (gInstalledLoadCellCatalogSource)
        return *gInstalledLoadCellCatalogSource;
    // Created at first need and never deleted, so references to it stay valid even during static
    // destruction.
    static const LoadCellCatalogSource* const empty = new LoadCellCatalogSource();
    return *empty;
}

namespace {

const ZendalSeamRegistry::Declaration kLoadCellCatalogSourceSeam("LoadCellCatalogSource", [] {
    return gInstalledLoadCellCatalogSource != nullptr;
});

} // namespace

void LoadCellCatalogSource::install(const LoadCellCatalogSource* source, std::source_location where) {
    // Just the pointer is kept, so the source must outlive its use; null brings back the empty
    // catalogue.
    gInstalledLoadCellCatalogSource = source;
    kLoadCellCatalogSourceSeam.recordInstall(where);
}
