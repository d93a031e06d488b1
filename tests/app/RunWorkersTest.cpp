// The three run workers of the application core: the run-file writer, the run loader and the raw-data
// export, each on its own thread, and how they meet the GUI thread's locks and the closing flag.

#include "FilesTestSupport.h"

#include "ApplicationMessagePoster.h"
#include "Graph.h"
#include "MainLog.h"
#include "MainWindowClosed.h"
#include "NamedMutex.h"
#include "RunLoadQueue.h"
#include "TestDefinitionFile.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Requests are made on the test's thread and carried out by the workers. Results are checked after
// joinAll, when the workers have finished; checks made earlier need the run lock or a hook that
// holds the worker.
class RunWorkersTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        Vantrel::GraphicalObjects::Graph::installRunGraphMaker();
    }
    void TearDown() override {
        // The flag is global and would stop loads and exports in the next test. TearDown also runs
        // after a fatal check has ended a test early, so the flag is reset in that case too.
        gMainWindowClosed = false;
        FilesFixture::TearDown();
    }
    // Writes the run's sample file under the test name "Pull" as the writer would.
    void storeSamples(const KvRunPtr& run) {
        // Written on the calling thread, without the writer, so the file is there before a test
        // asks for a load. A fatal check in a helper ends just the helper; the calling test goes
        // on.
        const SmartCountedPtr<NimbralOSFileForWriting> file(new NimbralOSXPFileForWriting(
            TestDefinitionFile::runBasePath(L"Pull", L"", run->getRunNo()) + L".vntrundata", false, false));
        ASSERT_TRUE(run->writeBinary(file));
    }
    void requestLoad(const KvRunPtr& run) {
        {
            // The queue is shared with the loader, so the run is added under the run lock. The
            // inner block releases this hold before the request is made. One test calls this while
            // it already holds the lock, which works because the same thread may take it again.
            Vantrel::Platform::NamedMutexHold hold(KvRun::runLock(), UINT32_MAX);
            QueueRunForLoading(run);
        }
        // The list {2, 0} has two entries, and the loader test expects two graphs.
        KvRun::requestLoad(run, L"Pull", 1, {2, 0}, 0);
    }
    bool queued(const KvRunPtr& run) {
        // The lock is held until the search is done, since a worker may change the queue in the
        // meantime.
        Vantrel::Platform::NamedMutexHold hold(KvRun::runLock(), UINT32_MAX);
        const std::vector<KvRunPtr>& queue = RunLoadQueue();
        return std::find(queue.begin(), queue.end(), run) != queue.end();
    }
    static std::size_t lineCount(const std::string& bytes) {
        // In UTF-16LE the line end is four bytes, 0D 00 0A 00. The search moves on by two bytes,
        // one code unit. Line ends are counted, so a header and three rows give 4, and a last line
        // without an end would not count.
        const std::string lineEnd = Vantrel::Text::ToUtf16LeBytes(L"\r\n");
        std::size_t lines = 0;
        for (std::size_t at = bytes.find(lineEnd); at != std::string::npos; at = bytes.find(lineEnd, at + 2))
            ++lines;
        return lines;
    }
    std::wstring runFile(int runNo, const wchar_t* extension) {
        return TestDefinitionFile::runBasePath(L"Pull", L"", runNo) + extension;
    }
};

