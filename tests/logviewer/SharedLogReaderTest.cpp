#include "SharedLogReader.h"
#include "LogViewerTestSupport.h"
#include "MessageSocket.h"
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Vantrel::LogViewer;
using namespace Vantrel::SharedLog;
using namespace LogViewerTest;
using Vantrel::Platform::MessageSocket;
using Vantrel::Platform::SharedMemorySegment;

namespace {

using Lines = std::vector<std::wstring>;

// A viewer core and a writer of the same process, with a fresh runtime folder each.
class SharedLogReaderTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_writer = std::make_unique<SharedMemoryLog>();
        m_reader = std::make_unique<SharedLogReader>(
            [this](SharedLogReader::LineBatch&& lines) { m_collector.add(std::move(lines)); });
    }
    void TearDown() override {
        m_reader.reset();
        m_writer.reset();
        TempDataFolder::TearDown();
    }

    std::string segmentFile() const { return SharedMemorySegment::filePath(kLogMapName); }
    // What one round of the reader brings since the last call.
    Lines readRound() {
        const std::size_t before = m_collector.lines().size();
        m_reader->readAvailable();
        const Lines all = m_collector.lines();
        return Lines(all.begin() + static_cast<long>(before), all.end());
    }

    std::unique_ptr<SharedMemoryLog> m_writer;
    std::unique_ptr<SharedLogReader> m_reader;
    LineCollector m_collector;
};

struct RoundCase {
    const char* name;
    std::vector<std::pair<const char*, Lines>> writesAndEntries;
};

void PrintTo(const RoundCase& round, std::ostream* out) {
    *out << round.name;
}

class ReaderRounds : public SharedLogReaderTest, public ::testing::WithParamInterface<RoundCase> {};

} // namespace

