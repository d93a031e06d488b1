/*
 * Exercises the file dialog functions through a scripted chooser, the zenity-backed chooser
 * through a small shell script, and the saving of a surface as PNG. In the dialog tests a canned
 * answer is set first, the dialog function sends its request to the installed chooser, and the
 * test then checks both the returned text and the recorded request. The zenity tests hand the
 * answer and exit status to the script through environment variables and read the arguments it
 * received back from a file. Logged failures are read from the log in the temporary data folder.
 */
#include "FileDialogs.h"
#include "FileChooser.h"
#include "ScriptedFileChooser.h"
#include "NimbralOSXPDeviceContext.h"
#include "TempDataFolder.h"
#include "WindowPicture.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZenityFileChooser.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Puts its own texts and its own chooser in place for the life of the fixture. Members are
// destroyed in reverse order, so both scoped seams let go before the objects they point to are
// gone; keep each object declared above its seam.
class FileDialogsTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_texts.addLanguageList(
            SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(L"en", L"English")));
        for (const auto& [key, text] :
             {std::pair{L"OpenTableFile", L"Open a table"}, std::pair{L"ChooseRunToImport", L"Import a run"},
              std::pair{L"OpenTestFile", L"Open a test"}})
            m_texts.languageList(L"en")->addPhrase(
                SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
    std::wstring mainLog() const { return Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt")); }

    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    ScriptedFileChooser m_chooser;
    ZendalInstanceSeam<FileChooser>::Scoped m_useChooser{&m_chooser};
};

struct DialogCase {
    const char* name;
    std::function<bool(std::wstring&)> show;
    FileChooser::Kind kind;
    std::wstring title;
    std::wstring firstFilter;
    std::wstring extension;
};

} // namespace

TEST_F(FileDialogsTest, EachDialogHasItsTitleFilterAndExtension) {
    const DialogCase cases[] = {
        {"table", [](std::wstring& f) { return ChooseTableFile(f, L"/data"); }, FileChooser::Kind::Open,
         L"Open a table", L"Test File(*.csv)", L".csv"},
        {"run", [](std::wstring& f) { return ChooseRunFileToImport(f, L"/data"); }, FileChooser::Kind::Open,
         L"Import a run", L"Run File(*.vntrundata)", L".vntrundata"},
        {"settings", [](std::wstring& f) { return ChooseSettingsFileToRead(f, L"/data"); },
         FileChooser::Kind::Open, L"Read Settings File", L"Settings File(*.txt)", L".txt"},
        {"test", [](std::wstring& f) { return ChooseTestFile(f, L"/data"); }, FileChooser::Kind::Open,
         L"Open a test", L"Test File(*.vnttestdef)", L".vnttestdef"},
        {"save", [](std::wstring& f) { return ChooseTestFileToSave(L"Save the test", f, L"/data"); },
         FileChooser::Kind::Save, L"Save the test", L"Test File(*.vnttestdef)", L".vnttestdef"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_chooser.m_requests.clear();
        // The answer has no extension, so the dialog function has to add its own: /data/run1
        // becomes /data/run1.csv in the table row.
        m_chooser.answer({L"/data/run1"});
        std::wstring file = L"start";
        ASSERT_TRUE(c.show(file));
        EXPECT_EQ(file, L"/data/run1" + c.extension);
        ASSERT_EQ(m_chooser.m_requests.size(), 1u);
        const FileChooser::Request& request = m_chooser.m_requests[0];
        EXPECT_EQ(request.m_kind, c.kind);
        EXPECT_EQ(request.m_title, c.title);
        ASSERT_EQ(request.m_filters.size(), 2u);
        EXPECT_EQ(request.m_filters[0].m_text, c.firstFilter);
        EXPECT_EQ(request.m_filters[0].m_pattern, L"*" + c.extension);
        EXPECT_EQ(request.m_filters[1].m_pattern, L"*.*");
        EXPECT_EQ(request.m_initialFolder, L"/data");
        EXPECT_EQ(request.m_initialName, L"start");
        EXPECT_EQ(request.m_confirmOverwrite, c.kind == FileChooser::Kind::Save);
        EXPECT_FALSE(request.m_multiple);
    }
}

TEST_F(FileDialogsTest, TheExtensionFollowsTheFileNamePartOnly) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"/data/run1", L"/data/run1.vntrundata"},
        {L"/data/my.folder/run1", L"/data/my.folder/run1.vntrundata"},
        {L"/data/run1.old", L"/data/run1.old"},
        {L"/data/.hidden", L"/data/.hidden"},
        {L"run1", L"run1.vntrundata"},
    };
    for (const auto& [chosen, expected] : cases) {
        m_chooser.answer({chosen});
        std::wstring file;
        ASSERT_TRUE(ChooseRunFileToImport(file, L""));
        EXPECT_EQ(file, expected);
    }
}

