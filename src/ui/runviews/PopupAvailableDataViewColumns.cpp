#include "PopupAvailableDataViewColumns.h"

#include "AnnotationEditingSeams.h"
#include "KvAnswerDiscoveredCoefficient.h"
#include "KvAskStep.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCalcStep.h"
#include "KvDateDiscoveredCoefficient.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvPassFailCoefficient.h"
#include "KvRunResultDiscovered.h"
#include "KvTest.h"
#include "KvTimeDiscoveredCoefficient.h"
#include "KvUserNameDiscovered.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "PhraseTextOrKey.h"
#include "RequestRedraw.h"
#include "RunCoefficientValue.h"
#include "RunTemplateManager.h"
#include "TarvishProduct.h"
#include "UiFont.h"
#include "UpperCaseAscii.h"
#include "ZendalLayoutListWindow.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

constexpr std::int32_t kToleranceType = 2;
constexpr std::int32_t kChooserType = 3;
constexpr std::int32_t kBatchColumn = 1;
constexpr std::int32_t kCommentColumn = 2;
constexpr std::int32_t kTextValue = 0;
constexpr std::int32_t kCentredTextValue = 8;
using RunCoefficientValue::kChoiceField;
constexpr wchar_t kBackspace = 8;

using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kLightGrey{192, 192, 192};
constexpr NimbralOSColor kGrey{128, 128, 128};
constexpr NimbralOSColor kGreen{0, 255, 0};

std::wstring Phrase(const std::wstring& key) {
    return PhraseTextOrKey(ZendalDataGuid(key));
}

// Only the letters of the plain alphabet change case, as the chooser compares them.
wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool IsTolerance(const KvCoefficient& coefficient) {
    return coefficient.getCoefficientId().text() == L"CoefTolerance";
}

// The column's label, or its phrase, is the coefficient's label.
bool LabelMatches(const DataViewColInfo& column, const std::wstring& label) {
    return column.label == label || Phrase(column.label) == label;
}

// The tolerance column is labelled with the "TolHeaderLabel" phrase when the chooser makes it.
bool IsToleranceColumnOf(const DataViewColInfo& column, const std::wstring& label) {
    return column.type == kToleranceType &&
           (column.label == label || column.label == Phrase(L"TolHeaderLabel"));
}

// Left for text, centred for centred text and for choices, else right.
std::int32_t ColumnAlignment(const KvCoefficient& coefficient) {
    const CoefficientFieldPtr field = coefficient.valueField();
    std::int32_t alignment = 1;
    if (!field)
        return alignment;
    if (field->textType() == kTextValue)
        alignment = -1;
    if (field->textType() == kCentredTextValue)
        alignment = 0;
    if (field->controlType() == kChoiceField)
        alignment = 0;
    return alignment;
}

bool HasRowLabelled(const std::vector<AvailableColumnRow>& rows, const std::wstring& label) {
    return std::any_of(rows.begin(), rows.end(),
                       [&label](const AvailableColumnRow& row) { return row.coefficient->label() == label; });
}

void SortRows(std::vector<AvailableColumnRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const AvailableColumnRow& a, const AvailableColumnRow& b) {
        return PopupAvailableDataViewColumns::coefficientLabelLess(a.coefficient, b.coefficient);
    });
}

} // namespace

PopupAvailableDataViewColumns::PopupAvailableDataViewColumns(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    if (gKvTestPtr && gKvTestPtr->findDataStep())
        buildFullList(*gKvTestPtr);
    m_shownRows = m_fullRows;
    m_listWindow = SmartCountedPtr<ZendalLayoutListWindow>(
        new ZendalLayoutListWindow(0, 0, width, height - kStripHeight, this));
    m_listWindow->setBorderColour(kLightGrey);
    m_listWindow->setBackgroundColour(kWhite);
    addChild(m_listWindow);
}

PopupAvailableDataViewColumns::~PopupAvailableDataViewColumns() = default;

// ---- The full list

