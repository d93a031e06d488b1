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
    // Read through below already in this frame, with nothing it depends on changed since.
    if (m_kept.holds(runId)) {
        result = m_kept.number();
        return true;
    }
    m_kept.drop();
    const TestEngineAccess& test = FormulaRunOperand::CurrentTest();
    const std::uint64_t frame = FrameTurn::current();
    m_readInFrame = 0;
    const Found& found = lookUp(test, runId, frame);
    if (!found.hasRun)
        return false;
    if (!found.hasCoefficient) {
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
    if (const auto line = lineOfName(frame)) {
        result = FormulaRunOperand::InputLineState(*line, name(), data2Text());
        return true;
    }
    if (!found.field) {
        FormulaRunOperand::LogQuoted(L"Could not find coef ", name());
        return false;
    }
    result = shownValue(*found.field, frame);
    logValue(result);
    // A line of the log for every solve is made only by reading through.
    if (found.stamp != 0 && !HardwareLog::wanted()) {
        m_readInFrame = frame;
        m_kept.keep(result);
    }
    return true;
}

bool QuorbitFormulaTokenCoefficient::StillRead(const void* operand, const ZendalDataGuid& runId) {
    const auto& self = *static_cast<const QuorbitFormulaTokenCoefficient*>(operand);
    const std::uint64_t frame = FrameTurn::current();
    if (frame == 0 || frame != self.m_readInFrame)
        return false;
    const TestEngineAccess& test = FormulaRunOperand::CurrentTest();
    return self.stillFound(test, runId) && self.m_shown.kind == self.m_found.field->textType();
}

void QuorbitFormulaTokenCoefficient::logValue(double value) const {
    if (HardwareLog::wanted())
        FormulaRunOperand::LogQuoted(L"Coef ", name(), " = " + FormulaRunOperand::NumberText(value));
}

bool QuorbitFormulaTokenCoefficient::stillFound(const TestEngineAccess& test,
                                                const ZendalDataGuid& runId) const {
    // A value field replaced on its coefficient is held here alone.
    return m_found.stamp != 0 && &test == m_found.test && test.namesStamp() == m_found.stamp &&
           (!m_found.field || m_found.field.useCount() >= 2) && runId == m_found.runId;
}

const QuorbitFormulaTokenCoefficient::Found&
QuorbitFormulaTokenCoefficient::lookUp(const TestEngineAccess& test, const ZendalDataGuid& runId,
                                       std::uint64_t frame) {
    if (frame != 0 && stillFound(test, runId))
        return m_found;
    // Stamped before the lookup, so that a change while looking moves the stamp past it; kept only once
    // the lookup has not thrown, so that it throws again at the next solve.
    Found found{&test, frame != 0 ? test.namesStamp() : 0, runId, false, false, {}};
    m_found = {};
    found.hasRun = test.hasRun(runId);
    if (found.hasRun) {
        const auto coefficient = test.findRunCoefficient(runId, name());
        found.hasCoefficient = coefficient.has_value();
        if (coefficient)
            found.field = coefficient->valueField;
    }
    m_found = std::move(found);
    return m_found;
}

namespace {

// Looking at the settings file costs more than many solves: every coefficient operand shares one look a
// frame (a stat, the file read again only when it changed; a write by this process seen at once).
bool FullResolution(std::uint64_t frame) {
    static IniIntSetting setting(IniFileName, L"Options", L"UseFullResForCalc", L"0");
    thread_local std::uint64_t lookedInFrame = 0;
    thread_local bool full = false;
    if (frame == 0 || frame != lookedInFrame) {
        full = setting.value() == 1;
        lookedInFrame = frame;
    }
    return full;
}

} // namespace

double QuorbitFormulaTokenCoefficient::shownValue(const ZendalDataUnicodeStringByCoalition& field,
                                                  std::uint64_t frame) {
    const bool full = FullResolution(frame);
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

std::optional<std::int32_t> QuorbitFormulaTokenCoefficient::lineOfName(std::uint64_t frame) {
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
    m_found = {};
    m_readInFrame = 0;
    m_kept.drop();
}
