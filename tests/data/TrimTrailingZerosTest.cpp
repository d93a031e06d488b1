/*
 * Runs TrimTrailingZeros over a table: zeros go only behind a decimal point, and the point goes
 * too when nothing is left after it, so 12.000 gives 12 while 100 and 000 stay.
 */
#include "TrimTrailingZeros.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TrimTrailingZerosTest, TrimsOnlyTheFraction) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"12.500", L"12.5"},
        {L"12.000", L"12"},
        {L"3.250000", L"3.25"},
        {L"3.000000", L"3"},
        {L"0", L"0"},
        {L"", L""},
        {L"000", L"000"},
        {L"100", L"100"},
        {L"0.000000", L"0"},
        {L"-2.100000", L"-2.1"},
        {L"100.000000", L"100"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimTrailingZeros(text), trimmed) << std::string(text.begin(), text.end());
}

} // namespace