TEST_F(RunWorkersTest, TheWriterStoresBothFilesAndThenClearsTheChangedFlag) {
    const KvRunPtr run = runWithSamples(3, 6);
    run->setTransientFlag(true);
    KvRun::saveRunFiles(L"Saving run", L"Pull", run);
    m_workers.joinAll();
    EXPECT_FALSE(run->getTransientFlag());
    const KvRunPtr stored = loadRun(L"Pull", L"", 3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(records(stored), records(run));
    const std::string coefficients = bytesOf(runFile(3, L".vntcoefs"));
    // Two bytes of byte order mark, then the seven characters of "<Coefs>" at two bytes each,
    // which makes 14.
    EXPECT_EQ(coefficients.substr(0, 2 + 14), "\xFF\xFE" + Vantrel::Text::ToUtf16LeBytes(L"<Coefs>"));
    const std::string tail = Vantrel::Text::ToUtf16LeBytes(L"</Coefs>\r\n");
    EXPECT_EQ(coefficients.substr(coefficients.size() - tail.size()), tail);
    // The same file on this thread, for the current test's name.
    EXPECT_FALSE(WriteRunCoefficientFile(run)) << "no current test";
    gKvTestPtr = MakeCounted<KvTest>();
    gKvTestPtr->setFilePath(dataPath("Tests/Other.vnttestdef"));
    // The test's name now comes from the file path, so the output goes to "Other". The bytes equal
    // those the writer made for "Pull", so the content doesn't depend on the test's name.
    ASSERT_TRUE(WriteRunCoefficientFile(run));
    EXPECT_EQ(bytesOf(TestDefinitionFile::runBasePath(L"Other", L"", 3) + L".vntcoefs"), coefficients);

    // The runs folder gone and a file in its place: nothing stored, the run stays changed.
    const std::wstring kept = runFile(3, L".vntrundata");
    const std::string keptBytes = bytesOf(kept);
    std::filesystem::remove_all(dataDir() + "/Runs");
    // A plain file called "Runs" stops a folder of that name from being created, so the writer
    // cannot store anything.
    writeBytes(dataPath("Runs"), "not a folder");
    // The first save cleared the flag. It is set again so that its staying set shows that the
    // failed save left it alone.
    run->setTransientFlag(true);
    KvRun::saveRunFiles(L"Saving run", L"Pull", run);
    m_workers.joinAll();
    EXPECT_TRUE(run->getTransientFlag());
}

TEST_F(RunWorkersTest, ARunWhoseFilesCannotBeWrittenIsReportedOnScreen) {
    ZendiTextManager texts;
    const ZendalInstanceSeam<ZendiTextManager>::Scoped useTexts(&texts);
    SmartCountedPtr<ZendiTextLanguagePhraseList> english(new ZendiTextLanguagePhraseList(L"en", L"English"));
    english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
        new ZendiTextPhrase(L"RunFilesNotWritten", L"Run %s of %s was not stored", L"")));
    texts.addLanguageList(english);
    // What earlier cases of this process left untold.
    ReportUnwrittenRunFiles();
    struct Case {
        const char* name;
        const wchar_t* batch;
        bool runsFolderIsAFile;
    };
    const Case cases[] = {
        {"a batch name that cannot be a file name", L"a/b", false},
        {"a file where the runs folder should be", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runsFolderIsAFile) {
            std::filesystem::remove_all(dataDir() + "/Runs");
            writeBytes(dataPath("Runs"), "not a folder");
        }
        const KvRunPtr run = runWithSamples(4, 3);
        // The batch is a coefficient of the run and takes part in the file name. The slash in
        // "a/b" makes that name unusable.
        const KvCoefficientPtr batch = CreateCoefficientByClassName(L"KvMaterialBatchCoefficient");
        ASSERT_TRUE(batch);
        batch->valueHolder()->fromWideString(c.batch);
        run->coefficients().push_back(batch);
        KvRun::saveRunFiles(L"Saving run", L"Pull", run);
        m_workers.joinAll();
        // Taken after the workers are joined, so what is added from here on was posted by the
        // report call on this thread and not by the writer.
        const std::size_t mark = postMark();
        ReportUnwrittenRunFiles();
        // A fatal check, because the message at this index is read next.
        ASSERT_EQ(m_product.messages().size(), mark + 1);
        const ZendalMessage& shown = *m_product.messages()[mark];
        EXPECT_EQ(shown.id().text(), L"PermanentError");
        EXPECT_EQ(shown.text(0), L"Run 4 of Pull was not stored");
        // Told once.
        ReportUnwrittenRunFiles();
        EXPECT_EQ(m_product.messages().size(), mark + 1);
    }
    // A run written whole is not reported.
    std::filesystem::remove_all(dataDir() + "/Runs");
    std::filesystem::create_directories(dataDir() + "/Runs");
    KvRun::saveRunFiles(L"Saving run", L"Pull", runWithSamples(5, 3));
    m_workers.joinAll();
    const std::size_t mark = postMark();
    ReportUnwrittenRunFiles();
    EXPECT_EQ(m_product.messages().size(), mark);
}

TEST_F(RunWorkersTest, TheLoaderHandsOverUnderTheRunLockOrFails) {
    const KvRunPtr original = runWithSamples(4, 9);
    storeSamples(original);
    // Has the same run number as the stored file but no samples, so whatever it ends up with came
    // from the file. Run 5 has no file at all.
    const KvRunPtr stored = runWithSamples(4, 0);
    const KvRunPtr missing = runWithSamples(5, 2);
    requestLoad(stored);
    requestLoad(missing);
    m_workers.joinAll();

    // State 3 means the data is ready. It waits beside the run's own samples until takeLoadedData
    // moves it in.
    EXPECT_EQ(stored->loadState(), 3);
    EXPECT_FALSE(queued(stored));
    EXPECT_EQ(stored->loadedGraphs().size(), 2u);
    stored->takeLoadedData();
    EXPECT_EQ(records(stored), records(original));
    EXPECT_TRUE(stored->needsResults());

    // State 2 is a failed load, which leaves the run with the two samples it had.
    EXPECT_EQ(missing->loadState(), 2);
    EXPECT_EQ(missing->samples().size(), 2u) << "its samples unchanged";
    EXPECT_TRUE(missing->loadedSamples().empty());
}

