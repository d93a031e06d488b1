#include "../app/RecordFieldTable.h"
#include "../app/SettingsFileFixture.h"

#include "BaseException.h"
#include "InputLineSettingsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Field keys are a kind followed by the line number: Key(L"IOType", 4) gives IOType4.
std::wstring Key(const wchar_t* kind, std::int32_t line) {
    return kind + std::to_wstring(line);
}

// A fresh manager, as at every start without a settings file.
class InputLines : public SettingsFileTest {
protected:
    InputLineSettingsManager::RecordPtr lines() { return m_lines.at(0); }
    void setLine(std::int32_t line, const wchar_t* type, const wchar_t* name) {
        lines()->setFieldText(Key(L"IOType", line), type);
        lines()->setFieldText(Key(L"InputLine", line), name);
    }

    InputLineSettingsManager m_lines;
};

TEST_F(InputLines, ANewManagerHasEightUnusedNamedLinesAndNoInputOrOutput) {
    EXPECT_EQ(m_lines.elementName(), L"inputLineSettingsManager");
    ASSERT_EQ(m_lines.size(), 1);
    EXPECT_EQ(m_lines.record(L"InputLineSettings-zodi").get(), lines().get());
    EXPECT_EQ(lines()->elementName(), L"inputLineSettings");

    std::vector<FieldRow> expected{{L"cId", L"InputLineSettings-zodi", 0, L"", 0, 0}};
    for (std::int32_t line = 3; line <= 10; ++line) {
        expected.push_back({Key(L"InputLine", line), Key(L"io", line), 16, L"", 8, 0});
        expected.push_back({Key(L"IOType", line), L"IOUnused", 5, L"ListIOInput", 0, 0});
        expected.push_back({Key(L"IOWakeup", line), L"IOWakeupLow", 5, L"ListIOWakeup", 0, 0});
        if (line < 10)
            expected.push_back({Key(L"VSLine", line), L"", 3, L"", 0, 0});
    }
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_EQ(FieldRows(*lines()), expected);

    // Despite its name this returns the number of input lines, so later tests expect 2 from it as
    // well.
    EXPECT_EQ(m_lines.hasInputLine(), 0);
    for (std::int32_t line = 3; line <= 10; ++line) {
        EXPECT_FALSE(m_lines.isOutputLine(line)) << line;
        EXPECT_FALSE(m_lines.isUsableLine(line)) << line;
    }
}

TEST_F(InputLines, TheQueriesCompareTheUseExactlyAndAUsableLineNeedsAName) {
    struct Case {
        std::int32_t line;
        const wchar_t* type;
        const wchar_t* name;
        bool output;
        bool usable;
        std::int32_t inputs;
    };
    const Case cases[] = {
        {5, L"IOOutput", L"", true, false, 0},       {5, L"IOOutput", L"valve", true, true, 0},
        {3, L"IOInput", L"io3", false, true, 1},     {10, L"IOInput", L"", false, false, 1},
        {4, L"IOUnused", L"door", false, false, 0},  {6, L"ioinput", L"door", false, false, 0},
        {7, L"IOOutput ", L"lamp", false, false, 0},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so that the line set here is the only one in use and the
        // count can be 0 or 1 only.
        InputLineSettingsManager fresh;
        // Ends with the loop body, before the next case puts its own manager in place.
        const ZendalInstanceSeam<InputLineSettingsManager>::Scoped use(&fresh);
        fresh.at(0)->setFieldText(Key(L"IOType", c.line), c.type);
        fresh.at(0)->setFieldText(Key(L"InputLine", c.line), c.name);
        InputLineSettingsManager& manager = InputLineSettingsManager::instance();
        EXPECT_EQ(manager.isOutputLine(c.line), c.output) << c.line << " " << testing::PrintToString(c.type);
        EXPECT_EQ(manager.isUsableLine(c.line), c.usable) << c.line << " " << testing::PrintToString(c.type);
        EXPECT_EQ(manager.hasInputLine(), c.inputs) << c.line << " " << testing::PrintToString(c.type);
        // One line is set per case, so it is an input exactly when one input is counted.
        EXPECT_EQ(manager.isInputLine(c.line), c.inputs == 1) << c.line << " " << testing::PrintToString(c.type);
    }

    // The cases above did not touch m_lines. Two inputs and one output are set here, and only the
    // inputs are counted.
    setLine(3, L"IOInput", L"start");
    setLine(9, L"IOInput", L"stop");
    setLine(5, L"IOOutput", L"valve");
    EXPECT_EQ(m_lines.hasInputLine(), 2);
}

