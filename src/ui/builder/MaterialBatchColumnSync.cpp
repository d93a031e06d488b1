#include "MaterialBatchColumnSync.h"

namespace {

MaterialBatchColumnSync g_sync = nullptr;

} // namespace

void InstallSyncMaterialBatchColumn(MaterialBatchColumnSync sync) {
    g_sync = sync;
}

void SyncMaterialBatchColumn() {
    if (g_sync)
        g_sync();
}
