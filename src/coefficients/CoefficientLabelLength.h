#pragma once

#include <cstdint>

// The most characters (UTF-16 units) a coefficient's label takes in the label editor; default labels are
// made to fit it.
constexpr std::int32_t kCoefficientLabelMaxLength = 16;
