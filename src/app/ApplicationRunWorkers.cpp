/*
 * Does the slow file work on worker threads: writing a run's files, loading its samples and
 * exporting raw data. Each start method gathers a job on the calling thread, and launch then runs
 * it or, once the main window is closed, takes the skip path. Loads hand over under the run lock
 * if their generation still counts, while exports queue up and are written one at a time. Run
 * files that fail are noted for a later report to the operator, and joinAll finishes the writes
 * that were put off.
 */
#include "ApplicationRunWorkers.h"

#include "ApplicationMessagePoster.h"
#include "FormatPhrase.h"
#include "KvTest.h"
#include "MainLog.h"
#include "MainWindowClosed.h"
#include "MemoryFileForWriting.h"
#include "NamedMutex.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSXPFileForWriting.h"
#include "RawDataRowBlocks.h"
#include "RunLoadQueue.h"
#include "RunsLoadingCount.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "ZendiTextManager.h"

#include <functional>
#include <utility>

using Vantrel::Platform::NamedMutex;
using Vantrel::Platform::NamedMutexHold;

namespace {

constexpr std::uint32_t kNoTimeLimit = UINT32_MAX;

// Raised under "RunLock" by CancelPendingRunLoads; a load hands over only in the generation it began in.
std::atomic<std::uint64_t> g_loadGeneration{0};

// Guarded by "DuzeDuzeLock".
SmartCountedPtr<GasDuze> g_progress;
std::wstring g_progressLabel;

NamedMutex& ProgressLock() {
    static NamedMutex lock("DuzeDuzeLock");
    return lock;
}

// The whole-file writer: the old file stays when anything fails.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    NimbralOSXPFileForWriting file(path, false, false);
    return file.writeBytes(bytes.data(), static_cast<int>(bytes.size())) && file.close();
}

// The run coefficient file's content: "<Coefs>", the run element's lines, "</Coefs>" and a line end.
std::string CoefficientFileBytes(KvRun& run, bool& rendered) {
    const SmartCountedPtr<MemoryFileForWriting> file = MakeCounted<MemoryFileForWriting>();
    file->writeByteOrderMark();
    file->writeWide(L"<Coefs>");
    // The bytes are returned even when rendering fails, so a caller must check rendered before
    // putting them on disk.
    rendered = run.writeXml(file);
    file->writeWide(L"</Coefs>");
    file->writeWideLineEnd();
    return file->bytes();
}

// The runs whose files a writer could not write, as "run of test" pairs, until the GUI thread tells
// the operator. The flag spares the frame the lock while there is nothing to tell.
std::mutex g_unwrittenLock;
std::vector<std::pair<std::wstring, std::wstring>> g_unwritten;
std::atomic<bool> g_anyUnwritten{false};

// List and flag change under one lock. Otherwise the report could clear the flag just after a run
// was added, and that run would go untold until the next failure.
void NoteUnwrittenRun(std::wstring runNo, std::wstring testName) {
    const std::lock_guard<std::mutex> hold(g_unwrittenLock);
    g_unwritten.emplace_back(std::move(runNo), std::move(testName));
    g_anyUnwritten.store(true);
}

} // namespace

// What a writer needs, gathered before its thread starts. The live run is kept so that its changed
// flag can be cleared after success.
struct ApplicationRunWorkers::RunFileJob {
    // What the operator is told when the files cannot be written.
    std::wstring testName;
    std::int32_t runNo = 0;
    std::wstring basePath;
    KvRunPtr samples; // a run holding only the samples to write
    std::string coefficientBytes;
    bool coefficientsRendered = false;
    KvRunPtr run;
};

