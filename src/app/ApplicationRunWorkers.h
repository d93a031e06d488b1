#pragma once

#include "KvRun.h"
#include "RunWorkers.h"
#include "SmartCountedPtr.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class NimbralOSDeviceContext;

// The progress of the raw-data export being written: total samples and samples done. Published under
// the named mutex "DuzeDuzeLock" while an export is written; the worker raises done without the lock.
struct GasDuze {
    std::atomic<std::int32_t> total{0};
    std::atomic<std::int32_t> done{0};

    // The readout's progress bar over the rectangle: a black outline, then a bar of (128, 128, 255) two
    // pixels inside it at the top and bottom, as wide as the share done (truncated). No bar while the
    // total is 0, as no share is defined then.
    void draw(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int left, int top, int right,
              int bottom) const;
};

// The application core's three background workers behind the engine's seam, each job on a thread of
// its own:
// - the run-file writer stores a run's ".vntrundata" and ".vntcoefs" files. What it writes is taken on
//   the GUI thread when the job starts (the samples, which never change once recorded, and the
//   coefficient file rendered in memory), so the worker reads nothing the GUI thread may change. Only
//   when both files were written does it clear the run's changed flag.
// - the run loader reads a run's stored samples and graphs into a run made for it at the start, and
//   hands them to the run's loaded lists under "RunLock" (load state 3, or 2 when the file is missing
//   or damaged). closeCurrentTest cancels every load not yet handed over (CancelPendingRunLoads).
// - the raw-data export takes the export handoff under "ExportRunLock" at once into a queue of its
//   own, so a request made before a worker ran is never replaced; exports are written one at a time in
//   the order asked, and the GUI thread never waits for one.
// A worker that starts once the main window is gone (gMainWindowClosed) does nothing and says so in the
// main log; only the run-file writer, which holds the only copy of its run's samples, is put off to
// joinAll, which writes its files after every worker ended. The threads are joined when the workers go
// (and by joinAll at shut-down), so none outlives the program and no run file is lost at exit.
class ApplicationRunWorkers : public RunWorkers {
public:
    ApplicationRunWorkers();
    ~ApplicationRunWorkers() override;

    void startRawDataExportThread() override;
    void startRunFileWriterThread(const std::wstring& label, const std::wstring& testName,
                                  const SmartCountedPtr<KvRun>& run) override;
    void startRunLoaderThread(const std::wstring& label, const std::wstring& testName,
                              const SmartCountedPtr<KvRun>& run, std::int32_t loadDirection,
                              const std::vector<std::int32_t>& graphKinds, std::int32_t extra) override;

    // Waits for every started worker to end, then writes the run files that a writer put off because
    // the main window had gone.
    void joinAll();
    // Called on every run-file writer's thread before it looks at the closing flag (a test holds the
    // writer back there); empty for none. Process-wide.
    static void setWriterStartHook(std::function<void()> hook);
    // The progress record of the export started last (published while it is written); empty before.
    SmartCountedPtr<GasDuze> lastStartedExportProgress() const { return m_lastProgress; }

    // Installs the program's one set of workers behind the engine's seam; at shut-down uninstall joins
    // them and puts the recording ones back.
    static void installForProgram();
    static void uninstallForProgram();

    struct ExportJob;
    struct RunFileJob;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    // Joins the workers that have ended, then starts a new thread that runs `body`, or `skipped` when
    // the main window is already gone.
    template <class Body, class Skipped> void launch(Body body, Skipped skipped);
    void exportNext();

    std::mutex m_workersLock;
    std::vector<Worker> m_workers;
    std::vector<std::shared_ptr<RunFileJob>> m_postponedWrites; // guarded by m_workersLock
    std::mutex m_queueLock;
    std::deque<std::unique_ptr<ExportJob>> m_exports;
    // Held by the worker writing an export: one at a time.
    std::mutex m_exportWriting;
    SmartCountedPtr<GasDuze> m_lastProgress; // GUI thread only
};

// Under "RunLock": every run load not yet handed over is dropped, and the queue of runs waiting to be
// loaded is emptied (the Coordinator closing the current test).
void CancelPendingRunLoads();

// GUI thread, once a frame: a "PermanentError" message ("RunFilesNotWritten") for each run whose files a
// writer could not write since the last call.
void ReportUnwrittenRunFiles();

// The published export progress and the export's display text, read under "DuzeDuzeLock"; false while
// no export is written.
bool ReadExportProgress(std::int32_t& total, std::int32_t& done, std::wstring& label);

// The run's ".vntcoefs" beside its sample file, for the current test's name, on this thread. False
// (main log) without a current test, for a name that would leave the runs folder or a failed write.
bool WriteRunCoefficientFile(const KvRunPtr& run);
