// The ask step's table as the operator meets it: the table file picked with "BrowseTable" from the
// tests folder (its bare name kept in the step), the fixture test run to the table prompt and answered,
// the chosen row's values set as test variables, its texts as written whether the file is UTF-8 or
// Latin-1; a file picked outside the tests folder refused with a message, the step left as it was.
// And the pause and resume of a running test, each logged.

#include "ComboButton.h"
#include "FileChooser.h"
#include "FormPromptTable.h"
#include "FormTestView.h"
#include "KvAskStep.h"
#include "MainProgramFixture.h"
#include "NimbralOSDataServices.h"
#include "PopupMessageBox.h"
#include "ScriptedFileChooser.h"
#include "TestDesktopServices.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutLabel.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// One parameter of the browse test. The `accepted` flag steers it twice: it chooses which steps
// are appended to the script, and which checks run once the program has ended.
struct TableCase {
    const char* name;
    const char* folder; // where the picked file lies, under the data folder
    // Kept as raw bytes and written to disk unchanged, so the escapes in the literal alone decide
    // the file's encoding.
    std::string bytes;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TableCase. Failure messages then show the case's name.
void PrintTo(const TableCase& table, std::ostream* out) {
    *out << table.name;
}

// The first two rows hold the same text in two encodings: "ö" is C3 B6 in UTF-8 and F6 in Latin-1.
// The literals break off before "e, Einheit" because a hex escape takes every hex digit that
// follows, so \x9F or \xDF directly before "e" would be read as one longer escape. \xB5 before "m"
// needs no break, as "m" is no hex digit.
const TableCase kTables[] = {
    {"Utf8", "Tests",
     "Teil, Gr\xC3\xB6\xC3\x9F"
     "e, Einheit\nFeder A, 1.5, mm\nFeder B, 2.25, \xC2\xB5m\n",
     true},
    {"Latin1", "Tests",
     "Teil, Gr\xF6\xDF"
     "e, Einheit\nFeder A, 1.5, mm\nFeder B, 2.25, \xB5m\n",
     true},
    {"Outside", "Elsewhere",
     "Teil, Gr\xC3\xB6\xC3\x9F"
     "e, Einheit\nFeder A, 1.5, mm\n",
     false},
};

const std::wstring kSize = L"Gr\u00F6\u00DFe";

class MainProgramTablePromptTest : public MainProgramFixture,
                                   public testing::WithParamInterface<TableCase> {};

// A suite of its own: the program runs once per test process.
class MainProgramPauseTest : public MainProgramFixture {};

// Finds the first ask step of the current test, or null when there is no test or no such step. The
// pointer does not own the step and the current test can be replaced, so each script step looks it
// up again.
KvAskStep* AskStep() {
    if (!gKvTestPtr)
        return nullptr;
    for (const KvTestStepPtr& step : gKvTestPtr->steps())
        if (auto* const ask = dynamic_cast<KvAskStep*>(step.get()))
            return ask;
    return nullptr;
}

// The step must have a CoefFileName coefficient, as the result of the lookup is dereferenced
// directly. An empty text means that no table has been picked.
std::wstring TableFileOf(const KvAskStep& step) {
    return step.findCoefficient(ZendalDataGuid(L"CoefFileName"))->valueHolder()->toWideString();
}

// Compares addresses, not contents, so two steps of the same class stay distinct. It needs a
// current test and gives -1 when that test does not hold the step.
std::int32_t StepIndexOf(const KvTestStep* wanted) {
    const std::vector<KvTestStepPtr>& steps = gKvTestPtr->steps();
    for (std::size_t index = 0; index < steps.size(); ++index)
        if (steps[index].get() == wanted)
            return static_cast<std::int32_t>(index);
    return -1;
}

// The operator's steps up to the opened fixture test, an ask step for a table before its pull.
std::vector<ScriptedApplication::Step> OpenFixtureWithTableAskSteps() {
    // Each step returns false until the screen it needs is there, and true once it has acted. The
    // test compares the number of steps done with the number given, so a step that stays false
    // shows up as a failure.
    return {
        [] {
            if (ScriptedApplication::currentState() != L"StandardDesktop" ||
                !dynamic_cast<FormTestView*>(CentrePage()) || !StartUpMessagesPutAway())
                return false;
            MakeFixtureTest(
                {{L"KvAskStep", {{L"CoefPrompt", L"Which spring?"}, {L"CoefAskType", L"AskIsTable"}}}});
            // The test built here is saved and then dropped from gKvTestPtr, so the next step's
            // check cannot be met by this in-memory copy. The list is refreshed before the
            // selection so that it can contain the new file, and cleared so that the fixture is
            // the one test selected when "RunTest" is handled.
            EXPECT_TRUE(SaveCurrentTest(gKvTestPtr, L"Fixture.vnttestdef", true));
            gKvTestPtr.reset();
            TestManager::instance().refresh({});
            TestManager::instance().deselectAll();
            TestManager::instance().selectByName(kFixture);
            ScriptedApplication::post(L"RunTest");
            return true;
        },
        [] {
            // The null check must come first. Looking for the ask step last also confirms that it
            // came through saving and loading.
            return gKvTestPtr && gKvTestPtr->testName() == kFixture &&
                   dynamic_cast<PanelLowerLeft*>(CentrePage()) && AskStep();
        },
    };
}

TEST_P(MainProgramTablePromptTest, ABrowsedTableRunsToItsPromptAndTheAnswerSetsTheRowsVariables) {
    const TableCase& c = GetParam();
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    ScriptedFileChooser chooser;
    // Declared after the chooser, so it is destroyed first and does not outlast the object it
    // refers to.
    ZendalInstanceSeam<FileChooser>::Scoped useChooser(&chooser);
    std::filesystem::create_directories(dataDir() + "/" + c.folder);
    const std::string picked = dataDir() + "/" + c.folder + "/Springs.csv";
    // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of this
    // statement, so the file is complete before the program starts.
    std::ofstream(picked, std::ios::binary) << c.bytes;

    // A starting value that is not empty, because the refused case expects an empty name: a script
    // that never got as far as reading the step would otherwise pass that check.
    std::wstring storedName = L"(not browsed)";
    std::wstring shownMessage;
    Texts shownColumns;
    Texts shownNames;
    std::wstring sizeValue;
    std::wstring unitText;
    std::vector<ScriptedApplication::Step> steps = OpenFixtureWithTableAskSteps();
    steps.push_back([&] {
        // The step is selected and the chooser's answer set before the event is posted, so both
        // are in place whenever the event is handled.
        gKvTestPtr->selectStep(StepIndexOf(AskStep()));
        chooser.answer({Vantrel::Text::FromUtf8(picked)});
        ScriptedApplication::post(L"BrowseTable");
        return true;
    });
    if (c.accepted) {
        steps.push_back([&] {
            // The ask step starts without a table file, so a name that is no longer empty shows
            // that the browse has been handled. Starting the test earlier would run it without the
            // table.
            if (TableFileOf(*AskStep()).empty())
                return false;
            storedName = TableFileOf(*AskStep());
            ScriptedApplication::post(L"StartTest");
            return true;
        });
        steps.push_back([&] {
            FormPromptTable* const popup = NewestPopupForm<FormPromptTable>();
            // The popup can be found before its choice button exists, so both are awaited before
            // anything is read from it.
            if (!popup || !popup->choiceButton())
                return false;
            // Of the file's three columns, "Teil" is expected to be missing here: its values name
            // the rows, such as "Feder A", while "Größe" and "Einheit" remain as value columns.
            shownColumns = FormPromptTable::table().columnNames;
            shownNames = popup->choiceButton()->shownNames();
            // The second row, as the operator steps to it, and Enter.
            ClickAt(*popup->choiceButton(), 10, 10);
            return true;
        });
        steps.push_back([&] {
            FormPromptTable* const popup = NewestPopupForm<FormPromptTable>();
            // Enter waits until the popup reports the second row. Confirming the first row instead
            // would give 1.5 and "mm", not the expected 2.25 and "µm".
            if (!popup || popup->choice() != L"TableChoice2")
                return false;
            ScriptedApplication::pressKey(SDLK_RETURN, KMOD_NONE);
            return true;
        });
        steps.push_back([&] {
            // A test that is not running may simply not have started, so a recorded run is
            // required as well before the variables are read.
            if (NewestPopupForm<FormPromptTable>() || !gKvTestPtr || gKvTestPtr->isRunning() ||
                gKvTestPtr->runs().empty())
                return false;
            // A column's name in square brackets is replaced by the chosen row's value: for the
            // second row "[Größe]" gives 2.25 and "[Einheit]" gives "µm". Both are read before the
            // window is closed, while the test is still there.
            sizeValue = gKvTestPtr->substituteVariables(L"[" + kSize + L"]");
            unitText = gKvTestPtr->substituteVariables(L"[Einheit]");
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        });
    } else {
        steps.push_back([&] {
            PopupMessageBox* const message = NewestPopupForm<PopupMessageBox>();
            if (!message)
                return false;
            // If the label is of another type, the text stays empty and the comparison with the
            // expected phrase fails.
            if (const auto* label = dynamic_cast<const ZendalLayoutLabel*>(message->messageLabel().get()))
                shownMessage = label->text();
            // Read only once the message is up, when the pick has already been refused, so a name
            // stored in spite of the refusal would be seen.
            storedName = TableFileOf(*AskStep());
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        });
    }
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();

    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    ASSERT_EQ(chooser.m_requests.size(), 1u);
    if (!c.accepted) {
        EXPECT_EQ(storedName, L"") << "the step keeps its table";
        EXPECT_EQ(shownMessage,
                  ZendiTextManager::instance().phraseText(ZendalDataGuid(L"TableNotInTestsFolder")));
        expectNoExceptionLogged();
        return;
    }
    EXPECT_EQ(storedName, L"Springs.csv");
    EXPECT_EQ(shownColumns, (Texts{kSize, L"Einheit"}));
    EXPECT_EQ(shownNames, (Texts{L"Feder A", L"Feder B"}));
    // Compared as a number, so the text may carry extra zeros. 2.25 has an exact binary form, so
    // plain equality works, and text that is not a number converts to 0 and fails.
    EXPECT_EQ(std::wcstod(sizeValue.c_str(), nullptr), 2.25) << Vantrel::Text::ToUtf8(sizeValue);
    EXPECT_EQ(unitText, L"\u00B5m");
    expectRelayedPull("the pull after the answer");
    expectNoExceptionLogged();
}

// The generator ends each test's name with the case's name, such as "Utf8", in place of an index.
// GoogleTest needs these names to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Table, MainProgramTablePromptTest, testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// The data services of the program, the debug log's lines also kept for the test.
class KeepingDataServices : public NimbralOSDataServices {
public:
    // Keeps the text exactly as passed, line end included, and then forwards it so the usual log
    // is still written.
    void writeDebugLog(const std::wstring& text) override {
        lines.push_back(text);
        NimbralOSDataServices::writeDebugLog(text);
    }
    Texts lines;
};

// The test control toolbar's button of the event, once it shows.
const ZendalLayoutWindow* ToolbarButton(const wchar_t* id) {
    const SmartCountedPtr<ZendalLayoutWindow>& toolbar = Coordinator::instance().centreToolbar();
    if (!toolbar)
        return nullptr;
    // A button marked for removal is skipped, so a step does not click one that is about to
    // disappear when the toolbar changes.
    for (const auto& child : toolbar->children())
        if (const auto* button = dynamic_cast<const ZendalLayoutButton*>(child.get()))
            if (button->eventId().text() == id && !child->isMarkedForRemoval())
                return child.get();
    return nullptr;
}

// The operator pauses the running pull with the toolbar's button and resumes it: both are logged, and
// the run goes on to the target.
TEST_F(MainProgramPauseTest, PauseAndResumeFromTheToolbarAreBothLogged) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    KeepingDataServices services;
    // Stays null until the first step has swapped the services, which tells the code after the run
    // whether there is anything to put back.
    ZendalOSServices* previous = nullptr;
    bool paused = false;
    const auto press = [](const wchar_t* id) {
        const ZendalLayoutWindow* const button = ToolbarButton(id);
        if (!button)
            return false;
        ClickAt(*button, button->width() / 2, button->height() / 2);
        return true;
    };
    std::vector<ScriptedApplication::Step> steps = {
        [&] {
            if (!gKvTestPtr || !gKvTestPtr->isRunning() || !ToolbarButton(L"PauseTest"))
                return false;
            // The button was found just above, so the press is expected to succeed and the step to
            // be done in one go. Were this swap to run twice, `previous` would point to `services`
            // itself and the original would be lost.
            previous = &ZendalOSServices::installed();
            ZendalOSServices::install(&services);
            return press(L"PauseTest");
        },
        [&] {
            if (!AreExtensometersPaused())
                return false;
            paused = true;
            // Gives false while the resume button is not shown yet. Repeating the step is
            // harmless, as it only sets the flag again.
            return press(L"ResumeTest");
        },
        [&] {
            if (AreExtensometersPaused())
                return false;
            // The original services return only after the pause has ended, so the lines of both
            // the pause and the resume can reach `services`.
            ZendalOSServices::install(previous);
            return true;
        },
    };
    installScreens({}, steps, 0, &script, &application);
    runProgram();
    // Covers a run that ended before the third step: the installed services would otherwise still
    // be the local object, which is destroyed when the test returns. After a full script it merely
    // repeats the restore.
    if (previous)
        ZendalOSServices::install(previous);

    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size());
    EXPECT_TRUE(paused);
    Texts pauseLines;
    // Other log lines are filtered out, so the comparison below demands exactly one pause and one
    // resume, in that order.
    std::copy_if(services.lines.begin(), services.lines.end(), std::back_inserter(pauseLines),
                 [](const std::wstring& line) { return line.find(L"Extensometers") != std::wstring::npos; });
    EXPECT_EQ(pauseLines, (Texts{L"pauseExtensometers\n", L"resumeExtensometers\n"}));
    expectRelayedPull("the pull after the resume");
    expectNoExceptionLogged();
}

} // namespace