void PopupAvailableDataViewColumns::buildFullList(KvTest& test) {
    const KvTestStep* const dataStep = test.findDataStep();
    const bool hasBatch = test.hasMaterialBatch();
    std::vector<AvailableColumnRow>& rows = m_fullRows;
    const auto append = [&rows](const KvCoefficientPtr& coefficient, bool checked) {
        rows.push_back({checked, coefficient, kChooserType});
    };
    for (const KvTestStepPtr& step : test.steps()) {
        if (!step || step.get() == dataStep)
            continue;
        for (const KvTestStep::CoefficientList* list :
             {&step->inputCoefficients(), &step->outputCoefficients()})
            for (const KvCoefficientPtr& coefficient : *list) {
                const std::wstring id = coefficient->getCoefficientId().text();
                if (!coefficient->canBeDataViewColumn() ||
                    (coefficient->isUndefined() && id != L"CoefComment") ||
                    (id == L"CoefMaterialBatchSize" && !hasBatch))
                    continue;
                append(coefficient, coefficientHasDataViewColumn(test, coefficient));
            }
    }
    const KvCoefficientPtr results[] = {
        KvCoefficientPtr(new KvPassFailCoefficient), KvCoefficientPtr(new KvUserNameDiscovered),
        KvCoefficientPtr(new KvRunResultDiscovered), KvCoefficientPtr(new KvDateDiscoveredCoefficient),
        KvCoefficientPtr(new KvTimeDiscoveredCoefficient)};
    for (const KvCoefficientPtr& result : results)
        append(result, test.hasDataViewColumnFor(result));
    const KvCoefficientPtr cycles(new KvNumberOfCyclesDiscoveredCoefficient);
    append(cycles, coefficientHasDataViewColumn(test, cycles));

    // One row for each name an ask step asks or a calculation step fills, with the first step's number.
    const auto appendNamed = [&](const KvTestStep& step, std::int32_t position, const wchar_t* key,
                                 KvCoefficient* made) {
        const KvCoefficientPtr coefficient(made);
        const KvCoefficientPtr nameHolder = step.findCoefficient(ZendalDataGuid(key));
        const std::wstring name = nameHolder ? nameHolder->valueHolder()->toWideString() : std::wstring();
        if (name.empty() || HasRowLabelled(rows, name))
            return;
        coefficient->setStepNo(position + 1);
        coefficient->setLabel(name);
        append(coefficient, test.hasDataViewColumnFor(coefficient));
    };
    const std::vector<KvTestStepPtr>& steps = test.steps();
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (dynamic_cast<const KvAskStep*>(steps[i].get()))
            appendNamed(*steps[i], static_cast<std::int32_t>(i), L"CoefFieldName",
                        new KvAnswerDiscoveredCoefficient);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (dynamic_cast<const KvCalcStep*>(steps[i].get()))
            appendNamed(*steps[i], static_cast<std::int32_t>(i), L"CoefVariableName",
                        new KvCalcDiscoveredCoefficient);

    // A movable column that no row stands for still gets a row, so that it can be removed.
    for (const DataViewColInfo& column : test.dataViewColInfos()) {
        if (!column.canBeMoved)
            continue;
        const std::wstring phrase = Phrase(column.label);
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const AvailableColumnRow& row) {
            const std::wstring label = row.coefficient->label();
            return label == column.label || label == phrase;
        });
        if (listed)
            continue;
        const KvCoefficientPtr orphan(new KvAnswerDiscoveredCoefficient);
        orphan->setStepNo(0);
        orphan->setLabel(column.label);
        append(orphan, true);
    }
    SortRows(rows);
}

bool PopupAvailableDataViewColumns::coefficientLabelLess(const KvCoefficientPtr& a,
                                                         const KvCoefficientPtr& b) {
    const std::wstring left = a->label();
    const std::wstring right = b->label();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](wchar_t x, wchar_t y) { return AsciiLower(x) < AsciiLower(y); });
}

bool PopupAvailableDataViewColumns::coefficientHasDataViewColumn(KvTest& test,
                                                                 const KvCoefficientPtr& coefficient) {
    const std::wstring label = coefficient->label();
    const bool tolerance = IsTolerance(*coefficient);
    const std::int32_t stepIndex = coefficient->getStepNo() - 1;
    return std::any_of(test.dataViewColInfos().begin(), test.dataViewColInfos().end(),
                       [&](const DataViewColInfo& column) {
                           const bool matches = LabelMatches(column, label) ||
                                                (tolerance && IsToleranceColumnOf(column, label));
                           return matches && (column.stepNo == -1 || column.stepNo == stepIndex);
                       });
}

