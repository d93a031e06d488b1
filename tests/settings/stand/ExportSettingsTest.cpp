/*
 * Checks the default export options and the one query on them, whether to prompt before an output.
 * The query is static and goes through the instance, so the fixture puts its own catalogue there
 * and the tests change that catalogue's record. A missing field or record throws instead of
 * answering no.
 */
#include "../app/RecordFieldTable.h"

#include "BaseException.h"
#include "ExportManager.h"
#include "YesNoListId.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A fresh export catalogue in place of the one instance, as at every start.
class ExportOptions : public ::testing::Test {
protected:
    ExportManager::RecordPtr options() { return m_export.at(0); }

    ExportManager m_export;

private:
    // Declared after m_export, so it is built later and destroyed first: the instance never points
    // at a catalogue that is already gone.
    ZendalInstanceSeam<ExportManager>::Scoped m_use{&m_export};
};

TEST_F(ExportOptions, EveryStartHasTheDefaultOptionsAndDoesNotPrompt) {
    EXPECT_EQ(m_export.elementName(), L"ExportManager");
    ASSERT_EQ(m_export.size(), 1);
    EXPECT_EQ(options()->elementName(), L"ExportSettings");
    EXPECT_TRUE(m_export.containsKey(L"ExportFileSettings-zodi"));
    EXPECT_EQ(FieldRows(*options()),
              (std::vector<FieldRow>{{L"cId", L"ExportFileSettings-zodi", 0, L"", 0, 0},
                                     {L"FileName-zodi", L"DataFile", 16, L"", 20, 0},
                                     {L"IncludeColumnHeaders-zodi", L"Yes", 5, kYesNo, 0, 0},
                                     {L"AlwaysOverwrite-zodi", L"ExportAutoNumber", 5, L"ListAutoName", 0, 0},
                                     {L"AutoNumber-zodi", L"1", 16, L"", 10, 8},
                                     {L"ExportAlwaysPrompt-zodi", L"No", 5, kYesNo, 0, 0}}));
    EXPECT_FALSE(ExportManager::isExportAlwaysPrompt());
}

TEST_F(ExportOptions, OnlyTheExactTextYesPromptsBeforeAnOutput) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"Yes", true}, {L"yes", false}, {L"YES", false}, {L" Yes", false}, {L"No", false}, {L"", false},
    };
    for (const auto& [value, prompts] : cases) {
        options()->setFieldText(ExportSettings::kAlwaysPromptKey, value);
        EXPECT_EQ(ExportManager::isExportAlwaysPrompt(), prompts)
            << testing::PrintToString(std::wstring(value));
    }
}

TEST_F(ExportOptions, AMissingRecordOrFieldThrows) {
    options()->removeKey(ExportSettings::kAlwaysPromptKey);
    EXPECT_THROW(ExportManager::isExportAlwaysPrompt(), BaseException);
    m_export.clear();
    // Written as try and catch because the message is checked too. With the catalogue empty there
    // is no record at all, which is a different failure from the missing field above.
    try {
        ExportManager::isExportAlwaysPrompt();
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
}

} // namespace