// Cancel and failure both answer false and leave the caller's file name alone; they differ in that
// a failure is written to the log with the chooser's error text.
TEST_F(FileDialogsTest, CancelAndFailureAnswerFalseAndKeepTheText) {
    m_chooser.m_answer = {FileChooser::Outcome::Cancelled, {}, {}};
    std::wstring file = L"kept";
    EXPECT_FALSE(ChooseTableFile(file, L"/data"));
    EXPECT_EQ(file, L"kept");
    EXPECT_EQ(mainLog(), L"");

    m_chooser.m_answer = {FileChooser::Outcome::Failed, {}, L"no chooser here"};
    EXPECT_FALSE(ChooseTestFile(file, L"/data"));
    EXPECT_EQ(file, L"kept");
    EXPECT_NE(mainLog().find(L"File dialog failed: no chooser here"), std::wstring::npos);

    // Folder browsing differs from the file dialogs: a cancelled call empties the caller's text
    // instead of keeping it.
    std::wstring folder = L"old";
    m_chooser.m_answer = {FileChooser::Outcome::Cancelled, {}, {}};
    EXPECT_FALSE(BrowseForFolder(L"Pick", folder));
    EXPECT_EQ(folder, L"");
    m_chooser.answer({L"/media/usb"});
    ASSERT_TRUE(BrowseForFolder(L"Pick", folder));
    EXPECT_EQ(folder, L"/media/usb");
    EXPECT_EQ(m_chooser.m_requests.back().m_kind, FileChooser::Kind::Folder);
    EXPECT_EQ(m_chooser.m_requests.back().m_title, L"Pick");
}

// Several files come back in one string: the folder, then the bare names, with a zero unit between
// the parts. For the two files here that is 2 + 1 + 5 + 1 + 5 = 14 units, and the size passed in
// has to leave room for a closing zero as well.
TEST_F(FileDialogsTest, SeveralRunFilesComeAsFolderAndNamesBetweenZeroUnits) {
    m_chooser.answer({L"/d/a.csv", L"/d/b.csv"});
    std::wstring files;
    EXPECT_FALSE(ChooseRunFilesToLoad(files, 14, L"/d")); // 14 units and a closing zero do not fit
    EXPECT_EQ(files, L"");
    ASSERT_TRUE(ChooseRunFilesToLoad(files, 15, L"/d"));
    // The length is given because a constructor taking just the literal would stop at the first
    // embedded zero and yield /d.
    EXPECT_EQ(files, std::wstring(L"/d\0a.csv\0b.csv", 14));
    const FileChooser::Request& request = m_chooser.m_requests.back();
    EXPECT_TRUE(request.m_multiple);
    EXPECT_EQ(request.m_title, L"Load Test Runs");
    ASSERT_EQ(request.m_filters.size(), 1u);
    EXPECT_EQ(request.m_filters[0].m_text, L"Csv File(*.csv)");

    m_chooser.answer({L"/d/only"});
    ASSERT_TRUE(ChooseRunFilesToLoad(files, 260, L"/d"));
    EXPECT_EQ(files, L"/d/only"); // no extension for this dialog
}

namespace {

// A stand-in for the desktop's chooser: it writes its arguments one per line to ZENITY_ARGS, prints
// ZENITY_ANSWER and exits with ZENITY_STATUS.
class FakeZenity : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_folder = dataDir() + "/bin";
        std::filesystem::create_directories(m_folder);
        m_program = m_folder + "/zenity";
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // it is made executable and run. The answer is printed without a newline of its own; a
        // test that wants one includes it in the answer.
        std::ofstream(m_program) << "#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > \"$ZENITY_ARGS\"\n"
                                    "printf '%s' \"$ZENITY_ANSWER\"\n"
                                    "exit \"$ZENITY_STATUS\"\n";
        ::chmod(m_program.c_str(), 0755);
        ::setenv("ZENITY_ARGS", (dataDir() + "/args").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ZENITY_ARGS");
        ::unsetenv("ZENITY_ANSWER");
        ::unsetenv("ZENITY_STATUS");
        TempDataFolder::TearDown();
    }
    // Sets what the script will print and return. The child process inherits the environment when
    // it starts, so this has to be called before choose.
    static void Respond(const std::string& answer, int status) {
        ::setenv("ZENITY_ANSWER", answer.c_str(), 1);
        ::setenv("ZENITY_STATUS", std::to_string(status).c_str(), 1);
    }
    // Gives the arguments of the latest run, since the script overwrites the file. An argument
    // with a line break in it would come back as two entries.
    std::vector<std::string> arguments() const {
        std::ifstream in(dataDir() + "/args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string m_folder;
    std::string m_program;
};

} // namespace

TEST_F(FakeZenity, StartsTheChooserWithAnArgumentVectorAndReadsItsAnswer) {
    // The title below contains a shell command substitution that would create this file if a shell
    // expanded it. The file's absence after the call shows that the title arrived as plain text.
    const std::string marker = dataDir() + "/injected";
    FileChooser::Request request;
    request.m_kind = FileChooser::Kind::Save;
    request.m_title = L"Save \"test\" $(touch " + Vantrel::Text::FromUtf8(marker) + L")";
    request.m_filters = {{L"Test File(*.vnttestdef)", L"*.vnttestdef"}};
    request.m_initialFolder = L"/data/tests";
    request.m_initialName = L"Pull test";
    request.m_confirmOverwrite = true;

    ZenityFileChooser chooser(m_program);
    Respond("/data/tests/Pull test\n", 0);
    const FileChooser::Answer answer = chooser.choose(request);
    ASSERT_EQ(answer.m_outcome, FileChooser::Outcome::Chosen);
    EXPECT_EQ(answer.m_paths, std::vector<std::wstring>{L"/data/tests/Pull test"});
    EXPECT_EQ(arguments(),
              (std::vector<std::string>{"--file-selection", "--title=Save \"test\" $(touch " + marker + ")",
                                        "--save", "--confirm-overwrite", "--filename=/data/tests/Pull test",
                                        "--file-filter=Test File(*.vnttestdef) | *.vnttestdef"}));
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Found on PATH by its plain name.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (m_folder + ":" + path).c_str(), 1);
    FileChooser::Request several;
    several.m_multiple = true;
    Respond("/d/a.csv\x1f/d/b c.csv\n", 0);
    // PATH is put back before the assertions, because a failing ASSERT_EQ leaves the test at once
    // and would keep the changed value for later tests.
    const FileChooser::Answer both = ZenityFileChooser().choose(several);
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(both.m_outcome, FileChooser::Outcome::Chosen);
    EXPECT_EQ(both.m_paths, (std::vector<std::wstring>{L"/d/a.csv", L"/d/b c.csv"}));
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--multiple", "--separator=\x1f"}));
}