void PopupAvailableDataViewColumns::applyFilter() {
    m_shownRows.clear();
    if (m_listWindow && m_listWindow->view() && m_listWindow->view()->rowCount() > 0)
        m_listWindow->resetFirstRow();
    for (const AvailableColumnRow& row : m_fullRows)
        if (UpperCaseAscii(row.coefficient->label()).starts_with(m_filter))
            m_shownRows.push_back(row);
    SortRows(m_shownRows);
}

// ---- Columns

void PopupAvailableDataViewColumns::addColumnFor(KvTest& test, const KvCoefficientPtr& coefficient) {
    std::vector<DataViewColInfo>& columns = test.dataViewColInfos();
    const std::wstring label = coefficient->label();
    const std::wstring id = coefficient->getCoefficientId().text();
    if (id == L"CoefTolerance") {
        columns.push_back(DataViewColInfo::make(kToleranceType, label, true, true, 100, true, 0, 0, -1));
        columns.back().label = Phrase(L"TolHeaderLabel");
    } else if (id == L"CoefMaterialBatch") {
        columns.insert(columns.begin(), DataViewColInfo::make(kChooserType, label, false, false, 120, true,
                                                              -1, kBatchColumn, -1));
    } else if (label == Phrase(L"CoefComment")) {
        columns.push_back(DataViewColInfo::make(kChooserType, label, true, true, 100, true,
                                                ColumnAlignment(*coefficient), kCommentColumn, -1));
    } else {
        columns.push_back(DataViewColInfo::make(kChooserType, label, true, true, 100, true,
                                                ColumnAlignment(*coefficient), 0,
                                                coefficient->getStepNo() - 1));
    }
    RunTemplateManager& dataView = RunTemplateManager::instance();
    dataView.rebuildRows();
    dataView.setColumnToReveal(dataView.columnCount() - 1);
}

void PopupAvailableDataViewColumns::removeColumnOf(KvTest& test, const KvCoefficientPtr& coefficient) {
    std::vector<DataViewColInfo>& columns = test.dataViewColInfos();
    const std::wstring label = coefficient->label();
    const bool tolerance = IsTolerance(*coefficient);
    const auto first = std::find_if(columns.begin(), columns.end(), [&](const DataViewColInfo& column) {
        return tolerance ? IsToleranceColumnOf(column, label) : LabelMatches(column, label);
    });
    if (first != columns.end())
        columns.erase(first);
}

void PopupAvailableDataViewColumns::syncMaterialBatchColumn() {
    if (!gKvTestPtr)
        return;
    KvTest& test = *gKvTestPtr;
    std::vector<DataViewColInfo>& columns = test.dataViewColInfos();
    const auto isBatch = [](const DataViewColInfo& column) {
        return column.specialCheckFunctionNo == kBatchColumn;
    };
    if (!test.hasMaterialBatch()) {
        const auto first = std::find_if(columns.begin(), columns.end(), isBatch);
        if (first != columns.end())
            columns.erase(first);
        return;
    }
    if (columns.empty() || isBatch(columns.front()))
        return;
    columns.insert(columns.begin(), DataViewColInfo::make(kChooserType, Phrase(L"CoefMaterialBatchFullName"),
                                                          false, false, 120, true, -1, kBatchColumn, -1));
}

// ---- List view

int PopupAvailableDataViewColumns::isRowSelected(int row) {
    if (row < 0 || row >= rowCount())
        return 0;
    return m_shownRows[static_cast<std::size_t>(row)].checked ? 1 : 0;
}

void PopupAvailableDataViewColumns::cellClicked(int, int row, int) {
    if (row < 0 || row >= rowCount())
        return;
    AvailableColumnRow& shown = m_shownRows[static_cast<std::size_t>(row)];
    const KvCoefficientPtr coefficient = shown.coefficient;
    if (IsTestEditingActive())
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"UseCoefChoiceForSomething"),
                                               LayoutCode::kEvent, coefficient->label(), {}, {}, {}, {});
    shown.checked = !shown.checked;
    const bool checked = shown.checked;
    for (AvailableColumnRow& full : m_fullRows)
        if (full.coefficient.get() == coefficient.get())
            full.checked = checked;
    if (!gKvTestPtr)
        return;
    if (checked)
        addColumnFor(*gKvTestPtr, coefficient);
    else
        removeColumnOf(*gKvTestPtr, coefficient);
}

