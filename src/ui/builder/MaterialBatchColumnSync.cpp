/*
 * Keeps the sync as one replaceable function pointer, so its caller needs no knowledge of the run
 * views. The seam's probe reads the pointer, so installing null counts as not installed.
 */
#include "MaterialBatchColumnSync.h"

#include "ZendalSeamRegistry.h"

namespace {

MaterialBatchColumnSync g_sync = nullptr;

const ZendalSeamRegistry::Declaration kInstallSyncMaterialBatchColumnSeam("InstallSyncMaterialBatchColumn",
                                                                          [] { return g_sync != nullptr; });

} // namespace

void InstallSyncMaterialBatchColumn(MaterialBatchColumnSync sync, std::source_location where) {
    g_sync = sync;
    kInstallSyncMaterialBatchColumnSeam.recordInstall(where);
}

void SyncMaterialBatchColumn() {
    if (g_sync)
        g_sync();
}
