#include "QuorbitFormulaTokenCoefficient.h"

#include "FrameTurn.h"
#include "HardwareLog.h"
#include "IniSettings.h"
#include "InputLineSettingsManager.h"
#include "ZendalDataTextView.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalDisplayFormatManager.h"

QuorbitFormulaTokenCoefficient::QuorbitFormulaTokenCoefficient(std::wstring name,
                                                               const ZendalDataGuid& coefficientId)
    : FormulaNamedOperand(kId, std::move(name), coefficientId.text()) {}

QuorbitFormulaTokenCoefficient::~QuorbitFormulaTokenCoefficient() = default;

bool QuorbitFormulaTokenCoefficient::isCoefficient() const {
    return true;
}

bool QuorbitFormulaTokenCoefficient::keepsSource() const {
    return true;
}

// The formula box's validation: only that the name is something a run will answer.
bool QuorbitFormulaTokenCoefficient::check(double& result) const {
    result = 0.0;
    const TestEngineAccess& engine = TestEngineAccess::current();
    double value = 0.0;
    if (engine.hasCurrentTest() && (engine.getVariableValue(name(), value) || engine.hasAskFieldName(name())))
        return true;
    return InputLineSettingsManager::instance().lineNumberOfName(name()).has_value();
}

bool QuorbitFormulaTokenCoefficient::evaluate(FormulaValueStack&, double& result,
                                              SmartCountedPtr<QuorbitFormulaSolveError>&,
                                              QuorbitFormulaVariableList*, bool checkOnly,
                                              const ZendalDataGuid& runId) {
    if (checkOnly)
        return check(result);
    const TestEngineAccess& test = FormulaRunOperand::CurrentTest();
    const Resolved& resolved = resolve(test, runId);
    if (!resolved.hasRun)
        return false;
    const auto& coefficient = resolved.coefficient;
    if (!coefficient) {
        double value = 0.0;
        if (test.getVariableValue(name(), value)) {
            result = value;
            return true;
        }
        if (test.askAnswerIndex(name()) >= 0) {
            result = ZendalDataUnicodeString(test.askAnswerText(name())).toDouble();
            return true;
        }
    }
    // A line of the name wins over a coefficient of the same name.
    if (const auto line = lineOfName()) {
        result = FormulaRunOperand::InputLineState(*line, name(), data2Text());
        return true;
    }
    if (!coefficient || !coefficient->valueField) {
        FormulaRunOperand::LogQuoted(L"Could not find coef ", name());
        return false;
    }
    result = shownValue(*coefficient->valueField);
    if (HardwareLog::wanted())
        FormulaRunOperand::LogQuoted(L"Coef ", name(), " = " + FormulaRunOperand::NumberText(result));
    return true;
}

double QuorbitFormulaTokenCoefficient::shownValue(const ZendalDataUnicodeStringByCoalition& field) {
    // A setting kept between solves, which can run at every sample.
    static IniIntSetting fullResolution(IniFileName, L"Options", L"UseFullResForCalc", L"0");
    const std::uint64_t frame = FrameTurn::current();
    const bool full =
        frame != 0 && m_shown.frame == frame ? m_shown.fullResolution : fullResolution.value() == 1;
    const std::int32_t kind = field.textType();
    if (frame != 0 && m_shown.frame == frame && m_shown.field == &field && m_shown.fullResolution == full &&
        m_shown.kind == kind && m_shown.text == ZendalDataTextView::of(field))
        return m_shown.value;
    std::wstring valueText = field.toWideString();
    if (!full)
        valueText = ZendalDisplayFormatManager::instance().formatTextByKind(valueText, kind);
    m_shown = {frame,
               &field,
               full,
               kind,
               ZendalDataTextView::of(field),
               ZendalDataUnicodeString(valueText).toDouble()};
    return m_shown.value;
}

const QuorbitFormulaTokenCoefficient::Resolved& QuorbitFormulaTokenCoefficient::resolve(const TestEngineAccess& test,
                                                                                       const ZendalDataGuid& runId) {
    const std::uint64_t frame = FrameTurn::current();
    // A coefficient deleted since keeps only the field held here.
    const bool gone = m_resolved.coefficient && m_resolved.coefficient->valueField &&
                      m_resolved.coefficient->valueField.useCount() < 2;
    if (frame == 0 || frame != m_resolved.frame || &test != m_resolved.test || runId != m_resolved.runId || gone) {
        m_resolved.frame = frame;
        m_resolved.test = &test;
        m_resolved.runId = runId;
        m_resolved.hasRun = test.hasRun(runId);
        m_resolved.coefficient =
            m_resolved.hasRun ? test.findRunCoefficient(runId, name()) : std::optional<TestEngineAccess::RunCoefficient>();
    }
    return m_resolved;
}

std::optional<std::int32_t> QuorbitFormulaTokenCoefficient::lineOfName() {
    const std::uint64_t frame = FrameTurn::current();
    if (frame == 0 || frame != m_lineFrame) {
        m_line = InputLineSettingsManager::instance().lineNumberOfName(name());
        m_lineFrame = frame;
    }
    return m_line;
}

void QuorbitFormulaTokenCoefficient::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    if (name() != oldName)
        return;
    rename(newName);
    m_lineFrame = 0; // another name, another line and coefficient
    m_resolved.frame = 0;
}
