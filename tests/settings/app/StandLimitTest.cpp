/*
 * Checks how a stand limit is read from text and from a catalogue. A number above 0 becomes the
 * limit; other text gives an empty optional and leaves a line with the limit's name and the text
 * in the main log. The last test takes the limit from a catalogue's first record and expects a
 * BaseException when the field or the record is absent.
 */
#include "SettingsFileFixture.h"

#include "SampleCatalogue.h"
#include "StandLimit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class StandLimitTest : public SettingsFileTest {};

} // namespace

TEST_F(StandLimitTest, ATextGivesTheLimitItReadsAsWhenThatIsAbove0) {
    struct Case {
        const wchar_t* text;
        std::optional<double> limit;
    };
    // A decimal comma counts like a point, so "12,5" gives 12.5, and a leading space is skipped.
    // "1e999" lies beyond the range of double and is refused like "inf".
    const Case cases[] = {
        {L"100.0", 100.0},        {L"12,5", 12.5},         {L"1524", 1524.0},       {L" 7.25", 7.25},
        {L"3e2", 300.0},          {L"0.0001", 0.0001},     {L"abc", std::nullopt},  {L"", std::nullopt},
        {L"0", std::nullopt},     {L"-0.5", std::nullopt}, {L"-1e3", std::nullopt}, {L"inf", std::nullopt},
        {L"1e999", std::nullopt}, {L"nan", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandLimit::fromText(L"MaxLoadAllowed", c.text), c.limit) << c.text;
}

TEST_F(StandLimitTest, ARefusedLimitIsNamedInTheMainLog) {
    EXPECT_EQ(StandLimit::fromText(L"MaxVelocity", L"fast"), std::nullopt);
    const std::wstring log = mainLogText();
    EXPECT_NE(log.find(L"Stand limit MaxVelocity \"fast\" is not a number above 0; it is not sent to the "
                       L"controller"),
              std::wstring::npos)
        << log;
}

TEST_F(StandLimitTest, TheLimitIsReadFromTheFirstRecordOfItsCatalogue) {
    SampleManager catalogue;
    EXPECT_EQ(StandLimit::ofFirstRecord(catalogue, L"Load", "SampleSettings"), 12.5);
    // Record 1 now holds 99, so a reader that looked past record 0 would no longer give 12.5.
    catalogue.at(1)->setFieldText(L"Load", L"99");
    EXPECT_EQ(StandLimit::ofFirstRecord(catalogue, L"Load", "SampleSettings"), 12.5);

    EXPECT_THROW(StandLimit::ofFirstRecord(catalogue, L"NoSuchField", "SampleSettings"), BaseException);
    catalogue.clear();
    EXPECT_THROW(StandLimit::ofFirstRecord(catalogue, L"Load", "SampleSettings"), BaseException);
    EXPECT_NE(mainLogText().find(L"(SampleSettings)"), std::wstring::npos);
}