TEST_F(InputLines, ALineOutside3To10OrAMissingRecordIsAnError) {
    // 2 and 11 lie just outside the range on either side. Such a line throws; it is not reported
    // as unused.
    for (const std::int32_t line : {2, 11, 0, -1}) {
        EXPECT_THROW(m_lines.isOutputLine(line), BaseException) << line;
        EXPECT_THROW(m_lines.isUsableLine(line), BaseException) << line;
        EXPECT_THROW(m_lines.isInputLine(line), BaseException) << line;
    }
    EXPECT_NE(mainLogText().find(L"ZendalDataUnicodeStringByCoalition"), std::wstring::npos);

    m_lines.clear();
    EXPECT_THROW(m_lines.isOutputLine(5), BaseException);
    EXPECT_THROW(m_lines.isUsableLine(5), BaseException);
    EXPECT_THROW(m_lines.isInputLine(5), BaseException);
    EXPECT_THROW(m_lines.hasInputLine(), BaseException);
    EXPECT_NE(mainLogText().find(L"(InputLineSettings)"), std::wstring::npos);
}

TEST_F(InputLines, LoadingRenamesExactlyTheOldNameOfEachLine) {
    const std::pair<std::int32_t, const wchar_t*> stored[] = {
        {7, L"Line 7"}, {8, L"Line 7"}, {3, L"line 3"}, {10, L"Line 10"}, {4, L"Line 4 "}, {5, L"Line 5"},
    };
    for (const auto& [line, name] : stored)
        lines()->setFieldText(Key(L"InputLine", line), name);
    setLine(9, L"IOInput", L"Line 9");
    ASSERT_TRUE(Save(m_lines));

    InputLineSettingsManager loaded;
    ASSERT_TRUE(Load(loaded));
    ASSERT_EQ(loaded.size(), 1);
    const std::pair<std::int32_t, const wchar_t*> expected[] = {
        {7, L"io7"},     {8, L"Line 7"}, {3, L"line 3"}, {10, L"io10"},
        {4, L"Line 4 "}, {5, L"io5"},    {9, L"io9"},    {6, L"io6"},
    };
    for (const auto& [line, name] : expected)
        EXPECT_EQ(loaded.at(0)->fieldText(Key(L"InputLine", line)), name) << line;
    EXPECT_EQ(loaded.hasInputLine(), 1);
}

// A kept line lookup holds while the stamp stays: it moves with a line's name and with the record loaded
// afresh, and stays with the lines' use.
TEST_F(InputLines, TheLineNamesStampMovesWhenALineNameOrTheRecordChanges) {
    setLine(4, L"IOInput", L"valve");
    ASSERT_TRUE(Save(m_lines));
    std::uint64_t stamp = m_lines.lineNamesStamp();
    // Asking twice gives the same stamp, so reading it does not move it.
    EXPECT_EQ(m_lines.lineNamesStamp(), stamp);
    lines()->setFieldText(Key(L"IOType", 4), L"IOOutput");
    EXPECT_EQ(m_lines.lineNamesStamp(), stamp) << "the use of a line";

    lines()->setFieldText(Key(L"InputLine", 5), L"pump");
    EXPECT_NE(m_lines.lineNamesStamp(), stamp) << "a line renamed";
    EXPECT_EQ(m_lines.lineNumberOfName(L"pump"), 5);

    // Taken again after the renaming, so that the next comparison shows the effect of the load
    // alone.
    stamp = m_lines.lineNamesStamp();
    ASSERT_TRUE(Load(m_lines));
    EXPECT_NE(m_lines.lineNamesStamp(), stamp) << "the record loaded afresh";
    EXPECT_EQ(m_lines.lineNumberOfName(L"pump"), std::nullopt);
    EXPECT_EQ(m_lines.lineNumberOfName(L"valve"), 4);
}

TEST_F(InputLines, AStoredRecordWithoutALineNameFailsToLoadAndLeavesTheDefaults) {
    setLine(5, L"IOOutput", L"valve");
    lines()->removeKey(L"InputLine6");
    ASSERT_TRUE(Save(m_lines));

    InputLineSettingsManager loaded;
    EXPECT_FALSE(Load(loaded));
    EXPECT_NE(mainLogText().find(L"ZendalDataUnicodeStringByCoalition"), std::wstring::npos);
    ASSERT_EQ(loaded.size(), 1);
    // Compared with a newly made manager: after the failed load the record has its default fields
    // again, with nothing left from the file.
    EXPECT_EQ(FieldRows(*loaded.at(0)), FieldRows(*InputLineSettingsManager().at(0)));
    EXPECT_FALSE(loaded.isOutputLine(5));
}

} // namespace
