/*
 * Checks how the editor's command line is built and that a file name reaches the program whole.
 * The table test compares argument lists for settings of VISUAL and EDITOR; the EditorStart tests
 * call open() and judge it by the child's exit code and the files left on disk. The environment
 * guards must outlive the call under test, since they put the old values back when they go.
 */
#include "EditorLauncher.h"
#include "LogViewerTestSupport.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using Vantrel::LogViewer::EditorLauncher;

namespace {

// Sets or clears an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // Copied, because the text getenv points to may not survive the setenv below.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct EditorCase {
    std::optional<std::string> visual;
    std::optional<std::string> editor;
    std::vector<std::string> expected;
};

} // namespace

TEST(EditorLauncher, ArgumentsComeFromVisualThenEditorThenXdgOpen) {
    const std::string path = "/run/x/vnt a;b $(rm).txt";
    // Runs of blanks and tabs separate words, and a value of blanks alone counts as unset. The
    // path's own blanks, semicolon and $() stay inside the last argument.
    const EditorCase cases[] = {
        {"code  --wait\t-n", "vi", {"code", "--wait", "-n", path}},
        {"   ", "nano -w", {"nano", "-w", path}},
        {std::nullopt, "vi", {"vi", path}},
        {std::nullopt, std::nullopt, {"xdg-open", path}},
        {"", "", {"xdg-open", path}},
    };
    for (const EditorCase& c : cases) {
        const ScopedEnv visual("VISUAL", c.visual);
        const ScopedEnv editor("EDITOR", c.editor);
        EXPECT_EQ(EditorLauncher::editorArguments(path), c.expected)
            << "VISUAL=" << c.visual.value_or("(unset)") << " EDITOR=" << c.editor.value_or("(unset)");
    }
}

class EditorStart : public TempDataFolder {};

// The file name reaches the program as one argument, untouched by any shell.
TEST_F(EditorStart, FileNameIsOneArgumentAndNoShellRuns) {
    std::filesystem::create_directories(dataDir());
    const std::string path = dataDir() + "/vnt name; touch injected $(touch x).txt";
    const ScopedEnv visual("VISUAL", std::nullopt);
    // touch creates a file named exactly as its argument, so the directory afterwards shows what
    // the program was given.
    const ScopedEnv editor("EDITOR", "touch");
    EditorLauncher launcher;
    const pid_t child = launcher.open(path);
    ASSERT_GT(child, 0);
    EXPECT_EQ(LogViewerTest::WaitForExit(child), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_FALSE(std::filesystem::exists("x"));
    // A name split at its blanks would have left more than one entry here or in the working
    // directory.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dataDir()), std::filesystem::directory_iterator()),
        1);
}

TEST_F(EditorStart, AMissingEditorIsAFailure) {
    const ScopedEnv visual("VISUAL", "vantrel-no-such-editor --flag");
    EditorLauncher launcher;
    EXPECT_EQ(launcher.open(dataDir() + "/x.txt"), -1);
}
