#pragma once

#include "KvRun.h"

#include <vector>

// The runs whose stored samples were asked of the run-loading worker, oldest first; process-wide. Only
// under the named mutex "RunLock" (KvRun::runLock): the GUI thread appends, the worker removes a run
// once it has read it.
std::vector<KvRunPtr>& RunLoadQueue();

// Appends the run to the queue; the caller holds "RunLock".
void QueueRunForLoading(const KvRunPtr& run);
// Takes the first entry holding `run` out of the queue, the later ones moving up; nothing when no entry
// holds it. The caller holds "RunLock".
void RunLoaderQueueRemove(const KvRun* run);
