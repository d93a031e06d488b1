#include "RoundToStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RoundingCase {
    double value;
    double step;
    double expected;
};

// Halves, and quotients a hair below a half, round away from zero; a step that cannot be used leaves
// the value as it is.
const RoundingCase kRoundingCases[] = {
    {0.15, 0.1, 0.2},
    {2.5, 1.0, 3.0},
    {-2.5, 1.0, -3.0},
    {-1.26, 0.1, -1.3},
    {12.3456, 0.001, 12.346},
    {-0.25, 0.5, -0.5},
    {7.0, 2.0, 8.0},
    {2.4999, 1.0, 2.0},
    {1.234, 0.0, 1.234},
    {-1.234, 0.0, -1.234},
    {1.234, -0.1, 1.234},
    {1.234, std::numeric_limits<double>::quiet_NaN(), 1.234},
    {1.234, std::numeric_limits<double>::infinity(), 1.234},
};

TEST(RoundToStep, RoundsToAMultipleOfTheStepKeepingTheSign) {
    for (const RoundingCase& c : kRoundingCases) {
        const double rounded = RoundToStep(c.value, c.step);
        EXPECT_NEAR(rounded, c.expected, 1e-12) << c.value << " to step " << c.step;
        EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected)) << c.value << " to step " << c.step;
    }
}

TEST(RoundToStep, ZeroOfEitherSignGivesPositiveZero) {
    EXPECT_FALSE(std::signbit(RoundToStep(0.0, 0.1)));
    EXPECT_FALSE(std::signbit(RoundToStep(-0.0, 0.1)));
}

} // namespace