// Each step writes a text and then runs one round of the reader.
TEST_P(ReaderRounds, TakeOnlyCompleteLines) {
    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    for (const auto& [text, entries] : GetParam().writesAndEntries) {
        m_writer->writeNarrow(text);
        EXPECT_EQ(readRound(), entries) << "after writing \"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderRounds,
    ::testing::Values(RoundCase{"UnfinishedLineWaits", {{"abc", {}}, {"def\n", {L"abcdef"}}}},
                      RoundCase{"EmptyLinesAreSkipped", {{"a\n\nb\n", {L"a", L"b"}}}},
                      RoundCase{"RestMovesToTheStart", {{"x\ny", {L"x"}}, {"z\n", {L"yz"}}, {"\n", {}}}},
                      RoundCase{"CarriageReturnIsKept", {{"a\r\nb\n", {L"a\r", L"b"}}}},
                      RoundCase{
                          "TextIsUtf8",
                          {{"Kraft \xE2\x86\x92 N \xF0\x9F\x94\xA7\n", {L"Kraft \u2192 N \U0001F527"}}}}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST_F(SharedLogReaderTest, OverflowedLinesComeFirstAndInOrder) {
    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    // 499 characters and a line feed: the area takes nine such lines, so 25 overflow it twice.
    Lines expected;
    for (int n = 0; n < 25; ++n) {
        std::string line = std::to_string(n) + ":";
        line.resize(499, 'x');
        m_writer->writeNarrow((line + "\n").c_str());
        expected.push_back(std::wstring(line.begin(), line.end()));
    }
    EXPECT_EQ(readRound(), expected);
    EXPECT_EQ(m_reader->overflowLineCount(), 18u);
    EXPECT_EQ(readRound(), Lines{});
}

TEST_F(SharedLogReaderTest, AnOverflowMessageLongerThanAnyWriterSendsIsRefusedWithOneLine) {
    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    const auto units = [](const std::u16string& text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    };
    const std::u16string longest(kLogTextUnits - 1, u'w');
    MessageSocket peer;
    ASSERT_EQ(peer.connect(MessageSocket::pipePath(kLogViewerPipeName), 5000),
              Vantrel::Platform::MessageSocketResult::kOk);
    for (const std::string& message :
         {units(u"before"), std::string(SharedLogReader::kLongestOverflowBytes + 1, 'z'), std::string(65536, 'z'),
          std::string(100000, 'z'), units(longest), units(u"after")})
        ASSERT_EQ(peer.send(message, 5000), Vantrel::Platform::MessageSocketResult::kOk);
    peer.close();
    EXPECT_EQ(readRound(), (Lines{L"before", L"vntlog refused 3 overflowed lines longer than 9998 bytes: no writer sends one",
                                  std::wstring(kLogTextUnits - 1, L'w'), L"after"}));
}

// Whatever the window does with the lines, the writers are never kept waiting for the shared mutex.
TEST_F(SharedLogReaderTest, LinesAreHandedOverWithTheSharedMutexFree) {
    std::vector<bool> freeDuringDelivery;
    SharedLogReader reader([&](SharedLogReader::LineBatch&&) {
        bool taken = false;
        std::thread other([&] {
            Vantrel::Platform::NamedMutex mutex(kLogMapLockName);
            taken = mutex.lock(0);
            if (taken)
                mutex.unlock();
        });
        other.join();
        freeDuringDelivery.push_back(taken);
    });
    m_reader.reset();
    ASSERT_TRUE(reader.open());
    m_writer->writeNarrow("line\n");
    reader.readAvailable();
    for (int n = 0; n < 12; ++n)
        m_writer->writeNarrow((std::string(499, 'o') + "\n").c_str());
    reader.readAvailable();
    EXPECT_EQ(freeDuringDelivery, (std::vector<bool>{true, true}));
}

TEST_F(SharedLogReaderTest, WithoutAViewerAWriteCreatesNothing) {
    m_writer->writeNarrow("nobody reads this\n");
    m_writer->write(L"nor this\n");
    m_writer->printf("%d %s\n", 42, "lines");
    m_writer->writeNumber(1.5);
    EXPECT_FALSE(std::filesystem::exists(segmentFile()));
    EXPECT_FALSE(std::filesystem::exists(MessageSocket::pipePath(kLogViewerPipeName)));
    EXPECT_FALSE(std::filesystem::exists(runtimeDir() + "/lock/" + kLogMapLockName));
    EXPECT_FALSE(std::filesystem::exists(runtimeDir() + "/event/" + kLogEventName));

    // Lines written before the viewer came are gone, not delivered late.
    ASSERT_TRUE(m_reader->open());
    EXPECT_EQ(readRound(), Lines{});
}

TEST_F(SharedLogReaderTest, OpenAnnouncesAndCloseWithdraws) {
    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    EXPECT_TRUE(std::filesystem::exists(segmentFile()));
    EXPECT_TRUE(std::filesystem::exists(MessageSocket::pipePath(kLogViewerPipeName)));
    m_writer->writeNarrow("seen\n");
    EXPECT_EQ(readRound(), Lines{L"seen"});

    m_reader->close();
    EXPECT_FALSE(std::filesystem::exists(segmentFile()));
    EXPECT_FALSE(std::filesystem::exists(MessageSocket::pipePath(kLogViewerPipeName)));
    m_writer->writeNarrow("after the viewer\n");
    EXPECT_FALSE(std::filesystem::exists(segmentFile()));

    ASSERT_TRUE(m_reader->open());
    m_writer->writeNarrow("back\n");
    EXPECT_EQ(readRound(), Lines{L"back"});
}

TEST_F(SharedLogReaderTest, TextLeftByADeadViewerIsNotShown) {
    {
        SharedMemorySegment stale;
        ASSERT_TRUE(stale.createOrOpen(kLogMapName, kLogSegmentSize));
        const std::u16string old = u"ghost line\n";
        std::copy(old.begin(), old.end(), LogText(stale.data()));
        LogViewerRecord(stale.data())->magic = kLogLayoutMagic;
    }
    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    m_writer->writeNarrow("fresh\n");
    EXPECT_EQ(readRound(), Lines{L"fresh"});
}

TEST_F(SharedLogReaderTest, SecondViewerCoreIsRefused) {
    ASSERT_TRUE(m_reader->open());
    SharedLogReader second([](SharedLogReader::LineBatch&&) {});
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(second.lastError().empty());
    // The first one is unharmed.
    m_writer->writeNarrow("still here\n");
    EXPECT_EQ(readRound(), Lines{L"still here"});
}

// The segment's name is known to all: one made first by someone else must not keep the programs from
// logging.
TEST_F(SharedLogReaderTest, ASegmentMadeFirstByAnotherIsReplacedAndEveryoneLogs) {
    const std::string path = segmentFile();
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kLogSegmentSize), 0);
    ::fchmod(fd, 0644);
    // Only root can give a file away; for others the mode alone makes it foreign.
    [[maybe_unused]] const int given = ::fchown(fd, ::getuid() + 1, ::getgid());
    ::close(fd);

    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    m_writer->writeNarrow("logged all the same\n");
    EXPECT_EQ(readRound(), Lines{L"logged all the same"});
}

namespace {

// A viewer in a child process of its own, so that it can be stopped: it sends every line it shows up a
// pipe, and on a byte down its control pipe takes ('h') or gives back ('r') the log's mutex, saying so
// with the same byte back.
class ViewerProcess {
public:
    ViewerProcess() {
        int lines[2] = {-1, -1};
        int control[2] = {-1, -1};
        int answers[2] = {-1, -1};
        if (::pipe(lines) != 0 || ::pipe(control) != 0 || ::pipe(answers) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(lines[0]);
            ::close(control[1]);
            ::close(answers[0]);
            Serve(lines[1], control[0], answers[1]);
        }
        ::close(lines[1]);
        ::close(control[0]);
        ::close(answers[1]);
        m_lines = lines[0];
        m_control = control[1];
        m_answers = answers[0];
    }
    ~ViewerProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (const int fd : {m_lines, m_control, m_answers})
            if (fd >= 0)
                ::close(fd);
    }
    pid_t pid() const { return m_pid; }
    bool ask(char what) {
        char answer = 0;
        return ::write(m_control, &what, 1) == 1 && ::read(m_answers, &answer, 1) == 1 && answer == what;
    }
    // Lines up to and with `last`; stops short when the viewer ends.
    Lines linesUpTo(const std::wstring& last) {
        Lines received;
        std::string pending;
        while (received.empty() || received.back() != last) {
            char buffer[65536];
            const ssize_t size = ::read(m_lines, buffer, sizeof buffer);
            if (size < 0 && errno == EINTR)
                continue;
            if (size <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(size));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                received.emplace_back(pending.begin(), pending.begin() + static_cast<long>(end));
        }
        return received;
    }

private:
    [[noreturn]] static void Serve(int lines, int control, int answers) {
        SharedLogReader reader([lines](SharedLogReader::LineBatch&& batch) {
            for (const std::wstring& line : batch) {
                const std::string text = std::string(line.begin(), line.end()) + "\n";
                for (std::size_t done = 0; done < text.size();) {
                    const ssize_t wrote = ::write(lines, text.data() + done, text.size() - done);
                    if (wrote < 0 && errno != EINTR)
                        ::_exit(2);
                    done += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
                }
            }
        });
        if (!reader.open())
            ::_exit(1);
        reader.start();
        Vantrel::Platform::NamedMutex mutex(kLogMapLockName);
        for (;;) {
            char what = 0;
            const ssize_t got = ::read(control, &what, 1);
            // A blocking call may end with EINTR once the process is stopped and continued.
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1)
                break;
            if (what == 'h' && !mutex.lock(kLogMutexWaitMs))
                ::_exit(3);
            if (what == 'r')
                mutex.unlock();
            if (::write(answers, &what, 1) != 1)
                ::_exit(4);
        }
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_lines = -1;
    int m_control = -1;
    int m_answers = -1;
};

struct StoppedViewerCase {
    const char* name;
    bool holdsTheMutex; // stopped while it held the log's mutex, or while it waited for lines
};

void PrintTo(const StoppedViewerCase& stopped, std::ostream* out) {
    *out << stopped.name;
}

class StoppedViewer : public TempDataFolder, public ::testing::WithParamInterface<StoppedViewerCase> {};

} // namespace