namespace {

using RunFileJob = ApplicationRunWorkers::RunFileJob;

std::mutex& WriterStartHookLock() {
    static std::mutex lock;
    return lock;
}

std::function<void()>& WriterStartHook() {
    static std::function<void()> hook;
    return hook;
}

// The hook is copied under the lock and called outside it, so one that blocks does not hold up
// setWriterStartHook. Calling an empty std::function would throw, hence the test.
void RunWriterStartHook() {
    std::function<void()> hook;
    {
        const std::lock_guard<std::mutex> hold(WriterStartHookLock());
        hook = WriterStartHook();
    }
    if (hook)
        hook();
}

// Tries the coefficient file even if the sample file failed, and logs each failure by itself.
// Coefficients that could not be rendered count as a failed write, so incomplete bytes do not
// replace the old file.
bool WriteBothRunFiles(const RunFileJob& job) {
    if (job.basePath.empty()) {
        WriteMainLog(L"The run's files were not written: no file name for its test or batch.");
        return false;
    }
    const std::wstring dataPath = job.basePath + TestDefinitionFile::kRunDataExtension;
    const SmartCountedPtr<NimbralOSXPFileForWriting> data(new NimbralOSXPFileForWriting(dataPath, false, false));
    const bool dataWritten = job.samples->writeBinary(data) && data->close();
    if (!dataWritten)
        WriteMainLog(L"The run sample file was not written: " + dataPath);
    const std::wstring coefficientPath = job.basePath + TestDefinitionFile::kRunCoefficientsExtension;
    const bool coefficientsWritten =
        job.coefficientsRendered && WriteWholeFile(coefficientPath, job.coefficientBytes);
    if (!coefficientsWritten)
        WriteMainLog(L"The run coefficient file was not written: " + coefficientPath);
    // A run whose files are not on disk stays changed, so it is saved again.
    if (!dataWritten || !coefficientsWritten)
        return false;
    job.run->setTransientFlag(false);
    return true;
}

void WriteRunFiles(const RunFileJob& job) {
    if (!WriteBothRunFiles(job))
        NoteUnwrittenRun(std::to_wstring(job.runNo), job.testName);
}

struct RunLoadJob {
    std::uint64_t generation = 0;
    std::wstring basePath;
    KvRunPtr staging; // made on the GUI thread, filled by the worker
    KvRunPtr run;
    std::int32_t loadDirection = 0;
    std::vector<std::int32_t> graphKinds;
    // Counts the run as loading from its start until the worker is done with it.
    RunsLoadingCountHold loading;
};

// Reads the files and builds the graphs in staging before taking the run lock, so the lock is held
// just for the short hand-over. An empty base path counts as nothing read.
void LoadRun(RunLoadJob& job) {
    using TestDefinitionFile::RunSamplesRead;
    const RunSamplesRead read = job.basePath.empty()
                                    ? RunSamplesRead::kNothing
                                    : TestDefinitionFile::readRunSamples(*job.staging, job.basePath);
    if (read != RunSamplesRead::kNothing) {
        job.staging->clearGraphs();
        for (const std::int32_t kind : job.graphKinds)
            job.staging->addGraph(job.loadDirection, kind);
    }
    const NamedMutexHold hold(KvRun::runLock(), kNoTimeLimit);
    if (!hold.held()) {
        WriteMainLog(L"The loaded run was dropped: \"RunLock\" could not be had.");
        return;
    }
    // Compared under the lock because the counter is raised under it too, so no cancel can slip in
    // between this check and the hand-over. A load begun in generation 4 is dropped once a cancel
    // has made it 5.
    if (job.generation != g_loadGeneration.load())
        return; // its test was closed meanwhile
    if (read == RunSamplesRead::kNothing) {
        job.run->setLoading(2);
        return;
    }
    job.run->loadedSamples() = std::move(job.staging->samples());
    job.run->setLoadedInPart(read == RunSamplesRead::kPart);
    job.run->loadedGraphs() = std::move(job.staging->graphs());
    // State 3 is set once the samples and graphs are in place.
    job.run->setLoading(3);
    RunLoaderQueueRemove(job.run.get());
}

} // namespace

struct ApplicationRunWorkers::ExportJob {
    std::wstring label;
    std::wstring path;
    KvRunPtr run;
    std::string header; // byte-order mark and header line
    bool withStressStrain = false;
    SmartCountedPtr<GasDuze> progress;
    KvTest headerWriter; // writes the header when no test is current
};

ApplicationRunWorkers::ApplicationRunWorkers() = default;

ApplicationRunWorkers::~ApplicationRunWorkers() {
    joinAll();
}

