#pragma once

#include <cstdint>

// Small services of the application core that the lower folders and the desktop call.

// The controller board is present (the one HardwareManager's answer).
bool IsHardwarePresent();
// No hardware object yet, or the emulated stand: controller commands go to the stage's pipe.
bool IsHardwareEmulated();
// Posts the application message named by the desktop's "HomeScreen" (code 300, empty texts).
void PostHomeScreenMessage();
// The in-plane axes and the normal of work plane 0, 1 or 2; any other plane leaves the outputs as they
// were.
void PlaneAxisIndices(std::int32_t plane, std::int32_t& first, std::int32_t& second, std::int32_t& normal);
// The load quantity kinds: 1, 21, 22 and 23.
bool IsLoadQuantityKind(std::int32_t kind);
