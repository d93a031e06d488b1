// The shared-memory log between processes: writers in helper processes, this process as the viewer.
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "TempDataFolder.h"
#include "TestLogViewer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// Without the variable the path is relative to the current directory.
std::string HelperPath() {
    const char* root = std::getenv("VANTREL_TEST_BINARY_DIR");
    return std::string(root ? root : ".") + "/bin/vntlog_test_helper";
}

// Starts the helper with `arguments`; `environment` entries replace the inherited ones of that name.
pid_t StartHelper(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                  int* output = nullptr) {
    // These strings own the text that argv points into, so the vector must not change once the
    // pointers are taken. The first entry is the program's own path, as argv[0].
    std::vector<std::string> argumentText{HelperPath()};
    argumentText.insert(argumentText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argumentText)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    std::vector<std::string> environmentText(environment);
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // Compares the name together with its "=", so an own entry "PATHS=x" does not replace an
        // inherited "PATH".
        for (const std::string& own : environment)
            replaced = replaced || own.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            environmentText.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& text : environmentText)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (output) {
        if (::pipe(pipeEnds) != 0)
            return -1;
        // The helper's standard output becomes the write end of the pipe; it has no use for the
        // read end.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end, otherwise a read would never see the end of
    // the output after the helper exits. The read end passes to the caller, who closes it.
    if (output) {
        ::close(pipeEnds[1]);
        *output = pipeEnds[0];
    }
    // posix_spawn returns an error number instead of setting errno, so 0 is the only success.
    return failed == 0 ? pid : -1;
}

// Waits for the process to end and reaps it. A death by signal is reported as the shell does, so
// SIGKILL (9) gives 137.
int ExitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Cuts each unit down to one char, which is right only for ASCII text such as the helper's lines.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(SharedLogProcessTest, LinesOfTwoWriterProcessesArriveWholeAndInOrder) {
    TestLogViewer viewer;
    ASSERT_TRUE(viewer.ready());
    constexpr int kLines = 3000;
    constexpr int kWidth = 40;
    const pid_t first = StartHelper({"write", "1", std::to_string(kLines), std::to_string(kWidth)});
    const pid_t second = StartHelper({"write", "2", std::to_string(kLines), std::to_string(kWidth)});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    std::vector<std::u16string> lines;
    int running = 2;
    int codes[2] = {-1, -1};
    while (running > 0) {
        // The bounded wait keeps the loop going round to notice a writer's exit even when no more
        // lines come.
        viewer.event().wait(10);
        const std::vector<std::u16string> taken = viewer.takeLines();
        lines.insert(lines.end(), taken.begin(), taken.end());
        for (int index = 0; index < 2; ++index) {
            const pid_t pid = index == 0 ? first : second;
            int status = 0;
            // A code of -1 marks a writer not yet reaped. Once reaped its pid must not be waited
            // for again.
            if (codes[index] == -1 && ::waitpid(pid, &status, WNOHANG) == pid) {
                codes[index] = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                --running;
            }
        }
    }
    // Picks up lines written between the last take and the exit of the last writer.
    const std::vector<std::u16string> rest = viewer.takeLines();
    lines.insert(lines.end(), rest.begin(), rest.end());
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 0);

    // The next index expected from each writer, starting at 0. Lines of the two may interleave
    // freely; only the order within one writer is fixed.
    std::map<int, int> next;
    for (const std::u16string& wide : lines) {
        const std::string line = Narrow(wide);
        int id = 0;
        int index = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "w%d %d", &id, &index), 2) << line;
        const std::string expected = "w" + std::to_string(id) + " " + std::to_string(index) + " " +
                                     std::string(kWidth, static_cast<char>('a' + index % 26));
        ASSERT_EQ(line, expected) << "a line arrived cut or mixed";
        ASSERT_EQ(index, next[id]) << "writer " << id << " out of order";
        ++next[id];
    }
    EXPECT_EQ(next[1], kLines);
    EXPECT_EQ(next[2], kLines);
}

TEST(SharedLogProcessTest, AWriterKilledWhileHoldingTheLogMutexBlocksNoOne) {
    TestLogViewer viewer;
    ASSERT_TRUE(viewer.ready());
    int output = -1;
    const pid_t holder = StartHelper({"hold"}, {}, &output);
    ASSERT_GT(holder, 0);
    char said[8] = {};
    // Blocks until the helper has reported, so the mutex is held before it is tried.
    ASSERT_EQ(::read(output, said, 5), 5);
    ::close(output);
    ASSERT_EQ(std::string(said, 5), "held\n");
    // A try without waiting. Should it succeed, the mutex is given back so that the rest of the
    // test is not blocked by it.
    const bool taken = viewer.mutex().lock(0);
    if (taken)
        viewer.mutex().unlock();
    EXPECT_FALSE(taken) << "the helper holds the mutex";

    // SIGKILL cannot be caught, so the helper has no chance to release the mutex. Reaping it next
    // makes sure it is gone before the write.
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);

    SharedMemoryLog::instance().writeNarrow("after the kill\n");
    EXPECT_EQ(viewer.takeLines(), (std::vector<std::u16string>{u"after the kill"}));
}

TEST(SharedLogProcessTest, WithoutAViewerWritingCreatesNothing) {
    const std::string root = MakeTempFolder("vantrel-quiet-");
    const std::string runtime = root + "/run";
    const pid_t writer = StartHelper({"quiet"}, {"VANTREL_RUNTIME_DIR=" + runtime});
    ASSERT_GT(writer, 0);
    EXPECT_EQ(ExitCode(writer), 0);

    std::vector<std::string> made;
    std::error_code ignored;
    // With the error code given, a missing folder yields an empty range instead of an exception,
    // and so counts as nothing made. Bare directories are allowed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(runtime, ignored)) {
        if (!entry.is_directory())
            made.push_back(entry.path().string());
    }
    // The message is evaluated only on failure, when there is a first entry.
    EXPECT_TRUE(made.empty()) << made.front();

    const char* own = std::getenv("VANTREL_RUNTIME_DIR");
    // Copied, because setenv may invalidate the pointer getenv returned.
    const std::string previous = own ? own : "";
    ::setenv("VANTREL_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string segment =
        Vantrel::Platform::SharedMemorySegment::filePath(Vantrel::SharedLog::kLogMapName);
    ::setenv("VANTREL_RUNTIME_DIR", previous.c_str(), 1);
    // An empty path would make the check below pass without looking at anything.
    ASSERT_FALSE(segment.empty());
    EXPECT_FALSE(std::filesystem::exists(segment));
    RemoveTree(root);
}
