#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero that stays defined for every double: out-of-range values (the unset marker
// 1e12 among them) hold at the nearest limit and NaN gives 0.
namespace Vantrel::Data {

template <class Integer> Integer TruncateToward0(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Integer>::min());
    // The largest value is 2^k - 1, which a double may round up to 2^k; compare against 2^k itself.
    constexpr double kBeyondHighest = -kLowest;
    if (value <= kLowest)
        return std::numeric_limits<Integer>::min();
    if (value >= kBeyondHighest)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

} // namespace Vantrel::Data