// A sample file cut in the middle hands over the samples before the cut, and their arrival says so once.
TEST_F(RunWorkersTest, TheLoaderOfACutSampleFileHandsOverItsFirstSamplesAndSaysSo) {
    class RecordingPoster : public ApplicationMessagePoster {
    public:
        void postMessage(const ZendalDataGuid& id, int, const std::wstring& text1, const std::wstring&,
                         const std::wstring&, const std::wstring&, const std::wstring&) override {
            posted.push_back(id.text() + L"|" + text1);
        }
        std::vector<std::wstring> posted;
    } poster;
    const ZendalInstanceSeam<ApplicationMessagePoster>::Scoped usePoster(&poster);
    const KvRunPtr original = runWithSamples(4, 9);
    storeSamples(original);
    const std::wstring data = runFile(4, L".vntrundata");
    // 100 bytes remove the ninth sample and part of the eighth, so 9 - 2 = 7 whole samples remain.
    const std::string bytes = bytesOf(data);
    // The last sample and part of the one before it are gone.
    writeBytes(data, bytes.substr(0, bytes.size() - 100));
    const KvRunPtr cut = runWithSamples(4, 0);
    requestLoad(cut);
    m_workers.joinAll();
    // A shortened file still counts as loaded, not as failed.
    EXPECT_EQ(cut->loadState(), 3);
    cut->takeLoadedData();
    std::vector<StreamMessage> first = records(original);
    first.resize(7);
    EXPECT_EQ(records(cut), first);
    ASSERT_EQ(poster.posted.size(), 1u);
    // The id and the bar make 15 characters; the wording after them is left open.
    EXPECT_EQ(poster.posted[0].substr(0, 15), L"PermanentError|");
    cut->takeLoadedData();
    EXPECT_EQ(poster.posted.size(), 1u) << "told once";
}

// A load still running when the current test is closed hands nothing over.
TEST_F(RunWorkersTest, ClosingTheCurrentTestCancelsAPendingLoad) {
    const KvRunPtr original = runWithSamples(6, 3);
    storeSamples(original);
    gKvTestPtr = MakeCounted<KvTest>();
    const KvRunPtr run = runWithSamples(6, 0);
    Vantrel::Platform::NamedMutex& lock = KvRun::runLock();
    // With the lock held here the loader cannot hand over its data until the test is closed. This
    // makes the order certain and not a matter of timing.
    ASSERT_TRUE(lock.lock(UINT32_MAX));
    requestLoad(run);
    m_coordinator.closeCurrentTest();
    // Must come before joinAll: a loader waiting for the lock would otherwise never finish, and
    // the join would hang.
    lock.unlock();
    m_workers.joinAll();
    // State 1 is neither loaded (3) nor failed (2): the request was dropped.
    EXPECT_EQ(run->loadState(), 1);
    EXPECT_TRUE(run->loadedSamples().empty());
    EXPECT_FALSE(queued(run));
    EXPECT_FALSE(gKvTestPtr);
}

