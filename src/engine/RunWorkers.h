#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

class KvRun;

// The background workers of the runs, which the application core above this folder starts: the raw-data
// export, the run-file writer and the run loader. The core installs its implementation at start-up;
// until then each start is recorded in requests() and nothing runs (tests read them). GUI thread only.
class RunWorkers {
public:
    enum class Kind { RawDataExport, RunFileWriter, RunLoader };

    // One start as it was asked for; the export takes its label, path and run from the shared
    // parameters instead.
    struct Request {
        Kind kind = Kind::RawDataExport;
        std::wstring label;
        std::wstring testName;
        SmartCountedPtr<KvRun> run;
        std::int32_t loadDirection = 0;
        std::vector<std::int32_t> graphKinds;
        std::int32_t extra = 0;
    };

    // What the export worker takes over under "ExportRunLock".
    struct ExportParameters {
        std::wstring label;
        std::wstring path;
        SmartCountedPtr<KvRun> run;
    };

    RunWorkers() = default;
    RunWorkers(const RunWorkers&) = delete;
    RunWorkers& operator=(const RunWorkers&) = delete;
    virtual ~RunWorkers();

    virtual void startRawDataExportThread();
    virtual void startRunFileWriterThread(const std::wstring& label, const std::wstring& testName,
                                          const SmartCountedPtr<KvRun>& run);
    virtual void startRunLoaderThread(const std::wstring& label, const std::wstring& testName,
                                      const SmartCountedPtr<KvRun>& run, std::int32_t loadDirection,
                                      const std::vector<std::int32_t>& graphKinds, std::int32_t extra);

    // The starts recorded by the built-in workers, oldest first.
    std::vector<Request>& requests() { return m_requests; }

    // Guarded by the named mutex "ExportRunLock"; only its holder reads or writes them.
    static ExportParameters& sharedExportParameters();

    // The installed workers (a test double first, ZendalInstanceSeam), else the built-in ones.
    static RunWorkers& current();
    // Null goes back to the built-in ones. The workers must outlive their use.
    static void install(RunWorkers* workers, std::source_location where = std::source_location::current());

private:
    std::vector<Request> m_requests;
};