// Starts a thread that picks body or skipped by whether the main window is closed when it gets to
// run. Finished workers are joined first, so the list does not keep them for ever. Joining under
// m_workersLock cannot deadlock on a postponing writer: finished is set after body or skipped
// returns, when the thread no longer needs that lock.
template <class Body, class Skipped> void ApplicationRunWorkers::launch(Body body, Skipped skipped) {
    const std::lock_guard<std::mutex> hold(m_workersLock);
    std::erase_if(m_workers, [](Worker& worker) {
        if (!worker.finished->load())
            return false;
        worker.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([body = std::move(body), skipped = std::move(skipped), finished]() mutable {
        if (!gMainWindowClosed.load())
            body();
        else
            skipped();
        finished->store(true);
    });
    m_workers.push_back({std::move(thread), std::move(finished)});
}

// Waits for the workers, then does the postponed writes. Threads are joined without m_workersLock
// because a writer may need it to postpone its job. The loop repeats until the list is found
// empty, which catches workers launched during the joins.
void ApplicationRunWorkers::joinAll() {
    for (;;) {
        std::vector<Worker> workers;
        {
            const std::lock_guard<std::mutex> hold(m_workersLock);
            workers.swap(m_workers);
        }
        if (workers.empty())
            break;
        for (Worker& worker : workers)
            worker.thread.join();
    }
    // A writer that found the main window gone holds the only copy of its run's samples: it is done
    // here, once no worker runs.
    std::vector<std::shared_ptr<RunFileJob>> postponed;
    {
        const std::lock_guard<std::mutex> hold(m_workersLock);
        postponed.swap(m_postponedWrites);
    }
    for (const std::shared_ptr<RunFileJob>& job : postponed)
        WriteRunFiles(*job);
}

void ApplicationRunWorkers::setWriterStartHook(std::function<void()> hook) {
    const std::lock_guard<std::mutex> hold(WriterStartHookLock());
    WriterStartHook() = std::move(hook);
}

// Copies the sample list and renders the coefficients on the calling thread, so samples added to
// the run later do not reach the file. An empty base path is not refused here; the writer logs it
// and notes the run as unwritten.
void ApplicationRunWorkers::startRunFileWriterThread(const std::wstring&, const std::wstring& testName,
                                                     const KvRunPtr& run) {
    if (!run)
        return;
    auto job = std::make_shared<RunFileJob>();
    job->testName = testName;
    job->runNo = run->getRunNo();
    job->basePath = TestDefinitionFile::runBasePath(testName, run->getMaterialBatchName(), run->getRunNo());
    job->samples = MakeCounted<KvRun>();
    job->samples->samples() = std::as_const(*run).samples();
    job->coefficientBytes = CoefficientFileBytes(*run, job->coefficientsRendered);
    job->run = run;
    const auto postpone = [this, job] {
        WriteMainLog(L"The main window was closed before the run files of " + job->basePath +
                     L" were written; they are written at shut-down.");
        const std::lock_guard<std::mutex> hold(m_workersLock);
        m_postponedWrites.push_back(job);
    };
    // The flag is looked at again after the hook, which may have held the writer while the window went.
    const auto write = [job, postpone] {
        RunWriterStartHook();
        if (gMainWindowClosed.load()) {
            postpone();
            return;
        }
        WriteRunFiles(*job);
    };
    // One function serves both paths because it checks the flag itself: with the window closed it
    // puts the job off instead of dropping it.
    launch(write, write);
}

void ApplicationRunWorkers::startRunLoaderThread(const std::wstring&, const std::wstring& testName,
                                                 const KvRunPtr& run, std::int32_t loadDirection,
                                                 const std::vector<std::int32_t>& graphKinds, std::int32_t) {
    if (!run)
        return;
    auto job = std::make_shared<RunLoadJob>();
    // Noted before the thread starts, so a cancel that comes while the thread is still waiting to
    // run also drops this load.
    job->generation = g_loadGeneration.load();
    job->basePath = TestDefinitionFile::runBasePath(testName, run->getMaterialBatchName(), run->getRunNo());
    job->staging = MakeCounted<KvRun>();
    job->staging->setRunId(run->runId());
    // The graphs of stress and strain need the run's shape.
    for (const wchar_t* id : {L"CoefShapeGaugeLength", L"CoefCrossSectionalArea"})
        if (const KvCoefficientPtr shape = run->findCoefficientById(id))
            job->staging->coefficients().push_back(KvCoefficientPtr(shape->clone()));
    job->run = run;
    job->loadDirection = loadDirection;
    job->graphKinds = graphKinds;
    // A skipped load is logged and given up, since unlike a writer's job it holds no samples that
    // still have to reach the disk.
    launch([job] { LoadRun(*job); },
           [job] { WriteMainLog(L"The run " + job->basePath + L" was not loaded: the main window was closed."); });
}

// Takes over the shared export parameters and queues them as a job. The header and the
// stress-strain choice are settled here, so exportNext does not consult gKvTestPtr.
void ApplicationRunWorkers::startRawDataExportThread() {
    auto job = std::make_unique<ExportJob>();
    {
        const NamedMutexHold hold(KvRun::exportRunLock(), kNoTimeLimit);
        if (!hold.held()) {
            WriteMainLog(L"The raw-data export was not started: \"ExportRunLock\" could not be had.");
            return;
        }
        ExportParameters& shared = sharedExportParameters();
        job->label = std::move(shared.label);
        job->path = std::move(shared.path);
        job->run = std::move(shared.run);
        // Moved-from strings hold unspecified text, so a fresh object replaces them and the same
        // export is not taken twice.
        shared = ExportParameters();
    }
    if (!job->run)
        return;
    const SmartCountedPtr<MemoryFileForWriting> header = MakeCounted<MemoryFileForWriting>();
    header->writeByteOrderMark();
    const KvTest& headerSource = gKvTestPtr ? *gKvTestPtr : job->headerWriter;
    headerSource.writeRawDataHeader(header);
    job->header = header->bytes();
    job->withStressStrain = gKvTestPtr && gKvTestPtr->hasSampleStep();
    job->progress = MakeCounted<GasDuze>();
    job->progress->total = static_cast<std::int32_t>(std::as_const(*job->run).samples().size());
    m_lastProgress = job->progress;
    {
        const std::lock_guard<std::mutex> hold(m_queueLock);
        m_exports.push_back(std::move(job));
    }
    // Each queued job gets one worker, but a worker takes the job at the front, not necessarily
    // its own. The skip path empties the whole queue, so a worker that comes later finds nothing
    // to do.
    launch([this] { exportNext(); },
           [this] {
               const std::lock_guard<std::mutex> hold(m_queueLock);
               for (const std::unique_ptr<ExportJob>& skipped : m_exports)
                   WriteMainLog(L"The raw-data export " + skipped->path +
                                L" was not written: the main window was closed.");
               m_exports.clear();
           });
}

// m_exportWriting is held for the whole export, so g_progress belongs to one job at a time. The
// job is taken after that lock is had, which keeps the queue's order: with A and B waiting,
// whichever worker gets in first writes A.
void ApplicationRunWorkers::exportNext() {
    const std::lock_guard<std::mutex> writing(m_exportWriting);
    std::unique_ptr<ExportJob> job;
    {
        const std::lock_guard<std::mutex> hold(m_queueLock);
        if (m_exports.empty())
            return;
        job = std::move(m_exports.front());
        m_exports.pop_front();
    }
    const SmartCountedPtr<NimbralOSXPFileForWriting> file(new NimbralOSXPFileForWriting(job->path, false, false));
    if (file->error() != 0) {
        WriteMainLog(L"The raw-data export could not be opened: " + job->path);
        return;
    }
    file->writeBytes(job->header.data(), static_cast<int>(job->header.size()));
    const std::vector<StreamMessagePtr>& samples = std::as_const(*job->run).samples();
    const SmartCountedPtr<GasDuze>& progress = job->progress;
    {
        const NamedMutexHold hold(ProgressLock(), kNoTimeLimit);
        g_progress = progress;
        g_progressLabel = job->label;
    }
    const std::int32_t startTime = samples.empty() ? 0 : samples.front()->m_ts;
    // The rows go out in large blocks; the progress moves on with every sample.
    WriteRawDataRowBlocks(file, samples, startTime, job->withStressStrain, [&progress] {
        // The bound keeps done from passing total: with 3 samples, a fourth call would leave it at
        // 3.
        if (progress->done.load(std::memory_order_relaxed) < progress->total.load(std::memory_order_relaxed))
            progress->done.fetch_add(1, std::memory_order_relaxed);
    });
    {
        const NamedMutexHold hold(ProgressLock(), kNoTimeLimit);
        g_progress.reset();
        g_progressLabel.clear();
    }
    if (!file->close())
        WriteMainLog(L"The raw-data export was not written: " + job->path);
}

namespace {

ApplicationRunWorkers* g_programWorkers = nullptr;

} // namespace

void ApplicationRunWorkers::installForProgram() {
    if (!g_programWorkers)
        g_programWorkers = new ApplicationRunWorkers();
    RunWorkers::install(g_programWorkers);
}

// Detaches the instance before destroying it. The delete runs joinAll, so this call blocks until
// the workers have ended and the postponed writes have been tried. A second call deletes a null
// pointer, which does nothing.
void ApplicationRunWorkers::uninstallForProgram() {
    RunWorkers::install(nullptr);
    delete std::exchange(g_programWorkers, nullptr);
}

// Loads already running are not stopped; they read on and are dropped at the generation check in
// LoadRun. The caller must hold "RunLock", as the counter is raised here without taking it.
void CancelPendingRunLoads() {
    g_loadGeneration.fetch_add(1);
    RunLoadQueue().clear();
}

// The list is swapped out so that the lock is free while messages are posted. A run noted after
// the swap sets the flag again and is told on the next call.
void ReportUnwrittenRunFiles() {
    if (!g_anyUnwritten.load())
        return;
    std::vector<std::pair<std::wstring, std::wstring>> runs;
    {
        const std::lock_guard<std::mutex> hold(g_unwrittenLock);
        runs.swap(g_unwritten);
        g_anyUnwritten.store(false);
    }
    const std::wstring format = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"RunFilesNotWritten"));
    for (const auto& [runNo, testName] : runs)
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"PermanentError"),
                                               ApplicationMessagePoster::kApplicationMessage,
                                               FormatPhrase(format, {runNo, testName}), {}, {}, {}, {});
}