TEST_F(RunWorkersTest, AnExportWritesEveryCollectedSampleAndCountsThemAll) {
    constexpr int kSamples = 1000000;
    const KvRunPtr run = MakeCounted<KvRun>();
    // The million entries are pointers to two shared samples, which keeps memory small. Every
    // hundredth one is the collected sample, so 1000000 / 100 = 10000 rows are expected.
    run->samples().reserve(kSamples);
    const StreamMessagePtr collected = sample(0, 1);
    const StreamMessagePtr skipped = sample(0, 0);
    for (int i = 0; i < kSamples; ++i)
        run->samples().push_back(i % 100 == 0 ? collected : skipped);
    const std::wstring path = dataPath("Exports/Pull_RawData_000001.csv");
    KvRun::startRawDataExport(L"Exporting run", path, run);
    // Fetched before the join, because the progress is dropped once the file is written. The
    // counted pointer keeps the object alive for the checks.
    const SmartCountedPtr<GasDuze> progress = m_workers.lastStartedExportProgress();
    m_workers.joinAll();

    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->total.load(), kSamples);
    // The progress counts the samples gone through, not the rows written, so it reaches 1000000
    // and not 10000.
    EXPECT_EQ(progress->done.load(), kSamples);
    std::int32_t total = 0;
    std::int32_t done = 0;
    std::wstring label;
    EXPECT_FALSE(ReadExportProgress(total, done, label)) << "dropped once written";
    const std::string bytes = bytesOf(path);
    const std::string header = "\xFF\xFE" + Vantrel::Text::ToUtf16LeBytes(
                                                L"step\ttime\traw load\t\tload\t\traw distance\t\tdistance\t\t"
                                                L"xtm\t\tdistance used\t\tvelocity\t\tstatus\r\n");
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(lineCount(bytes), 1u + kSamples / 100);
    // Nine characters, "0", a tab, "0.0000" and a tab, take 18 bytes.
    EXPECT_EQ(bytes.substr(header.size(), 18), Vantrel::Text::ToUtf16LeBytes(L"0\t0.0000\t"));
}

TEST_F(RunWorkersTest, TwoQuickExportRequestsBothArrive) {
    const KvRunPtr first = runWithSamples(1, 3);
    const KvRunPtr second = runWithSamples(2, 5);
    // The second request is made without waiting for the first. Neither may replace the other, and
    // the row counts of 3 and 5 show which run went into which file.
    KvRun::startRawDataExport(L"one", dataPath("Exports/First.csv"), first);
    KvRun::startRawDataExport(L"two", dataPath("Exports/Second.csv"), second);
    m_workers.joinAll();
    EXPECT_EQ(lineCount(bytesOf(dataPath("Exports/First.csv"))), 1u + 3);
    EXPECT_EQ(lineCount(bytesOf(dataPath("Exports/Second.csv"))), 1u + 5);
    // A refused file writes nothing and the next export still goes out.
    KvRun::startRawDataExport(L"none", dataPath("NoSuchFolder/Raw.csv"), first);
    KvRun::startRawDataExport(L"three", dataPath("Exports/Third.csv"), first);
    m_workers.joinAll();
    EXPECT_FALSE(exists(dataPath("NoSuchFolder/Raw.csv")));
    EXPECT_EQ(lineCount(bytesOf(dataPath("Exports/Third.csv"))), 1u + 3);
}

// A load or an export asked for once the main window is gone does nothing; a run's files are still
// written, at the latest when the workers are joined at shut-down, since nothing else holds its samples.
TEST_F(RunWorkersTest, NoWorkerStartsOnceTheMainWindowIsGone) {
    gMainWindowClosed = true;
    const KvRunPtr run = runWithSamples(8, 2);
    // The sample file does exist, so the load below isn't refused for want of one.
    storeSamples(run);
    run->setTransientFlag(true);
    const KvRunPtr saved = runWithSamples(9, 2);
    saved->setTransientFlag(true);
    KvRun::saveRunFiles(L"Saving run", L"Pull", saved);
    const KvRunPtr loading = runWithSamples(8, 0);
    requestLoad(loading);
    KvRun::startRawDataExport(L"late", dataPath("Exports/Late.csv"), run);
    m_workers.joinAll();
    EXPECT_EQ(loading->loadState(), 1);
    EXPECT_FALSE(exists(dataPath("Exports/Late.csv")));
    EXPECT_TRUE(run->getTransientFlag());
    const KvRunPtr stored = loadRun(L"Pull", L"", 9);
    ASSERT_TRUE(stored);
    EXPECT_EQ(records(stored), records(saved));
    EXPECT_TRUE(exists(runFile(9, L".vntcoefs")));
    EXPECT_FALSE(saved->getTransientFlag());
    // The log is flushed before it is read, so that the workers' last lines are in the file. There
    // is one line each for the late save, the load and the export.
    FlushMainLog();
    const std::wstring log = Vantrel::Text::FromUtf16LeBytes(bytesOf(dataPath("mainlog.txt")));
    for (const wchar_t* line : {L"were written; they are written at shut-down.", L"was not loaded: the main window was closed.",
                                L"Late.csv was not written: the main window was closed."})
        EXPECT_NE(log.find(line), std::wstring::npos) << line << "\n" << log;
}

