#pragma once

#include "CurveToolSupport.h"

#include <cstdint>
#include <string>

// The smallest or the largest point of the selected run's curve between the start and the end marker,
// reported as load (or stress), distance (or strain) and time by three extreme coefficients. It draws
// as the break tool does. GUI thread only.
class MinMaxVisualTool : public WithSideCoefficients<WithFixedOffsetPlacing<RangeVisualTool>> {
public:
    MinMaxVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                     bool minimum, const std::wstring& toolKind);

    std::wstring shortName() const override;
    bool placesBothRangeEndsOnFirstMove() const override { return true; }
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
};

// The extreme over the selected runs, marked on the run that holds it; its load and distance sides are
// shown on the graph and slope views only, its time side keeps the modes of its graph. GUI thread only.
class MinMaxMultiRunTool final : public AsMultiRunTool<MinMaxVisualTool> {
public:
    MinMaxMultiRunTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                       bool minimum);

    std::wstring shortName() const override;
    bool isMultiRunAlgorithm() const override { return true; }
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
};
