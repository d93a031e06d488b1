#pragma once

#include "VisualTool.h"

#include <cstdint>
#include <string>

// The names and flags by which the peak and the valley tool differ.
struct PeakValleyToolNames {
    const wchar_t* toolName;
    // "MinimumAlgorithm" (peak) or "MaximumAlgorithm" (valley): with the numbered one, three results.
    const wchar_t* extremeAlgorithm;
    const wchar_t* fullNamePhrase;
    const wchar_t* averageFullNamePhrase;
    // The level is measured from the top of the curve's range (peaks) or from its bottom (valleys).
    bool fromTop;
    // The count's span ticks point down the screen (peaks) or up (valleys).
    bool ticksDown;
    KvCoefficientPtr (*makeCoefficient)(std::int32_t inputAxisType, std::int32_t resultType,
                                        const std::wstring& algorithm);
};

// Finds peaks (valleys) on the selected run's curve: the scope as two positions on the horizontal axis,
// the sensitivity as a level line the operator drags, the marks of what was found and the result box.
// It owns the peak (valley) coefficients: with the numbered or the extreme algorithm three (the load
// side, the distance side and the time of one peak), else one of the graph's vertical quantity. The
// valley tool is the mirror. GUI thread only.
class PeakOrValleyVisualTool : public WithScopeIndexFromValue<WithTwoRangeMarkers<VisualTool>> {
public:
    PeakOrValleyVisualTool(const PeakValleyToolNames& names, CurvePosition position, bool addToDataStep,
                           std::int32_t graphKind, const std::wstring& algorithm, double sensitivity,
                           std::int32_t peakNumber);

    // The average phrase for the averaging algorithm, else the tool's phrase.
    std::wstring shortName() const override { return genericName(); }
    std::wstring longName() const override { return {}; }
    std::wstring genericName() const;
    // Empty without a coefficient.
    std::wstring getTitleText() const override;
    bool mayChangeAnchorKind() const override { return false; }
    bool dragsRangeEnds() const override { return false; }
    void drawBody(Context& context, std::int32_t graphKind, std::int32_t pass) override;
    void positionsChanged(std::int32_t graphKind, std::int32_t phase, Mapping& mapping) override;
    std::int32_t pointMarkerCount() const override { return 1; }
    // Always by x on the selected run; an empty position without a test or a selected run.
    CurvePosition locateRangePosition(Point point, const Plot& plot, std::int32_t graphKind,
                                      Mapping& mapping) override;
    // Code 3 with the first coefficient's result indexes truncated; false for a count or an average.
    bool getResultSpan(std::int32_t& code, double& startIndex, double& endIndex) const override;
    // Makes the coefficients again from the first one's settings, on the current graph kind.
    void toolHook() override;
    // The editor changed the first coefficient's algorithm: the coefficients are made again for it.
    void applyAlgorithmSetting() override { toolHook(); }
    bool isAveraging() const override;
    void addFixedOffsetScopesForGraphKind(std::int32_t graphKind) override;
    std::wstring getPositionChannelName() const override;
    // The sensitivity with the per-cent unit.
    std::wstring getValueText() const override;

private:
    void createCoefficients(bool addToDataStep, std::int32_t graphKind, const std::wstring& algorithm,
                            double sensitivity, std::int32_t peakNumber);
    std::wstring firstAlgorithm() const;

    const PeakValleyToolNames& m_names;
};

class PeakVisualTool final : public PeakOrValleyVisualTool {
public:
    PeakVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind, const std::wstring& algorithm,
                   double sensitivity, std::int32_t peakNumber);
};

class ValleyVisualTool final : public PeakOrValleyVisualTool {
public:
    ValleyVisualTool(CurvePosition position, bool addToDataStep, std::int32_t graphKind,
                     const std::wstring& algorithm, double sensitivity, std::int32_t peakNumber);
};