// The window closes while the writer is held back before it starts, before it is held back, or not at
// all while it is slow: each time both files are whole once the workers are joined.
TEST_F(RunWorkersTest, ARunSavedAsTheWindowClosesIsWrittenBeforeShutDownEnds) {
    enum class Close { kBeforeTheWriterStarts, kWhileTheWriterIsHeld, kNever };
    const struct {
        const char* what;
        Close close;
    } cases[] = {
        {"closed before the writer starts", Close::kBeforeTheWriterStarts},
        {"closed while the writer is held", Close::kWhileTheWriterIsHeld},
        {"a slow writer, the window open", Close::kNever},
    };
    int runNo = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gMainWindowClosed = false;
        // The first promise tells the test that the writer has reached the hook, the second lets
        // the writer go on. The hook copies a shared future because a plain future cannot be
        // copied. It refers to the first promise, so it must be removed before the round ends.
        // Setting that promise twice would throw, so the hook may run once per round.
        std::promise<void> held;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        ApplicationRunWorkers::setWriterStartHook([&held, released] {
            held.set_value();
            released.wait();
        });
        if (c.close == Close::kBeforeTheWriterStarts)
            gMainWindowClosed = true;
        // Each round takes a new number, 21 to 23, so a file found before the release cannot come
        // from an earlier round.
        const KvRunPtr run = runWithSamples(++runNo, 40);
        run->setTransientFlag(true);
        KvRun::saveRunFiles(L"Saving run", L"Pull", run);
        // From here the writer is known to be held, so closing the window now falls between its
        // start and its first write.
        held.get_future().wait();
        if (c.close == Close::kWhileTheWriterIsHeld)
            gMainWindowClosed = true;
        else if (c.close == Close::kNever)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(exists(runFile(runNo, L".vntrundata"))) << "held back";
        // Must precede the join, which would otherwise wait for a writer that is itself waiting
        // for this promise.
        release.set_value();
        m_workers.joinAll();
        ApplicationRunWorkers::setWriterStartHook({});
        const KvRunPtr stored = loadRun(L"Pull", L"", runNo);
        ASSERT_TRUE(stored);
        EXPECT_EQ(records(stored), records(run));
        EXPECT_NE(bytesOf(runFile(runNo, L".vntcoefs")).find(Vantrel::Text::ToUtf16LeBytes(L"</Coefs>")),
                  std::string::npos);
        EXPECT_FALSE(run->getTransientFlag());
    }
}

// Saves, loads, exports and closes of the current test overlap; every file comes out whole.
TEST_F(RunWorkersTest, InterleavedWorkOfTheThreeWorkers) {
    constexpr int kRounds = 12;
    // The files for the loads, runs 101 to 112, are written up front and so don't overlap with the
    // workers.
    for (int runNo = 1; runNo <= kRounds; ++runNo)
        storeSamples(runWithSamples(100 + runNo, 4));
    std::vector<KvRunPtr> saved;
    std::vector<KvRunPtr> loading;
    for (int round = 1; round <= kRounds; ++round) {
        // A new current test each round, because every third round closes it. Nothing is joined
        // inside the loop, so the work of several rounds can overlap.
        gKvTestPtr = MakeCounted<KvTest>();
        const KvRunPtr run = runWithSamples(round, 3 + round);
        run->setTransientFlag(true);
        KvRun::saveRunFiles(L"Saving run", L"Pull", run);
        saved.push_back(run);
        const KvRunPtr load = runWithSamples(100 + round, 0);
        requestLoad(load);
        loading.push_back(load);
        KvRun::startRawDataExport(L"run", dataPath("Exports/Raw_" + std::to_string(round) + ".csv"), run);
        if (round % 3 == 0)
            m_coordinator.closeCurrentTest();
    }
    m_workers.joinAll();
    for (int round = 1; round <= kRounds; ++round) {
        const KvRunPtr& run = saved[static_cast<std::size_t>(round - 1)];
        EXPECT_FALSE(run->getTransientFlag()) << round;
        const KvRunPtr stored = loadRun(L"Pull", L"", round);
        ASSERT_TRUE(stored) << round;
        EXPECT_EQ(records(stored), records(run)) << round;
        // Run 12, for example, has 15 samples and so 16 lines with the header.
        EXPECT_EQ(lineCount(bytesOf(dataPath("Exports/Raw_" + std::to_string(round) + ".csv"))),
                  1u + static_cast<std::size_t>(3 + round));
        const KvRunPtr& load = loading[static_cast<std::size_t>(round - 1)];
        // A load is either cancelled by a close (1) or handed over (3), depending on timing. State
        // 2 would mean that an existing file could not be read.
        EXPECT_TRUE(load->loadState() == 1 || load->loadState() == 3) << round;
    }
}

} // namespace
