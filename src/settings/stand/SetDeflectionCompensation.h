#pragma once

#include <cstdint>

// Controller command 1049: the deflection per unit of force that the controller compensates.
inline constexpr std::int32_t kSetDeflectionCompCommand = 1049;

// Sends the deflection compensation of the current load-cell record to the controller: when its
// "EnabledFlagDeflection" is exactly "Yes", command 1049 with the deflection per force (as a float) and
// the debug-log line "TURNING DEFLECTION COMP ON"; otherwise 1049 with 0 and "TURNING DEFLECTION COMP
// OFF". A missing record or field throws BaseException "operator->() NULL PTR" and sends nothing.
void SetDeflectionCompensation();
// Command 1049 with 0 and the debug-log line "TURNING DEFLECTION COMP OFF", whatever the record holds.
void TurnDeflectionCompensationOff();
