#pragma once

#include "KvSuperCoefficient.h"
#include "ZendiTextManager.h"

#include <string>
#include <vector>

// What the graph tool tests read of a tool's results.
inline std::int32_t ResultType(const KvCoefficientPtr& coefficient) {
    return dynamic_cast<const KvSuperCoefficient&>(*coefficient).resultType();
}

// Results, data view, graph, slope.
inline std::vector<std::wstring> Modes(const KvCoefficientPtr& coefficient) {
    return {coefficient->getModeResults(), coefficient->getModeDataView(), coefficient->getModeGraph(),
            coefficient->getModeSlope()};
}

inline const std::vector<std::wstring> kGraphOnly{L"No", L"No", L"Yes", L"Yes"};
