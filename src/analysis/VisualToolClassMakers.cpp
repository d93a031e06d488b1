#include "VisualToolClassMakers.h"

#include "BreakVisualTool.h"
#include "FormulaVisualTool.h"
#include "MarkupTextVisualTool.h"
#include "PeakValleyVisualTool.h"
#include "WorkVisualTool.h"
// The slope, point, difference, average, extreme and envelope tools.
#include "AverageVisualTool.h"
#include "DeltaVisualTool.h"
#include "EnvelopeVisualTool.h"
#include "MinMaxVisualTool.h"
#include "PointVisualTool.h"
#include "SlopeVisualTool.h"

#include <type_traits>

namespace {

CurvePosition PositionAt(const VisualToolSettings& settings, std::size_t index) {
    return index < settings.positions.size() ? settings.positions[index] : CurvePosition();
}

std::wstring AlgorithmOr(const VisualToolSettings& settings, const wchar_t* fallback) {
    return settings.algorithmId.empty() ? std::wstring(fallback) : settings.algorithmId;
}

template <class Tool> VisualToolPtr MakeRangeTool(const VisualToolSettings& settings) {
    if constexpr (std::is_same_v<Tool, BreakVisualTool>)
        return VisualToolPtr(new BreakVisualTool(PositionAt(settings, 0), PositionAt(settings, 1),
                                                 settings.addsToDataStep, settings.graphKind,
                                                 AlgorithmOr(settings, L"BreakDropAlgorithm")));
    else
        return VisualToolPtr(
            new Tool(PositionAt(settings, 0), PositionAt(settings, 1), settings.addsToDataStep, settings.graphKind));
}

// A new peak (valley) tool finds the first peak at a quarter of the range.
template <class Tool> VisualToolPtr MakePeakTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new Tool(PositionAt(settings, 0), settings.addsToDataStep, settings.graphKind,
                                  AlgorithmOr(settings, L"NumberedAlgorithm"), settings.sensitivity.value_or(25.0),
                                  settings.peakNumber.value_or(1)));
}

// ---- The slope, point, difference, average, extreme and envelope tools.

// A tool placed with one position has it at both ends.
CurvePosition SecondPosition(const VisualToolSettings& settings) {
    return PositionAt(settings, settings.positions.size() > 1 ? 1 : 0);
}

// The tool kind the creator passed as the tool id, else the single-run kind.
std::wstring ToolKindOr(const VisualToolSettings& settings, const wchar_t* fallback) {
    return settings.toolId.empty() ? std::wstring(fallback) : settings.toolId;
}

// The minimum unless the flag says 0; a tool read back is the minimum.
bool MinimumOf(const VisualToolSettings& settings) {
    return settings.optionFlag.value_or(1) != 0;
}

VisualToolPtr MakeSlopeTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new SlopeVisualTool(PositionAt(settings, 0), SecondPosition(settings), settings.addsToDataStep,
                                             settings.graphKind, AlgorithmOr(settings, L"SlopeFitAlgorithm")));
}

VisualToolPtr MakePointTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new PointVisualTool(PositionAt(settings, 0), settings.addsToDataStep, settings.graphKind,
                                             AlgorithmOr(settings, L"LimitAlgorithm")));
}

// A single-run range tool of the given default kind.
template <class Tool, const wchar_t* Kind> VisualToolPtr MakeKindTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new Tool(PositionAt(settings, 0), SecondPosition(settings), settings.addsToDataStep,
                                  settings.graphKind, ToolKindOr(settings, Kind)));
}

template <class Tool> VisualToolPtr MakeMultiRunTool(const VisualToolSettings& settings) {
    return VisualToolPtr(
        new Tool(PositionAt(settings, 0), SecondPosition(settings), settings.addsToDataStep, settings.graphKind));
}

VisualToolPtr MakeMinMaxTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new MinMaxVisualTool(PositionAt(settings, 0), SecondPosition(settings),
                                              settings.addsToDataStep, settings.graphKind, MinimumOf(settings),
                                              ToolKindOr(settings, L"TbMinMax")));
}

VisualToolPtr MakeMinMaxMultiRunTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new MinMaxMultiRunTool(PositionAt(settings, 0), SecondPosition(settings),
                                                settings.addsToDataStep, settings.graphKind, MinimumOf(settings)));
}

constexpr wchar_t kDeltaKind[] = L"TbDelta";
constexpr wchar_t kAverageKind[] = L"TbMinMaxAvg";
constexpr wchar_t kEnvelopeKind[] = L"TbEnvelope";

// ---- The end of the slope, point, difference, average, extreme and envelope tools.

// The tools whose box is placed freely start from the first position only.
template <class Tool> VisualToolPtr MakeTargetPointTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new Tool(PositionAt(settings, 0), settings.addsToDataStep, settings.graphKind));
}

struct ToolClassMaker {
    const wchar_t* className;
    VisualToolPtr (*make)(const VisualToolSettings&);
};

const ToolClassMaker kToolClassMakers[] = {
    {L"BreakVisualTool", MakeRangeTool<BreakVisualTool>},
    {L"WorkVisualTool", MakeRangeTool<WorkVisualTool>},
    {L"PeakVisualTool", MakePeakTool<PeakVisualTool>},
    {L"ValleyVisualTool", MakePeakTool<ValleyVisualTool>},
    // The slope, point, difference, average, extreme and envelope tools.
    {L"SlopeVisualTool", MakeSlopeTool},
    {L"PointVisualTool", MakePointTool},
    {L"DeltaVisualTool", MakeKindTool<DeltaVisualTool, kDeltaKind>},
    {L"DeltaMultiRunTool", MakeMultiRunTool<DeltaMultiRunTool>},
    {L"AverageVisualTool", MakeKindTool<AverageVisualTool, kAverageKind>},
    {L"AverageMultiRunTool", MakeMultiRunTool<AverageMultiRunTool>},
    {L"MinMaxVisualTool", MakeMinMaxTool},
    {L"MinMaxMultiRunTool", MakeMinMaxMultiRunTool},
    {L"EnvelopeVisualTool", MakeKindTool<EnvelopeVisualTool, kEnvelopeKind>},
    {L"FormulaVisualTool", MakeTargetPointTool<FormulaVisualTool>},
    {L"MarkupTextVisualTool", MakeTargetPointTool<MarkupTextVisualTool>},
};

} // namespace

void InstallVisualToolClassMakers() {
    for (const ToolClassMaker& row : kToolClassMakers)
        InstallVisualToolMaker(row.className, row.make);
}
