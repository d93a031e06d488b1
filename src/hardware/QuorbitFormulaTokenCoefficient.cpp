#include "QuorbitFormulaTokenCoefficient.h"

#include "DisplayFormatSource.h"
#include "FrameTurn.h"
#include "HardwareLog.h"
#include "IniSettings.h"
#include "InputLineSettingsManager.h"
#include "RunNamesCount.h"
#include "WatchedValues.h"
#include "ZendalDataTextView.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalDisplayFormatManager.h"

namespace {

// Looking at the settings file costs more than many solves: it is looked at as each frame begins (a
// stat, the file read again only when it changed), for every coefficient operand together.
bool FullResolutionNow() {
    static IniIntSetting setting(IniFileName, L"Options", L"UseFullResForCalc", L"0");
    return setting.value() == 1;
}

// What the line of a name and a value's format were looked up from, as WatchedValues: it moves when an
// item of the display formats or a line's name changes or another notation or line record is in place.
// 0 when the lines cannot be looked at (no record): the lookup itself then tells.
std::uint64_t WatchedNow() noexcept {
    try {
        DisplayFormatSource::notationStamp();
        return InputLineSettingsManager::instance().lineNamesStamp();
    } catch (...) {
        return 0;
    }
}

} // namespace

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
    m_keptWatched = 0;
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
    // Taken before the line and the format are looked at, so that a change meanwhile moves it past.
    const std::uint64_t watched = frame != 0 ? WatchedNow() : 0;
    // A line of the name wins over a coefficient of the same name.
    if (const auto line = lineOfName(frame, watched)) {
        result = FormulaRunOperand::InputLineState(*line, name(), data2Text());
        return true;
    }
    if (!found.field) {
        FormulaRunOperand::LogQuoted(L"Could not find coef ", name());
        return false;
    }
    result = shownValue(*found.field, frame, watched);
    logValue(result);
    // A line of the log for every solve is made only by reading through.
    if (found.stamp != 0 && watched != 0 && !HardwareLog::wanted()) {
        m_readInFrame = frame;
        m_keptWatched = watched;
        m_kept.keep(result);
    }
    return true;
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

bool QuorbitFormulaTokenCoefficient::StillRead(void* operand, const ZendalDataGuid& runId) {
    auto& self = *static_cast<QuorbitFormulaTokenCoefficient*>(operand);
    const std::uint64_t frame = FrameTurn::current();
    // A display format or a line's name edited, or a name among the runs, shows at once. Kept only from
    // a lookup with a stamp and a field, dropped before any other: the stamp and the field's holder are
    // the ones that can have moved. An engine with a stamp stamps RunNamesCount, which moves when the
    // test goes or another engine answers (installed or a test double), so a kept lookup also means the
    // same engine with a test. The field's kind the kept read compares itself.
    if (frame == 0 || WatchedValues::stamp() != self.m_keptWatched ||
        RunNamesCount::stamp() != self.m_found.stamp || runId != self.m_found.runId)
        return false;
    return frame == self.m_readInFrame || self.stillReadInNewFrame(frame);
}

bool QuorbitFormulaTokenCoefficient::stillReadInNewFrame(std::uint64_t frame) {
    if (!m_shown.acrossFrames || HardwareLog::wanted() ||
        FrameFact<&FullResolutionNow>::get() != m_shown.fullResolution || WatchedNow() != m_keptWatched)
        return false;
    m_readInFrame = frame;
    return true;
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

double QuorbitFormulaTokenCoefficient::shownValue(const ZendalDataUnicodeStringByCoalition& field,
                                                  std::uint64_t frame, std::uint64_t watched) {
    const bool full = FrameFact<&FullResolutionNow>::get();
    const std::int32_t kind = field.textType();
    const std::wstring& text = ZendalDataTextView::of(field);
    // Within a frame the same too when nothing watched can tell.
    const bool sameFormat =
        watched != 0 ? m_shown.watched == watched && (m_shown.frame == frame || m_shown.acrossFrames)
                     : m_shown.frame == frame;
    // A format that reads only the text and its kind gives the same for another field of that text, as
    // the run's results copied anew at each computation are.
    const bool sameField = m_shown.field == &field || (!full && m_shown.acrossFrames);
    if (frame != 0 && sameFormat && sameField && m_shown.fullResolution == full && m_shown.kind == kind &&
        m_shown.text == text)
        return m_shown.value;
    // A format that throws keeps nothing, so that it throws again.
    m_shown.frame = 0;
    m_shown.watched = 0;
    m_shown.acrossFrames = false;
    bool formatOnly = true;
    if (full) {
        m_shown.value = field.toDouble();
    } else {
        const std::wstring shown = ZendalDisplayFormatManager::instance().formatTextByKind(text, kind);
        m_shown.value = ZendalDataUnicodeString(shown).toDouble();
        // A date and a time of day read the clock's zone too; an unknown unit tells the main log each time.
        formatOnly = kind != 18 && kind != 19 && shown != ZendalDisplayFormatManager::kUnknownUnitText;
    }
    // Member by member: the kept text's storage is used again.
    m_shown.frame = frame;
    m_shown.field = &field;
    m_shown.fullResolution = full;
    m_shown.kind = kind;
    m_shown.text = text;
    m_shown.watched = watched;
    m_shown.acrossFrames = formatOnly && watched != 0;
    return m_shown.value;
}

std::optional<std::int32_t> QuorbitFormulaTokenCoefficient::lineOfName(std::uint64_t frame,
                                                                       std::uint64_t watched) {
    const bool same = watched != 0 ? m_lineFrame != 0 && watched == m_lineWatched : frame == m_lineFrame;
    if (frame == 0 || !same) {
        m_line = InputLineSettingsManager::instance().lineNumberOfName(name());
        m_lineFrame = frame;
        m_lineWatched = watched;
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
