/*
 * Keeps the one pointer to the installed background workers and decides who receives a start.
 * current() asks for a test double first, then the installed workers, then a built-in object made
 * on first need. The base class starts launch no thread: each appends a request to that object's
 * own list, in call order.
 */
#include "RunWorkers.h"

#include "KvRun.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

#include <algorithm>

namespace {

RunWorkers* g_installedWorkers = nullptr;

// The lambda reads the pointer at each call, so its answer follows a later install or a return to
// null.
const ZendalSeamRegistry::Declaration kRunWorkersSeam("RunWorkers",
                                                      [] { return g_installedWorkers != nullptr; });

} // namespace

RunWorkers::~RunWorkers() = default;

void RunWorkers::startRawDataExportThread() {
    Request request;
    request.kind = Kind::RawDataExport;
    m_requests.push_back(std::move(request));
}

void RunWorkers::startRunFileWriterThread(const std::wstring& label, const std::wstring& testName,
                                          const SmartCountedPtr<KvRun>& run) {
    Request request;
    request.kind = Kind::RunFileWriter;
    request.label = label;
    request.testName = testName;
    request.run = run;
    m_requests.push_back(std::move(request));
}

void RunWorkers::startRunLoaderThread(const std::wstring& label, const std::wstring& testName,
                                      const SmartCountedPtr<KvRun>& run, std::int32_t loadDirection,
                                      const std::vector<std::int32_t>& graphKinds, std::int32_t extra) {
    // Designated initialisers must keep the order of Request's fields, so reordering those fields
    // breaks this call.
    m_requests.push_back({.kind = Kind::RunLoader,
                          .label = label,
                          .testName = testName,
                          .run = run,
                          .loadDirection = loadDirection,
                          .graphKinds = graphKinds,
                          .extra = extra});
}

RunWorkers::ExportParameters& RunWorkers::sharedExportParameters() {
    // Nothing here takes the lock; the caller must already hold it.
    static ExportParameters parameters;
    return parameters;
}

RunWorkers& RunWorkers::current() {
    if (RunWorkers* fake = ZendalInstanceSeam<RunWorkers>::override())
        return *fake;
    if (g_installedWorkers)
        return *g_installedWorkers;
    static RunWorkers builtIn;
    return builtIn;
}

void RunWorkers::install(RunWorkers* workers, std::source_location where) {
    // Requests already recorded by the built-in workers are not passed on.
    g_installedWorkers = workers;
    kRunWorkersSeam.recordInstall(where);
}
