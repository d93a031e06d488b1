#pragma once

#include <source_location>

// Brings the current test's material-batch column of the data view in step with its material batch. The
// test editor calls it before a test is saved; the run views install the real one at start-up. Until
// then, and after installing null, nothing happens.
using MaterialBatchColumnSync = void (*)();
void InstallSyncMaterialBatchColumn(MaterialBatchColumnSync sync,
                                    std::source_location where = std::source_location::current());
void SyncMaterialBatchColumn();
