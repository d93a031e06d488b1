#include "VisualToolClassMakers.h"

#include "BreakVisualTool.h"
#include "FormulaVisualTool.h"
#include "MarkupTextVisualTool.h"
#include "PeakValleyVisualTool.h"
#include "WorkVisualTool.h"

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

// The tools whose box is placed freely start from the first position only.
template <class Tool> VisualToolPtr MakeTargetPointTool(const VisualToolSettings& settings) {
    return VisualToolPtr(new Tool(PositionAt(settings, 0), settings.addsToDataStep, settings.graphKind));
}

struct ToolClassMaker {
    const wchar_t* className;
    VisualToolPtr (*make)(const VisualToolSettings&);
};

const ToolClassMaker kMakers[] = {
    {L"BreakVisualTool", MakeRangeTool<BreakVisualTool>},
    {L"WorkVisualTool", MakeRangeTool<WorkVisualTool>},
    {L"PeakVisualTool", MakePeakTool<PeakVisualTool>},
    {L"ValleyVisualTool", MakePeakTool<ValleyVisualTool>},
    {L"FormulaVisualTool", MakeTargetPointTool<FormulaVisualTool>},
    {L"MarkupTextVisualTool", MakeTargetPointTool<MarkupTextVisualTool>},
};

} // namespace

void InstallVisualToolClassMakers() {
    for (const ToolClassMaker& row : kMakers)
        InstallVisualToolMaker(row.className, row.make);
}
