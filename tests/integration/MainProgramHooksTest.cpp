// The product's own answers where no screen installs one: after a run of the fixture test, "ImportRun"
// with the run's stored data file chosen adds that run again with its samples and results (a cancelled
// choice adds nothing), and an action left for after the test runs on a following frame; and once the
// program runs, no seam it must fill is left at its test default.

#include "DeferredTestActions.h"
#include "FileChooser.h"
#include "MainProgramFixture.h"
#include "ScriptedFileChooser.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MainProgramHooksTest : public MainProgramFixture {};
// A suite of its own: the program runs once per test process (its application window's state machine is
// the process's one).
class MainProgramSeamsTest : public MainProgramFixture {};

// The run's stored data file in the data folder's runs, once both of its files are there.
std::string StoredRunData(const std::string& dataDir) {
    std::string data;
    bool coefficients = false;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/Runs", failed)) {
        if (entry.path().extension() == ".vntrundata")
            data = entry.path().string();
        coefficients = coefficients || entry.path().extension() == ".vntcoefs";
    }
    return coefficients ? data : std::string();
}

TEST_F(MainProgramHooksTest, ImportRunAddsTheChosenStoredRunAndADeferredActionRuns) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    ScriptedFileChooser chooser;
    ZendalInstanceSeam<FileChooser>::Scoped useChooser(&chooser);
    std::string stored;
    std::size_t runsAfterCancel = 0;
    std::size_t samplesOfTheRun = 0;
    std::size_t resultsOfTheRun = 0;
    KvRunPtr imported;
    bool deferredRan = false;
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([] {});
    steps.push_back([&] {
        stored = StoredRunData(dataDir());
        if (stored.empty())
            return false;
        samplesOfTheRun = gKvTestPtr->runs().front()->samples().size();
        resultsOfTheRun = gKvTestPtr->runs().front()->coefficients().size();
        chooser.cancel();
        ScriptedApplication::post(L"ImportRun");
        DeferredTestActions::append([&deferredRan] { deferredRan = true; });
        return true;
    });
    steps.push_back([&] {
        runsAfterCancel = gKvTestPtr->runs().size();
        chooser.answer({Vantrel::Text::FromUtf8(stored)});
        ScriptedApplication::post(L"ImportRun");
        return true;
    });
    steps.push_back([&] {
        if (gKvTestPtr->runs().size() < 2)
            return false;
        imported = gKvTestPtr->runs().back();
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    });
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size()) << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_TRUE(deferredRan);
    EXPECT_EQ(runsAfterCancel, 1u) << "a cancelled choice imports nothing";
    ASSERT_TRUE(imported);
    EXPECT_GT(samplesOfTheRun, 0u);
    EXPECT_GT(resultsOfTheRun, 0u);
    EXPECT_EQ(imported->samples().size(), samplesOfTheRun);
    EXPECT_EQ(imported->coefficients().size(), resultsOfTheRun) << "the stored run's results come with it";
    ASSERT_EQ(chooser.m_requests.size(), 2u);
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
    expectNoExceptionLogged();
}

// Each seam's own screen or start-up step installed it; only those whose default is the product's own
// behaviour are left, and the start-up's check names none in the main log.
TEST_F(MainProgramSeamsTest, NoSeamIsLeftAtItsTestDefaultOnceTheProgramRuns) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    std::vector<std::string> left;
    std::vector<ZendalSeamRegistry::Seam> seams;
    const std::vector<ScriptedApplication::Step> steps{[&] {
        left = ZendalSeamRegistry::leftAtTestDefaults();
        seams = ZendalSeamRegistry::seams();
        TarvishProduct::instance().osMain()->closeMainWindow();
        return true;
    }};
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size());
    std::string names;
    for (const std::string& name : left)
        names += name + "\n";
    EXPECT_TRUE(left.empty()) << "left at their test defaults:\n" << names;

    std::vector<std::string> byDesign;
    for (const ZendalSeamRegistry::Seam& seam : seams) {
        if (seam.byDefault == ZendalSeamRegistry::Default::Real && !seam.installed)
            byDesign.push_back(seam.name);
    }
    EXPECT_EQ(byDesign, (std::vector<std::string>{"CoordinatorHost", "DataStepEditorPages", "FileChooser",
                                                  "InstallCurrentGraphKind", "RunExportServices"}));
    const auto installer = [&](const std::string& name) {
        for (const ZendalSeamRegistry::Seam& seam : seams) {
            if (seam.name == name)
                return seam.installer;
        }
        return std::string("(no such seam)");
    };
    EXPECT_NE(installer("FormulaKeyButtons").find("InstallDesktops"), std::string::npos)
        << installer("FormulaKeyButtons");
    EXPECT_NE(installer("CoordinatorHost::setCellEditEnder").find("InstallRunViews"), std::string::npos)
        << installer("CoordinatorHost::setCellEditEnder");
    EXPECT_NE(installer("CurrentTestOfRuns").find("installForProduct"), std::string::npos)
        << installer("CurrentTestOfRuns");
    const std::wstring log =
        Vantrel::Text::FromUtf16LeBytes(ProcessTest::ReadFile(dataDir() + "/mainlog.txt"));
    EXPECT_EQ(log.find(L"Seam left at its default"), std::wstring::npos) << Vantrel::Text::ToUtf8(log);
    expectNoExceptionLogged();
}

} // namespace
