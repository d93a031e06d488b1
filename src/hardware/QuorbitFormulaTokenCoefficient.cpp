#include "QuorbitFormulaTokenCoefficient.h"

#include "IniSettings.h"
#include "InputLineSettingsManager.h"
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
    if (!test.hasRun(runId))
        return false;
    const auto coefficient = test.findRunCoefficient(runId, name());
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
    if (const auto line = InputLineSettingsManager::instance().lineNumberOfName(name())) {
        result = FormulaRunOperand::InputLineState(*line, name(), data2Text());
        return true;
    }
    if (!coefficient || !coefficient->valueField) {
        FormulaRunOperand::LogQuoted(L"Could not find coef ", name());
        return false;
    }
    const ZendalDataUnicodeStringByCoalition& field = *coefficient->valueField;
    std::wstring valueText = field.toWideString();
    // The value as the operator sees it, unless the stand computes at full resolution (a setting kept
    // between solves, which can run at every sample).
    static IniIntSetting fullResolution(IniFileName, L"Options", L"UseFullResForCalc", L"0");
    if (fullResolution.value() != 1)
        valueText = ZendalDisplayFormatManager::instance().formatTextByKind(valueText, field.textType());
    result = ZendalDataUnicodeString(valueText).toDouble();
    FormulaRunOperand::LogQuoted(L"Coef ", name(), " = " + FormulaRunOperand::NumberText(result));
    return true;
}

void QuorbitFormulaTokenCoefficient::renameReference(const std::wstring& oldName, const std::wstring& newName) {
    if (name() == oldName)
        rename(newName);
}
