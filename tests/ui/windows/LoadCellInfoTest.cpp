/*
 * Checks the texts shown for a load cell: calibration dates in English or European order, the last
 * calibration as a local date, and the overload count with its newest times. Overloads go in as
 * the raw bytes of two chip pages, are decoded into state that lives outside the fixture, and come
 * back through FormLoadCellInfo::values(). Because of that state the chips are reset both before
 * and after each test.
 */
#include "DemoLoadCell.h"
#include "FormLoadCellInfo.h"
#include "TedsChips.h"
#include "WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <ostream>

namespace {

class LoadCellInfoTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        ResetTedsChips();
    }
    void TearDown() override {
        ResetTedsChips();
        WindowsFixture::TearDown();
    }
    void setDateMode(const wchar_t* mode) { m_formats->currentNotation()->setFieldText(L"DateMode", mode); }
    // The chip's overload pages with `count` overloads, entry e at 1,000,000,000 + e days.
    static void storeOverloads(std::uint16_t count) {
        // The count goes into bytes 2 and 3 with the high byte first, so 7 is stored as 0 and 7.
        TedsTwoPages pages{};
        pages[2] = static_cast<std::uint8_t>(count >> 8);
        pages[3] = static_cast<std::uint8_t>(count);
        // All slots are filled whatever the count is, so the tests show that the count, not the
        // slots, limits the list.
        for (std::size_t entry = 0; entry < OverloadHistory::kTimes; ++entry) {
            const std::uint32_t time = overloadTime(entry);
            // Seven times fit into each 32-byte page after its first four bytes: entry 6 lands at
            // 4 + 24 = 28, entry 7 at 32 + 4 = 36.
            const std::size_t at = (entry < 7 ? 0 : 32) + 4 + 4 * (entry % 7);
            for (std::size_t byte = 0; byte < 4; ++byte)
                pages[at + byte] = static_cast<std::uint8_t>(time >> (24 - 8 * byte));
        }
        DecodeOverloadHistory(pages);
    }
    static std::uint32_t overloadTime(std::size_t entry) {
        return 1000000000u + static_cast<std::uint32_t>(entry) * 86400u;
    }
    // ctime_r gives local time and ends the text with a newline, which stays in, so the expected
    // strings carry it too.
    static std::wstring cTimeText(std::uint32_t seconds) {
        const std::time_t time = seconds;
        char text[64];
        ctime_r(&time, text);
        return std::wstring(text, text + std::strlen(text));
    }
};

struct DateCase {
    std::uint16_t days;
    const wchar_t* mode;
    const wchar_t* shown;
};

void PrintTo(const DateCase& date, std::ostream* out) {
    *out << date.days << " " << Vantrel::Text::ToUtf8(date.mode);
}

class CalibrationDateTest : public LoadCellInfoTest, public testing::WithParamInterface<DateCase> {};

TEST_P(CalibrationDateTest, DaysCountFromTheFirstOf1998) {
    const DateCase& date = GetParam();
    setDateMode(date.mode);
    EXPECT_EQ(FormLoadCellInfo::calibrationDateText(date.days), date.shown);
}

// Day 45 is past January's 31 days and gives 15 February. Day 800 is past the 730 days of 1998 and
// 1999, and 70 days into the leap year 2000 is 11 March. An empty mode takes the European order.
INSTANTIATE_TEST_SUITE_P(Dates, CalibrationDateTest,
                         testing::Values(DateCase{0, L"DateEnglish", L"1/1/98"}, DateCase{0, L"DateEuropean", L"1/1/98"},
                                         DateCase{45, L"DateEnglish", L"2/15/98"},
                                         DateCase{45, L"DateEuropean", L"15/2/98"},
                                         DateCase{800, L"DateEnglish", L"3/11/00"},
                                         DateCase{800, L"", L"11/3/00"}));

TEST_F(LoadCellInfoTest, TheDateModeMustExist) {
    EXPECT_TRUE(DisplayFormatManager::isDateModeEnglish());
    // Without notations there is no field to read, which throws; a field that is merely empty
    // counts as not English.
    m_formats->clear();
    EXPECT_THROW(DisplayFormatManager::isDateModeEnglish(), BaseException);
}

TEST_F(LoadCellInfoTest, ACellWithoutChipDataShowsNoValues) {
    // Overloads are stored but no cell is plugged in, so even the count must stay empty.
    storeOverloads(3);
    const FormLoadCellInfo::Values shown = FormLoadCellInfo::values();
    EXPECT_TRUE(shown.model.empty() && shown.serialNumber.empty() && shown.overloadCount.empty());
    EXPECT_TRUE(shown.overloads.empty());
}

TEST_F(LoadCellInfoTest, TheFiveNewestOverloadsComeFirstThenAnEllipsis) {
    PlugInDemoLoadCell();
    storeOverloads(7);
    const FormLoadCellInfo::Values shown = FormLoadCellInfo::values();
    EXPECT_EQ(shown.overloadCount, L"7");
    EXPECT_EQ(shown.serialNumber, std::to_wstring(LoadCellSerialNumber()));
    EXPECT_TRUE(shown.lastCalibrationDate.empty()) << "never calibrated";
    // With seven stored, entry 6 is the newest. Entries 6 down to 2 are listed, and the dots stand
    // for entries 1 and 0.
    const std::vector<std::wstring> expected = {cTimeText(overloadTime(6)), cTimeText(overloadTime(5)),
                                                cTimeText(overloadTime(4)), cTimeText(overloadTime(3)),
                                                cTimeText(overloadTime(2)), L"..."};
    EXPECT_EQ(shown.overloads, expected);

    storeOverloads(0);
    // A plugged-in cell without overloads shows a zero, unlike the empty text of an absent cell.
    EXPECT_EQ(FormLoadCellInfo::values().overloadCount, L"0");
    EXPECT_TRUE(FormLoadCellInfo::values().overloads.empty());
}

TEST_F(LoadCellInfoTest, TheLastCalibrationIsALocalDate) {
    setDateMode(L"DateEnglish");
    std::tm noon{};
    // std::tm counts years from 1900 and months from 0, so 124 and 6 mean July 2024.
    noon.tm_year = 124;
    noon.tm_mon = 6;
    noon.tm_mday = 4;
    noon.tm_hour = 12;
    // A negative value leaves it to mktime to find out whether daylight saving applies.
    noon.tm_isdst = -1;
    EXPECT_EQ(FormLoadCellInfo::lastCalibrationDateText(static_cast<std::uint32_t>(std::mktime(&noon))), L"7/4/24");
    // Zero seconds stands for no calibration and must not come out as a date in 1970.
    EXPECT_EQ(FormLoadCellInfo::lastCalibrationDateText(0), L"");
}

} // namespace
