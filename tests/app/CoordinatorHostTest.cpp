// The product's own answers to the Coordinator's settings operations and run import, which no screen
// replaces: the default host carries them out.

#include "CoordinatorTestSupport.h"

#include "ControllerCommandCodes.h"
#include "FileChooser.h"
#include "ScriptedFileChooser.h"
#include "TestsSettingsManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tests the plain CoordinatorHost by calling it directly, while the recording host of the base
// stays installed. The name m_product here hides the recording product of CoordinatorFixture, so
// posted messages have to be read through the base's postedSince.
class ProductHostTest : public CoordinatorFixture {
protected:
    CoordinatorHost m_product;
    TestsSettingsManager m_tests;
    // Declared after m_tests, so the seam is released before the manager it points to is
    // destroyed.
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useTests{&m_tests};
};

// The comparison is exact: "yes" in lower case and an empty field both count as no.
TEST_F(ProductHostTest, LockedTestsAreEditableOnlyForAnExactYes) {
    for (const auto& [text, allowed] : std::vector<std::pair<const wchar_t*, bool>>{
             {L"Yes", true}, {L"No", false}, {L"yes", false}, {L"", false}}) {
        m_tests.firstRecord("TestsSettings")->setFieldText(L"AllowLockedTestsEdited", text);
        EXPECT_EQ(m_product.allowLockedTestsEdited(), allowed) << Vantrel::Text::ToUtf8(text);
    }
}

TEST_F(ProductHostTest, TheStandSetupGoesToTheControllerAsOneGroupWithTheLoadLimits) {
    // Commands sent during the set-up are dropped, so that front() is the first command of this
    // call.
    m_controller.clearSent();
    m_product.sendStandSetupToController();
    std::vector<std::int32_t> codes;
    for (const ControllerCommandSink::SentCommand& command : m_controller.sent())
        codes.push_back(command.m_code);
    // Also stops the test before front() and back() could meet an empty list.
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(codes.front(), cControllerCommand_beginCommandGroup);
    EXPECT_EQ(codes.back(), cControllerCommand_endCommandGroup);
    // The limits may come in any order; they just have to be sent.
    for (const std::int32_t code : {cControllerCommand_setMaxLoadCellPercent, cControllerCommand_setPinchLoad,
                                    cControllerCommand_setGripLoad, cControllerCommand_setOutputs})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// The chosen data file comes back with its extension; a cancel is empty, and an import without a test
// or of files that are not there adds no run.
TEST_F(ProductHostTest, ARunFileIsChosenAndAnImportNeedsATestAndItsFiles) {
    ScriptedFileChooser chooser;
    ZendalInstanceSeam<FileChooser>::Scoped useChooser(&chooser);
    // The answer has no extension, so the .vntrundata expected below is added by the host.
    chooser.answer({L"/d/Runs/T_3"});
    EXPECT_EQ(m_product.chooseRunFileToImport(), L"/d/Runs/T_3.vntrundata");
    ASSERT_EQ(chooser.m_requests.size(), 1u);
    EXPECT_EQ(chooser.m_requests[0].m_kind, FileChooser::Kind::Open);
    chooser.cancel();
    EXPECT_EQ(m_product.chooseRunFileToImport(), L"");

    gKvTestPtr.reset();
    // Without a current test the call has nothing to add to and must simply return.
    m_product.importStoredRun(L"/d/Runs/T_3.vntcoefs", L"/d/Runs/T_3.vntrundata");
    gKvTestPtr = MakeCounted<KvTest>();
    const std::wstring missing = Vantrel::Text::FromUtf8(dataDir() + "/Runs/T_3");
    m_product.importStoredRun(missing + L".vntcoefs", missing + L".vntrundata");
    EXPECT_TRUE(gKvTestPtr->runs().empty());
}

// With two runs selected, the first of them is flagged: index 1 becomes true and index 2 stays
// false.
TEST_F(ProductHostTest, TheSelectedRunAloneDrawsItsGraphsAgain) {
    // No current test has been made yet, so this call has to do nothing.
    m_product.flagSelectedRunChanged();
    gKvTestPtr = MakeCounted<KvTest>();
    std::vector<KvRunPtr> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(MakeCounted<KvRun>());
        // Cleared first, so that a true value later can come only from flagSelectedRunChanged.
        runs.back()->setNeedsGraphs(false);
        gKvTestPtr->runs().push_back(runs.back());
    }
    runs[1]->setSelected(1);
    runs[2]->setSelected(1);
    m_product.flagSelectedRunChanged();
    EXPECT_EQ((std::vector<bool>{runs[0]->needsGraphs(), runs[1]->needsGraphs(), runs[2]->needsGraphs()}),
              (std::vector<bool>{false, true, false}));
}

} // namespace
