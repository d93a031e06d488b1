#pragma once

#include "TestBytes.h"

#include <cstdint>
#include <vector>

// A controller command record as the main program lays it out (the program sends kind 2).
inline std::vector<std::uint8_t> Command(std::int32_t code, float data1 = 0, float data2 = 0, float data3 = 0,
                                         std::int32_t step = 0, std::int32_t third = 0,
                                         std::int32_t kind = 2) {
    return TestBytes()
        .le32(static_cast<std::uint32_t>(kind))
        .le32(static_cast<std::uint32_t>(step))
        .le32(static_cast<std::uint32_t>(third))
        .le32(static_cast<std::uint32_t>(code))
        .leFloat(data1)
        .leFloat(data2)
        .leFloat(data3);
}
