#pragma once

#include <cstdint>

// The board's TTL extensometer: its [Hardware] keys of "Settings\Vantrel.ini" and its set-up on the
// board. GUI thread only.

// Reads TTLExtResolution (default "0.025") and TTLExtEnable again (the kept answer is refreshed), puts
// the board's TTL extensometer mode on or off, and gives channel 2 the resolution.
void ConfigureTtlExtensometer();
// The gauge length of extensometer 1 or 2: the board's measured one, or with the TTL extensometer
// [Hardware] TTLExtLength (default "30.00").
float ExtensometerGaugeLength(std::uint8_t extensometer);
// [Hardware] TTLExtShowDist is 1; read once and kept.
bool IsTtlExtensometerDistanceShown();
// Drops the kept answer of IsTtlExtensometerDistanceShown. For tests.
void ForgetTtlExtensometerDistanceSetting();
