/*
 * Checks two helpers for editing coefficients: the text shown for a stored value, and the lookup
 * of the coefficient named by a second slope id.
 */
#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "CoefficientText.h"
#include "KvCoefficient.h"
#include "ZendalInstanceSeam.h"
#include "ZendalOSServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AnyTest : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return true; }
};

} // namespace

TEST(CoefficientEditingTest, DefinedValueTextHidesOnlyTheUnsetMarks) {
    // Only the exact text counts as unset: 1000000000000.0 is hidden, but the same number with two
    // decimals is shown.
    for (const auto& [text, shown] :
         {std::pair{L"", L""}, std::pair{L"1000000000000.0", L""}, std::pair{L"12.5", L"12.5"},
          std::pair{L"Top", L"Top"}, std::pair{L"1000000000000.00", L"1000000000000.00"}})
        EXPECT_EQ(DefinedValueText(text), shown) << text;
}

TEST(CoefficientEditingTest, SlopeId2CoefficientNeedsATestAndAResult) {
    KvCoefficient point;
    point.setSlopeId2(L"Slope");
    EXPECT_THROW(point.slopeId2Coefficient(ZendalDataGuid(L"RUN")), BaseException) << "no test";

    DebugLogServices log;
    ZendalOSServices* previous = &ZendalOSServices::installed();
    ZendalOSServices::install(&log);
    AnyTest test;
    {
        ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
        // With a current test but no matching result the answer is empty and one line is logged,
        // where the missing test above throws.
        EXPECT_FALSE(point.slopeId2Coefficient(ZendalDataGuid(L"RUN")));
    }
    ZendalOSServices::install(previous);
    EXPECT_EQ(log.lines, std::vector<std::wstring>{L"slope id 2 coefficient not found"});
}
