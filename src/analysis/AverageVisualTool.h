#pragma once

#include "CurveToolSupport.h"

#include <cstdint>
#include <string>

// What the average and the envelope tool differ in.
struct MeanToolNames {
    const wchar_t* labelPhrase;
    // The one algorithm whose span the graph is given.
    const wchar_t* spanAlgorithm;
    KvCoefficientPtr (*makeCoefficient)(std::int32_t inputAxisType, std::int32_t resultType,
                                        const std::wstring& toolKind);
    // With the mass channel the mean is taken over the graph's horizontal axis.
    bool massVariant;
    // The mean is drawn as a level line across the stretch.
    bool levelLine;
};

// Marks a stretch of the selected run's curve between a start and an end marker and owns one mean
// coefficient of it; the graph is given the span the mean was taken over. GUI thread only.
class CurveMeanVisualTool : public WithFixedOffsetPlacing<RangeVisualTool> {
public:
    CurveMeanVisualTool(const MeanToolNames& names, CurvePosition first, CurvePosition second, bool addToDataStep,
                        std::int32_t graphKind, const std::wstring& toolKind);

    std::wstring shortName() const override;
    bool placesBothRangeEndsOnFirstMove() const override { return true; }
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    // Code 3 with the first coefficient's result indexes truncated, for the single-run algorithm only.
    bool getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const override;

protected:
    // The anchors follow the graph kind only where `followAnchors` is set.
    void drawMean(Context& context, std::int32_t graphKind, bool followAnchors);

private:
    const MeanToolNames& m_names;
};

// The mean of the selected run's curve between the markers ("TbMinMaxAvg", also "TbAverage").
class AverageVisualTool : public CurveMeanVisualTool {
public:
    AverageVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                      const std::wstring& toolKind);
};

// The pooled mean over the selected runs; shown on the graph and slope views only. It shares its label
// with the multi-run extreme tool.
class AverageMultiRunTool final : public AsMultiRunTool<AverageVisualTool> {
public:
    AverageMultiRunTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind);

    std::wstring shortName() const override;
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
};
