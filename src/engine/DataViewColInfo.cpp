/*
 * Builds and maintains a test's list of data view columns from the coefficients of its data step,
 * and passes a load direction on to the test's steps. The default list is made from scratch,
 * pruning removes columns whose coefficient is gone as well as repeats, and appending starts from
 * the default list when there is none yet. Columns refer to coefficients by label alone, so a
 * changed label cuts the tie.
 */
#include "DataViewColInfo.h"

#include "KvTest.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

DataViewColInfo DataViewColInfo::make(std::int32_t type, std::wstring label, bool hasUnitsDisplay,
                                      bool canBeMoved, std::int32_t colWidth, bool alwaysSortable,
                                      std::int32_t alignment, std::int32_t specialCheckFunctionNo,
                                      std::int32_t stepNo) {
    // Listed in the order of the struct's fields, not of the parameters: canBeMoved comes before
    // hasUnitsDisplay here. Both are bool, so swapping them would compile unnoticed.
    return {type,
            0,
            canBeMoved,
            hasUnitsDisplay,
            std::move(label),
            colWidth,
            alwaysSortable,
            alignment,
            specialCheckFunctionNo,
            stepNo};
}

namespace {

constexpr std::int32_t kValueColumn = 1;
constexpr std::int32_t kToleranceColumn = 2;
constexpr std::int32_t kFixedColumn = 3;

bool IsCoefficientColumn(const DataViewColInfo& column) {
    return column.type == kValueColumn || column.type == kToleranceColumn;
}

bool HasColumnLabelled(const std::vector<DataViewColInfo>& columns, const std::wstring& label) {
    return std::any_of(columns.begin(), columns.end(),
                       [&label](const DataViewColInfo& column) { return column.label == label; });
}

} // namespace

DataViewColInfo KvTest::valueColumnFor(const KvCoefficient& coefficient) {
    // A coefficient without a value field counts as having no units, like one whose text type is
    // 0.
    const CoefficientFieldPtr field = coefficient.valueField();
    const bool hasUnits = field && field->textType() != 0;
    return DataViewColInfo::make(kValueColumn, coefficient.label(), hasUnits, true, coefficient.dataViewColumnWidth(),
                                 true, coefficient.dataViewAlignment(), coefficient.isDataViewTextColumn() ? 2 : 0,
                                 -1);
}

DataViewColInfo KvTest::runNumberColumn() {
    return DataViewColInfo::make(kFixedColumn, L"CoefRunNo", false, false, 100, true, 0, 0, -1);
}

void KvTest::setTensionOrCompression(std::int32_t direction) {
    for (const KvTestStepPtr& step : m_steps)
        step->setDirection(direction);
}

void KvTest::setTensionOrCompressionOnLoads(std::int32_t direction) {
    for (const KvTestStepPtr& step : m_steps)
        step->setDirectionOnLoads(direction);
}

// The old columns go before the data step is looked up, so a test without one ends with an empty
// list. A movable coefficient with both tolerances gives two neighbouring columns of the same
// label, types 1 and 2.
void KvTest::buildDefaultDataViewColumns() {
    m_dataViewColInfos.clear();
    KvTestStep* const dataStep = findDataStep();
    if (!dataStep)
        return;
    std::vector<DataViewColInfo>& columns = m_dataViewColInfos;
    if (hasMaterialBatch())
        columns.push_back(
            DataViewColInfo::make(kFixedColumn, L"CoefMaterialBatch", false, false, 120, true, -1, 1, -1));
    columns.push_back(runNumberColumn());
    if (const std::vector<KvCoefficientPtr>* const coefficients = dataStep->dataCoefficients()) {
        for (const KvCoefficientPtr& coefficient : *coefficients) {
            if (coefficient->isSeparator() || !coefficient->isModeDataView())
                continue;
            columns.push_back(valueColumnFor(*coefficient));
            if (coefficient->hasBothTolerancesDefined())
                columns.push_back(DataViewColInfo::make(kToleranceColumn, coefficient->label(), true, true,
                                                        100, true, 0, 0, -1));
        }
    }
    columns.push_back(DataViewColInfo::make(kFixedColumn, L"CoefComment", false, true, 200, true, -1, 2, -1));
}

void KvTest::pruneDataViewColumns() {
    KvTestStep* const dataStep = findDataStep();
    // Without a data step there is nothing to compare with, and the columns stay as they are.
    if (!dataStep)
        return;
    // If the data step has no coefficient list, this set stays empty and all value and tolerance
    // columns go, while fixed ones can stay.
    std::set<std::wstring> labels;
    if (const std::vector<KvCoefficientPtr>* const coefficients = dataStep->dataCoefficients())
        for (const KvCoefficientPtr& coefficient : *coefficients)
            labels.insert(coefficient->label());

    // A value and a tolerance column of one coefficient share a key: the first of the two stays.
    std::set<std::pair<std::wstring, std::int32_t>> seen;
    std::vector<DataViewColInfo> kept;
    for (DataViewColInfo& column : m_dataViewColInfos) {
        const bool coefficientColumn = IsCoefficientColumn(column);
        if (coefficientColumn && !labels.contains(column.label))
            continue;
        // Fixed columns are told apart by step number too, so two with one label stay if their
        // steps differ. The set copies the label, which lets the column be moved out afterwards.
        if (!seen.emplace(column.label, coefficientColumn ? -1 : column.stepNo).second)
            continue;
        kept.push_back(std::move(column));
    }
    m_dataViewColInfos = std::move(kept);
}

void KvTest::appendDataViewColumn(const KvCoefficient& coefficient) {
    if (m_dataViewColInfos.empty()) {
        buildDefaultDataViewColumns();
        // The default list just built may already hold this coefficient, and a second column would
        // repeat it. A list that was not empty gets no such check.
        if (HasColumnLabelled(m_dataViewColInfos, coefficient.label()))
            return;
    }
    m_dataViewColInfos.push_back(valueColumnFor(coefficient));
}

// Matches a column of any type by label; the coefficient must not be null.
bool KvTest::hasDataViewColumnFor(const KvCoefficientPtr& coefficient) const {
    return HasColumnLabelled(m_dataViewColInfos, coefficient->label());
}
