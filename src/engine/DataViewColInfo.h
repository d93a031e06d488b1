#pragma once

#include <cstdint>
#include <string>

// One column of the run data view, held by value in the test in display order. The values here are a
// column's before its stored elements are read.
struct DataViewColInfo {
    // A column as the test builds it, its arguments in the builder's order; `sorted` starts at 0. (A
    // function, not a constructor, so the column stays an aggregate of its stored fields.)
    static DataViewColInfo make(std::int32_t type, std::wstring label, bool hasUnitsDisplay, bool canBeMoved,
                                std::int32_t colWidth, bool alwaysSortable, std::int32_t alignment,
                                std::int32_t specialCheckFunctionNo, std::int32_t stepNo);

    // 1 a coefficient's value, 2 its tolerance verdict, 3 a fixed column named by a phrase key; 0 only
    // for a stored column without a "type".
    std::int32_t type = 0;
    std::int32_t sorted = 0;
    bool canBeMoved = true;
    bool hasUnitsDisplay = true;
    // The coefficient's label for types 1 and 2, the phrase key for type 3.
    std::wstring label;
    std::int32_t colWidth = 10;
    bool alwaysSortable = false;
    std::int32_t alignment = 0;
    // What a tap on a cell does: 0 nothing special, 1 the material batch, 2 edit the text in place.
    std::int32_t specialCheckFunctionNo = 0;
    std::int32_t stepNo = -1;

    bool operator==(const DataViewColInfo&) const = default;
};
