#pragma once

#include "CurvePosition.h"
#include "ICoefficientOrVisualTool.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

class KvCoefficient;

using VisualToolPtr = SmartCountedPtr<ICoefficientOrVisualTool>;

// What a visual tool is made with: its anchor positions, whether it adds its coefficients to the data
// step, its graph kind and the tool's own settings (each only when the tool takes it).
struct VisualToolSettings {
    std::vector<CurvePosition> positions;
    bool addsToDataStep = false;
    std::int32_t graphKind = 2;
    std::optional<std::wstring> text;
    std::wstring toolId;
    std::wstring algorithmId;
    std::optional<std::int32_t> optionFlag;
    std::optional<double> sensitivity;
    std::optional<std::int32_t> peakNumber;
};

// Makes one visual tool class. The curve-analysis folder above installs one per tool class at start-up.
using VisualToolMaker = std::function<VisualToolPtr(const VisualToolSettings&)>;

// An empty maker removes the class again.
void InstallVisualToolMaker(const std::wstring& className, VisualToolMaker maker);
// Empty when no maker of the class is installed.
VisualToolPtr MakeVisualTool(const std::wstring& className, const VisualToolSettings& settings);

// After a coefficient's definition changed: raises its revision and marks the current test's runs for
// update. The graphs folder above installs its own at start-up; null goes back to this least one.
using CoefficientDefinitionChangedHandler = void (*)(const SmartCountedPtr<KvCoefficient>&);
void InstallCoefficientDefinitionChanged(CoefficientDefinitionChangedHandler handler,
                                         std::source_location where = std::source_location::current());
void CoefficientDefinitionChanged(const SmartCountedPtr<KvCoefficient>& coefficient);

// What the test asks of a visual tool it rebuilds from its data step's coefficients: the tool classes
// of the curve-analysis folder above implement it beside ICoefficientOrVisualTool. A made tool without
// it cannot take coefficients, so the test makes no tool of such a class.
class GraphVisualTool {
public:
    virtual ~GraphVisualTool() = default;
    // Puts its default placement records where a new tool of its kind starts.
    virtual void setUpPositions() = 0;
    virtual std::wstring toolName() const = 0;
    virtual void setToolName(const std::wstring& name) = 0;
    virtual void addCoefficient(const SmartCountedPtr<KvCoefficient>& coefficient) = 0;
};
