#pragma once

#include <cstdint>
#include <string>

namespace Vantrel::Board {

// Numbers in the board library's log lines, the same in every locale.

// As "%.12g".
std::string FormatG12(double value);
// As "%f".
std::string FormatFixed6(double value);
// Upper-case hexadecimal with at least `digits` digits, as "%0<digits>X".
std::string FormatHex(std::uint32_t value, int digits);

} // namespace Vantrel::Board