// Returns false and leaves the three outputs alone when no export is being written or the lock
// cannot be had. The label is copied under the lock because the export worker clears it.
bool ReadExportProgress(std::int32_t& total, std::int32_t& done, std::wstring& label) {
    const NamedMutexHold hold(ProgressLock(), kNoTimeLimit);
    if (!hold.held() || !g_progress)
        return false;
    total = g_progress->total.load(std::memory_order_relaxed);
    done = g_progress->done.load(std::memory_order_relaxed);
    label = g_progressLabel;
    return true;
}

// Writes on the calling thread, without a job or a postponed retry. An empty base path or a failed
// rendering stops it before the disk is touched.
bool WriteRunCoefficientFile(const KvRunPtr& run) {
    if (!gKvTestPtr || !run) {
        WriteMainLog(L"The run coefficient file was not written: no current test or run.");
        return false;
    }
    const std::wstring basePath =
        TestDefinitionFile::runBasePath(gKvTestPtr->testName(), run->getMaterialBatchName(), run->getRunNo());
    const std::wstring path = basePath + TestDefinitionFile::kRunCoefficientsExtension;
    bool rendered = false;
    const std::string bytes = CoefficientFileBytes(*run, rendered);
    if (basePath.empty() || !rendered || !WriteWholeFile(path, bytes)) {
        WriteMainLog(L"The run coefficient file was not written: " + path);
        return false;
    }
    return true;
}

void GasDuze::draw(const SmartCountedPtr<NimbralOSDeviceContext>& dc, int left, int top, int right,
                   int bottom) const {
    dc->drawRectangle(left, top, right, bottom, NimbralOSColor{0, 0, 0});
    // Read once, so the zero test and the division use the same number.
    const std::int32_t all = total.load();
    if (all == 0)
        return;
    // The product is formed in double, so a wide bar times a large count cannot overflow int. With
    // left 10, right 110, done 50 and total 200, the bar ends at 35.
    const int barRight = left + static_cast<int>(static_cast<double>(right - left) * done.load() / all);
    dc->fillRect(left, top + 2, barRight, bottom - 2, NimbralOSColor{128, 128, 255});
}