TEST_F(FakeZenity, CancelFailureAndAMissingChooserAreTold) {
    struct Case {
        const char* answer;
        int status;
        FileChooser::Outcome outcome;
    };
    // Status 1 counts as a cancel. Status 5 is a failure even though a path was printed, and so is
    // status 0 with an empty answer, since success without a path gives the caller nothing to use.
    const Case cases[] = {{"", 1, FileChooser::Outcome::Cancelled},
                          {"/x\n", 5, FileChooser::Outcome::Failed},
                          {"", 0, FileChooser::Outcome::Failed}};
    FileChooser::Request folder;
    folder.m_kind = FileChooser::Kind::Folder;
    for (const Case& c : cases) {
        Respond(c.answer, c.status);
        const FileChooser::Answer answer = ZenityFileChooser(m_program).choose(folder);
        EXPECT_EQ(answer.m_outcome, c.outcome) << c.status;
        EXPECT_TRUE(answer.m_paths.empty());
    }
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--directory"}));

    // The folder in this path was not created, so the program cannot be started. That is reported
    // as an answer with an error text, not as an exception.
    const FileChooser::Answer missing = ZenityFileChooser(dataDir() + "/no/zenity").choose(folder);
    EXPECT_EQ(missing.m_outcome, FileChooser::Outcome::Failed);
    EXPECT_NE(missing.m_error.find(L"No file chooser could be started"), std::wstring::npos);
}

TEST_F(FileDialogsTest, APictureOfTheSurfaceIsSavedAsPng) {
    EXPECT_EQ(FindImageEncoder(L"image/png"), 0);
    EXPECT_EQ(FindImageEncoder(L"image/jpeg"), -1);

    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 20);
    NimbralOSXPDeviceContext dc(surface);
    dc.fillRect(0, 0, 30, 20, {255, 255, 255, 0, false});
    // The blue square covers x 0 to 4, so in the saved first row pixel 0 is blue and pixel 9 is
    // still white.
    dc.fillRect(0, 0, 5, 5, {0, 0, 255, 0, false});
    dc.setOrigin(10, 10); // the picture starts at the surface's corner whatever the origin
    std::filesystem::create_directories(dataDir());
    const std::string png = dataDir() + "/picture.png";
    ASSERT_TRUE(SaveWindowPicturePng(Vantrel::Text::FromUtf8(png), dc, 10, 8));
    cairo_surface_t* const read = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 10);
    EXPECT_EQ(cairo_image_surface_get_height(read), 8);
    cairo_surface_flush(read);
    // A pixel is one 32-bit value with blue in the lowest byte; the mask drops the top byte, which
    // carries no colour. Both indexes are in the first row, so the row stride does not matter.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(read));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[9] & 0xFFFFFF, 0xFFFFFFu);
    cairo_surface_destroy(read);
    cairo_surface_destroy(surface);

    // Nothing to copy: the old file stays.
    NimbralOSDeviceContext bare;
    writeDataFile("old.png", "old");
    EXPECT_FALSE(SaveWindowPicturePng(Vantrel::Text::FromUtf8(dataDir() + "/old.png"), bare, 10, 10));
    EXPECT_EQ(readDataFile("old.png"), "old");
    EXPECT_NE(mainLog().find(L"Picture not saved"), std::wstring::npos);
}
