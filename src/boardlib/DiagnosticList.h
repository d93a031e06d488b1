#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vantrel::Board {

// The log line of a diagnostic value list (type 250): list types 3-6 give
// "LV,<u32 at 1>,<tick>,<value>,...,<ms since the first list>\n" with signed 16-bit, signed 32-bit,
// unsigned 32-bit or "%.12g" float values; another list type gives "Type <n>not supported\n". A payload
// too short for its header gives nothing; a value cut off at the end is left out.
std::string FormatDiagnosticList(const std::uint8_t* payload, std::size_t length, std::uint32_t tick,
                                 std::uint32_t sinceFirst);

} // namespace Vantrel::Board