// A viewer stopped by a signal must not freeze the programs that log: they drop what it cannot take and
// tell how much where it went missing; once it goes on it gets every line again.
TEST_P(StoppedViewer, HoldsNoWriterUpAndHearsWhatItMissed) {
    ViewerProcess viewer;
    ASSERT_GT(viewer.pid(), 0);
    SharedMemorySegment segment;
    const auto announced = [&] {
        return segment.openExisting(kLogMapName, kLogSegmentSize) &&
               LogViewerRecord(segment.data())->viewerPid == viewer.pid();
    };
    for (int tries = 0; tries < 5000 && !announced(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(announced());
    SharedMemoryLog writer;
    writer.writeNarrow("before\n");
    if (GetParam().holdsTheMutex) {
        ASSERT_TRUE(viewer.ask('h'));
    }
    ASSERT_EQ(::kill(viewer.pid(), SIGSTOP), 0);

    constexpr long kLines = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (long n = 0; n < kLines; ++n)
        writer.writeNarrow((std::to_string(n) + " a line long enough to fill the area soon\n").c_str());
    const auto spent = std::chrono::steady_clock::now() - start;
    // A writer that waited for the stopped viewer at each of the hundreds of overflows would take minutes;
    // the figure itself (a quarter second's wait, then well under 2 s here) is recorded, not judged.
    EXPECT_LT(spent, std::chrono::seconds(10));
    RecordProperty("stopped_viewer_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));

    ASSERT_EQ(::kill(viewer.pid(), SIGCONT), 0);
    if (GetParam().holdsTheMutex) {
        ASSERT_TRUE(viewer.ask('r'));
    }
    // Writers look at the viewer's state every few milliseconds; a line in between would be dropped too
    // (and counted), not the one this test waits for.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writer.writeNarrow("next\n");
    const Lines received = viewer.linesUpTo(L"next");
    int status = 0;
    ASSERT_TRUE(!received.empty() && received.back() == L"next")
        << "the viewer ended: " << (::waitpid(viewer.pid(), &status, WNOHANG) > 0 ? status : -1) << " after "
        << received.size() << " lines";
    ASSERT_EQ(received.front(), L"before");

    // The numbered lines that arrived, in order, with one gap where the report stands, of its size.
    long expected = 0;
    long reports = 0;
    for (std::size_t index = 1; index + 1 < received.size(); ++index) {
        long number = -1;
        if (std::swscanf(received[index].c_str(), L"SharedMemoryLog dropped %ld lines", &number) == 1) {
            ++reports;
            EXPECT_GT(number, 0);
            expected += number;
            continue;
        }
        ASSERT_EQ(std::swscanf(received[index].c_str(), L"%ld", &number), 1) << received[index];
        ASSERT_EQ(number, expected) << "a line went missing uncounted";
        ++expected;
    }
    EXPECT_EQ(expected, kLines) << "every line arrives or is counted";
    EXPECT_EQ(reports, 1) << "one report where the lines went missing";
}

INSTANTIATE_TEST_SUITE_P(Viewers, StoppedViewer,
                         ::testing::Values(StoppedViewerCase{"WaitingForLines", false},
                                           StoppedViewerCase{"HoldingTheMutex", true}),
                         [](const ::testing::TestParamInfo<StoppedViewerCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// A writer's clock that runs an hour ahead at every look, and counts the looks: a writer waiting for the
// viewer looks at it between its waits, and by this clock it has waited for hours.
class FlyingTicks : public Vantrel::Platform::TickSource {
public:
    std::uint32_t milliseconds() const override {
        const std::lock_guard<std::mutex> hold(m_lock);
        ++m_looks;
        m_changed.notify_all();
        return m_now += 3600000;
    }
    void writerDone() {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
        m_changed.notify_all();
    }
    // Until the clock was looked at `looks` times or the writer is done.
    void waitForLooksOrDone(int looks) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_looks >= looks || m_done; });
    }

private:
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable std::uint32_t m_now = 0;
    mutable int m_looks = 0;
    bool m_done = false;
};

// A write looks at its clock once or twice before it could wait for the viewer.
constexpr int kLooksOfAWaitingWriter = 6;

struct LateViewerCase {
    const char* name;
    bool comesBack; // reads at last, or withdraws
};

void PrintTo(const LateViewerCase& late, std::ostream* out) {
    *out << late.name;
}

class LateViewer : public SharedLogReaderTest, public ::testing::WithParamInterface<LateViewerCase> {};

} // namespace

// A busy machine can hold the viewer up for long while a writer hands it an overflow: the writer waits as
// long as the viewer is there, however long that is, and stops waiting once it has gone.
TEST_P(LateViewer, AWriterWaitsForItWhileItIsThere) {
    ASSERT_TRUE(m_reader->open()) << m_reader->lastError();
    // Short lines up to the area's brim: flushed, they are more messages than the socket holds.
    Lines expected;
    std::size_t used = 0;
    for (int n = 0;; ++n) {
        const std::string line = std::to_string(n);
        if (used + line.size() + 2 > kLogTextUnits)
            break;
        m_writer->writeNarrow((line + "\n").c_str());
        used += line.size() + 1;
        expected.emplace_back(line.begin(), line.end());
    }
    FlyingTicks ticks;
    SharedMemoryLog lateWriter(true, &ticks);
    std::thread writing([&] {
        lateWriter.writeNarrow("last\n");
        ticks.writerDone();
    });
    ticks.waitForLooksOrDone(kLooksOfAWaitingWriter);
    if (GetParam().comesBack) {
        m_reader->readAvailable();
        writing.join();
        expected.push_back(L"last");
        EXPECT_EQ(m_collector.lines().size(), expected.size());
        EXPECT_EQ(m_collector.lines(), expected);
    } else {
        m_reader->close();
        writing.join();
        EXPECT_EQ(m_collector.lines(), Lines{});
    }
}

INSTANTIATE_TEST_SUITE_P(Viewers, LateViewer,
                         ::testing::Values(LateViewerCase{"ComesBack", true}, LateViewerCase{"Withdraws", false}),
                         [](const ::testing::TestParamInfo<LateViewerCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

constexpr int kWriterCount = 4;
constexpr long kLinesPerWriter = 100000;

// A consumer that keeps up, and one slow enough that the writers overflow the area and hand their lines
// over the socket.
struct ConsumerCase {
    const char* name;
    std::chrono::microseconds pausePerBatch;
};

void PrintTo(const ConsumerCase& consumer, std::ostream* out) {
    *out << consumer.name;
}

class WriterProcesses : public SharedLogReaderTest, public ::testing::WithParamInterface<ConsumerCase> {};

} // namespace

TEST_P(WriterProcesses, EveryLineArrivesOnceInEachWritersOrder) {
    const std::string writerProgram = BuiltProgram("logviewer_test_writer");
    ASSERT_TRUE(std::filesystem::exists(writerProgram)) << writerProgram;
    const auto pause = GetParam().pausePerBatch;
    SharedLogReader reader([&](SharedLogReader::LineBatch&& lines) {
        m_collector.add(std::move(lines));
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    });
    m_reader.reset();
    ASSERT_TRUE(reader.open()) << reader.lastError();
    reader.start();

    std::vector<pid_t> writers;
    for (int id = 0; id < kWriterCount; ++id) {
        writers.push_back(StartProgram(
            {writerProgram, "--id", std::to_string(id), "--lines", std::to_string(kLinesPerWriter)}));
        ASSERT_GT(writers.back(), 0);
    }
    for (const pid_t writer : writers)
        EXPECT_EQ(WaitForExit(writer), 0);
    const std::size_t total = kWriterCount * kLinesPerWriter;
    EXPECT_TRUE(m_collector.waitFor(total));
    reader.close();

    const Lines lines = m_collector.lines();
    EXPECT_EQ(lines.size(), total);
    std::map<int, long> next;
    int faults = 0;
    for (const std::wstring& line : lines) {
        int id = -1;
        long number = -1;
        if (std::swscanf(line.c_str(), L"w%d %ld", &id, &number) != 2 || next[id] != number) {
            if (++faults <= 5) {
                ADD_FAILURE() << "out of order or unknown: \"" << std::string(line.begin(), line.end())
                              << "\" where w" << id << " " << next[id] << " was due";
            }
        }
        next[id] = number + 1;
    }
    for (int id = 0; id < kWriterCount; ++id)
        EXPECT_EQ(next[id], kLinesPerWriter) << "writer " << id;
    RecordProperty("overflowed_lines", static_cast<int>(reader.overflowLineCount()));
    if (pause.count() > 0) {
        EXPECT_GT(reader.overflowLineCount(), 0u)
            << "the slow consumer should have made the writers overflow";
    }
}

INSTANTIATE_TEST_SUITE_P(Consumers, WriterProcesses,
                         ::testing::Values(ConsumerCase{"KeepsUp", std::chrono::microseconds(0)},
                                           ConsumerCase{"Slow", std::chrono::microseconds(3000)}),
                         [](const ::testing::TestParamInfo<ConsumerCase>& info) {
                             return std::string(info.param.name);
                         });
