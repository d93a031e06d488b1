/*
 * Checks how an export step fills variables into its file name and passes the name to the current
 * test, as results name or archive name. A filled-in name that would leave its folder must fail
 * the step and leave both names alone.
 */
#include "KvExportStep.h"
#include "KvTest.h"
#include "RunEngineSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KvExportStepTest : public RunEngineTest {
protected:
    void SetUp() override {
        RunEngineTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps().push_back(m_step);
        m_step->setStepNo(4);
        // A stored variable, unlike Batch, whose text comes from the prepared answers.
        gKvTestPtr->setVariableText(L"Up", L"..");
        gKvTestPtr->setResultsExportName(L"before");
        gKvTestPtr->setArchiveName(L"before");
        ClearAskAnswers();
    }
    void TearDown() override {
        ClearAskAnswers();
        RunEngineTest::TearDown();
    }
    // The key must belong to the step, because the coefficient found is used without a null check.
    void set(const wchar_t* key, const std::wstring& text) {
        m_step->findCoefficient(ZendalDataGuid(key))->valueHolder()->fromWideString(text);
    }

    SmartCountedPtr<KvExportStep> m_step{new KvExportStep};
};

TEST_F(KvExportStepTest, NamesTheNextExportWithTheVariablesFilledIn) {
    struct Case {
        const char* name;
        const wchar_t* kind;
        const wchar_t* fileName;
        const wchar_t* answer;
        const wchar_t* results;
        const wchar_t* archive;
        const wchar_t* error;
    };
    // The 4 is the step number given in SetUp; the refused text follows the colon.
    const wchar_t* const left = L"At step #4 Export file name leaves its folder: ";
    // Separators written in the file name itself are allowed, as in ..\out/B7. The same characters
    // arriving through a variable are refused, and the error quotes the variable's text.
    const Case cases[] = {
        {"results", L"ExportSomethingResults", L"[Batch]_pull", L"B7", L"B7_pull", L"before", L""},
        {"archive", L"ExportSomethingArchive", L"[Batch]", L"B7", L"before", L"B7", L""},
        {"the test's own folders", L"ExportSomethingResults", L"..\\out/[Batch]", L"B7", L"..\\out/B7", L"before", L""},
        {"an answer with a separator", L"ExportSomethingResults", L"[Batch]", L"a\\b", L"before", L"before", L"a\\b"},
        {"a variable going up", L"ExportSomethingArchive", L"[Up]", L"B7", L"before", L"before", L".."},
        {"an absolute answer", L"ExportSomethingResults", L"[Batch]", L"C:", L"before", L"before", L"C:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_step->reset();
        // Both names start from a known text, so a name still reading "before" was not touched.
        gKvTestPtr->setResultsExportName(L"before");
        gKvTestPtr->setArchiveName(L"before");
        SetAskAnswer(L"Batch", c.answer);
        set(L"CoefExportSomething", c.kind);
        set(L"CoefFileName", c.fileName);
        KvRunStatus status;
        // One call settles the export, and it returns false on success and on failure alike;
        // m_failed tells them apart.
        EXPECT_FALSE(m_step->doRunAction(status));
        EXPECT_FALSE(m_step->m_started);
        EXPECT_FALSE(m_step->m_done);
        EXPECT_EQ(gKvTestPtr->resultsExportName(), c.results);
        EXPECT_EQ(gKvTestPtr->archiveName(), c.archive);
        EXPECT_EQ(m_step->m_failed, *c.error != L'\0');
        EXPECT_EQ(m_step->m_errorText, *c.error ? left + std::wstring(c.error) : L"");
    }
}

} // namespace
