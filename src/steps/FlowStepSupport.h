#pragma once

#include "KvFormulaCoefficient.h"
#include "KvTestStep.h"
#include "LayoutFormulaBox.h"
#include "StepServices.h"

#include <array>
#include <cstdint>
#include <string>

// What the flow-control steps share: the short command group of the repeating steps, the blue bracket
// of a repeat range, the solving of a formula over the current run's results, and the formula editor's
// box and keys. GUI thread only.

std::wstring ValueText(const KvCoefficient& coefficient);
// Set, and not the unset mark.
bool IsDefined(const KvCoefficientPtr& coefficient);
// The coefficient's value field as a whole number.
std::int32_t WholeNumber(const KvCoefficient& coefficient);

// 1021, 1001 before the step's work; 1024 with the step's number and 1022 after it.
void BeginWatchGroup();
void EndStepNumberGroup(std::int32_t stepNo);

// The range from `from` to `to` as the repeating steps bracket it: kind 1, blue.
void SetBlueRange(KvTestStep::StepRange& range, std::int32_t from, std::int32_t to);

// The formula of a formula coefficient; null for any other coefficient or an empty one.
KvFormulaCoefficient* AsFormulaCoefficient(const KvCoefficientPtr& coefficient);
// The current run's results computed (those the formula can read, KvTest::computeRunResultsRead), the
// formula solved over them and the variables, the results emptied again for the data step. False when
// it cannot be solved.
bool SolveOverRunResults(QuorbitFormula& formula, double& value);

// The editor's extra area below a formula: 64, and 64 more for every full group of seven results of the
// data step; 0 without a data step.
std::int32_t FormulaEditorExtraHeight();
// The formula box at x 15, y 55, the page's width less 40 and 60 high.
void AddFormulaBox(const KvTestStep::Page& page, std::int32_t width, const SmartCountedPtr<QuorbitFormula>& formula);

// The digits, operators and functions, six to a row.
extern const std::array<FormulaKey, 30> KeypadKeyTable;
// The keys of a block (a key with picture 0 leaves its place empty) from (x, y), `columns` to a row, 45 apart; 48 square, the enter key 96 wide.
template <std::size_t N>
void AddFormulaKeys(const KvTestStep::Page& page, const std::array<FormulaKey, N>& keys, std::int32_t x,
                    std::int32_t y, std::int32_t columns);
void AddFormulaKey(const KvTestStep::Page& page, const FormulaKey& key, std::int32_t x, std::int32_t y);

template <std::size_t N>
void AddFormulaKeys(const KvTestStep::Page& page, const std::array<FormulaKey, N>& keys, std::int32_t x,
                    std::int32_t y, std::int32_t columns) {
    constexpr std::int32_t kPitch = 45;
    for (std::size_t i = 0; i < N; ++i) {
        const auto at = static_cast<std::int32_t>(i);
        AddFormulaKey(page, keys[i], x + kPitch * (at % columns), y + kPitch * (at / columns));
    }
}