int PopupAvailableDataViewColumns::drawCell(DeviceContext dc, int, int, int, int row, int left, int top,
                                            int right, int bottom, Style, double) {
    if (row < 0 || row >= rowCount())
        return 0;
    const AvailableColumnRow& shown = m_shownRows[static_cast<std::size_t>(row)];
    const KvCoefficient& coefficient = *shown.coefficient;
    dc->drawTextTwoStyles(left + 5, top, right - 5, top + 28, kBlack, coefficient.label(), UiFont(28),
                          UiFont(20));
    dc->drawText(left + 5, bottom - 18, right - 5, bottom, kLightGrey, coefficient.fullName(), UiFont(12));
    if (IsTolerance(coefficient))
        dc->drawTextRight(left + 25, top, right - 10, bottom, kBlack, Phrase(L"CoefTolerance"), UiFont(28));
    else if (coefficient.getStepNo() != 0)
        dc->drawTextRight(left + 25, top, right - 10, bottom, kLightGrey,
                          std::to_wstring(coefficient.getStepNo()), UiFont(28));
    if (shown.checked)
        dc->drawRoundRectSmooth(left + 3, top + 2, right - 9, bottom - 3, 10, kGreen, 2);
    dc->drawLine(left + 5, bottom, right - 5, bottom, kGrey);
    return 0;
}

// ---- Window

bool PopupAvailableDataViewColumns::insideStrip(const ZendalLayoutEvent& event) const {
    return event.x() >= 0 && event.x() <= width() && event.y() >= height() - kStripHeight &&
           event.y() <= height();
}

bool PopupAvailableDataViewColumns::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        return insideStrip(event);
    case ZendalLayoutEvent::kPointerMove:
    case ZendalLayoutEvent::kLeftUp:
        return hasMouseCapture();
    case ZendalLayoutEvent::kCharacter:
        return true;
    default:
        return false;
    }
}

bool PopupAvailableDataViewColumns::handleInput(ZendalLayoutEvent event, int*) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kCharacter: {
        const wchar_t typed = static_cast<wchar_t>(event.character());
        if (typed == kBackspace) {
            if (!m_filter.empty())
                m_filter.pop_back();
            applyFilter();
        } else if (typed != 0 && std::wcschr(kFilterCharacters, typed)) {
            m_filter = UpperCaseAscii(m_filter + typed);
            applyFilter();
        }
        return false;
    }
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        setPressed(true);
        return true;
    case ZendalLayoutEvent::kPointerMove:
        setPressed(false);
        return true;
    case ZendalLayoutEvent::kLeftUp: {
        releaseMouse();
        setPressed(false);
        if (insideStrip(event)) {
            PlayButtonPressSound();
            std::vector<int> unchecked;
            for (std::size_t row = 0; row < m_shownRows.size(); ++row)
                if (!m_shownRows[row].checked)
                    unchecked.push_back(static_cast<int>(row));
            for (const int row : unchecked)
                cellClicked(-1, row, 1);
        }
        break;
    }
    default:
        break;
    }
    RequestRedraw();
    return true;
}

void PopupAvailableDataViewColumns::paintContent(DeviceContext dc) {
    const int w = width();
    const int h = height();
    dc->drawLine(0, h - kStripHeight, w, h - kStripHeight, kBlack);
    NimbralOSColor textColour = kBlack;
    if (isPressed()) {
        dc->fillRoundRectSmooth(2, h - 43, w - 5, h - 5, 20, kBlack);
        textColour = kWhite;
    }
    dc->drawTextCentred(0, h - kStripHeight, w, h, textColour, Phrase(L"SelectAll"), UiFont(28));
    if (!m_filter.empty())
        dc->drawTextCentred(5, h - 16, w, h - 2, kLightGrey, L"'" + m_filter + L"'", UiFont(10));
    dc->drawRoundRectSmooth(2, h - 43, w - 5, h - 5, 20, kLightGrey, 1);
}

int PopupAvailableDataViewColumns::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                               std::wstring text2, std::wstring text3, std::wstring text4,
                                               std::wstring text5) {
    if (code == LayoutCode::kEvent && key.text() == L"EventDeleteWindow") {
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"ShowAvailableDataViewColumns"),
                                               LayoutCode::kEvent, {}, {}, {}, {}, {});
        return LayoutCode::kEventHandledUsual;
    }
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
