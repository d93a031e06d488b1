#pragma once

#include "BreakVisualTool.h"
#include "GraphKindTables.h"
#include "ToolDefinitionFields.h"
#include "ToolSetup.h"
#include "VisualTool.h"

#include <cstdint>
#include <string>

// What the slope, point, difference, average, extreme and envelope tools share. GUI thread only.

// Code 3 and the first coefficient's result indexes, each truncated toward zero.
bool FirstCoefficientResultSpan(const VisualTool& tool, std::int32_t& code, double& startIndex, double& endIndex);
// The default display modes; on a test the user may not edit, the graph and slope views only.
void ResetToolDisplayModes(const KvCoefficientPtr& coefficient);
// The graph and slope views only: a multi-run result is no result of one run.
void ShowOnGraphOnly(const KvCoefficientPtr& coefficient);
// The value formatted as per cent (data kind 14) with the per-cent unit.
std::wstring PercentValueText(double value);
// Posts an application message of the tools (number 300, five empty texts).
void PostToolMessage(const wchar_t* id);
// The compression signs of the graph: y turned when the load direction is -1, x too on the load/distance
// and stress/strain graphs.
void ApplyCompressionSigns(std::int32_t graphKind, std::int32_t direction, double& x, double& y);

// A new range is placed with fixed-offset scopes on the start position's axis, selected and computed.
template <class Tool> class WithFixedOffsetPlacing : public Tool {
public:
    using Tool::Tool;
    void addFixedOffsetScopesForGraphKind(std::int32_t graphKind) override {
        AddFixedOffsetScopesAndPlace(*this, graphKind);
    }
};

// A tool whose coefficients compute over the selected runs, not the selected run.
template <class Tool> class AsMultiRunTool : public Tool {
public:
    using Tool::Tool;
    bool isMultiRunTool() const override { return true; }
    bool drawsFullSpanLines() const override { return true; }

protected:
    // The first `count` coefficients are shown on the graph and slope views only.
    void showFirstOnGraphOnly(std::int32_t count) {
        for (std::int32_t i = 0; i < count && i < this->coefficientCount(); ++i)
            ShowOnGraphOnly(this->coefficientAt(i));
    }
};

// A tool that reports one result as three sides on the graph's vertical axis: the load (or stress), the
// distance (or strain) and the time.
template <class Tool> class WithSideCoefficients : public Tool {
public:
    using Tool::Tool;

protected:
    // make(vertical kind, result type) is the coefficient of one side.
    // A spread across runs shows its start scope alone.
    template <class Make> void addSideCoefficients(std::int32_t graphKind, bool addToDataStep, Make make) {
        const std::int32_t vertical = GraphVerticalDataKind(graphKind);
        for (const std::int32_t resultType : {LoadInputAxisKind(), DistanceInputAxisKind(), TimeInputAxisKind()}) {
            const KvCoefficientPtr coefficient = make(vertical, resultType);
            SetCoefficientDisplayModes(coefficient, graphKind, resultType);
            this->adoptNewCoefficient(coefficient, vertical, addToDataStep, true);
        }
    }
};
