#include "SharedLogReader.h"
#include "LogViewerTestSupport.h"
#include "MessageSocket.h"
#include "NamedMutex.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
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

    std::string segmentFile() const { return "/dev/shm" + SharedMemorySegment::systemName(kLogMapName); }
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
