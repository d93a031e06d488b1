/*
 * Sends an output line's level to the controller when the chosen trigger matches an event. The
 * step's own run action raises the "always" event inside its command group and then finishes,
 * while the failure events reach testEvent from outside. Because testEvent checks neither the
 * started nor the done flag, those events still act after the step has finished. Both paths use
 * outputLine, which turns the stored choice into a number and refuses lines that are not declared
 * as outputs.
 */
#include "KvOutputStep.h"

#include "ControllerCommandCodes.h"
#include "InputLineMotionStep.h"
#include "InputLineSettings.h"
#include "InputLineSettingsManager.h"
#include "KvIOStateCoefficient.h"
#include "KvOutputLineCoefficient.h"
#include "KvOutputTriggerCoefficient.h"
#include "StepServices.h"

#include <array>

namespace {

// The order matters: the editor's rows index this table directly, and keyCoefficient offers the
// first two entries.
constexpr std::array<const wchar_t*, 3> kOutputRows = {L"CoefOutputTrigger", L"CoefOutputLine",
                                                       L"CoefIOState"};

} // namespace

KvOutputStep::KvOutputStep() {
    addCoefficient(MakeCounted<KvOutputTriggerCoefficient>(), 0);
    addCoefficient(MakeCounted<KvOutputLineCoefficient>(), 0);
    addCoefficient(MakeCounted<KvIOStateCoefficient>(), 0);
    setSectionExpanded(0, true);
}

std::wstring KvOutputStep::tabName() const {
    return StepPhrase(L"OutputStepTabName");
}

std::wstring KvOutputStep::stepName() const {
    return StepPhrase(L"OutputStepName");
}

NimbralOSColor KvOutputStep::sectionStyle(std::int32_t section) const {
    return SharedSectionStyle(section);
}

KvCoefficientPtr KvOutputStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t) const {
    if (section != 0 || row < 0 || row >= rowCount(0))
        return {};
    return findCoefficient(ZendalDataGuid(kOutputRows[static_cast<std::size_t>(row)]));
}

KvCoefficientPtr KvOutputStep::keyCoefficient(std::int32_t n) const {
    if (n < 0 || n > 1)
        return {};
    return findCoefficient(ZendalDataGuid(kOutputRows[static_cast<std::size_t>(n)]));
}

bool KvOutputStep::lineChosen() const {
    // The defined check comes first, so the text of an undefined line is not compared.
    return RequiredIsDefined(*this, L"CoefOutputLine") &&
           RequiredValueText(*this, L"CoefOutputLine") != L"InputLineChooseOne";
}

std::int32_t KvOutputStep::outputLine() const {
    const std::int32_t line = InputLineNumberFromChoice(RequiredValueText(*this, L"CoefOutputLine"));
    // The settings are asked at each call, so a line that has since been redeclared as an input
    // gives -1 even though the stored choice is unchanged.
    return line >= 0 && InputLineSettingsManager::instance().isOutputLine(line) ? line : -1;
}

void KvOutputStep::testEvent(bool always, bool testFailed, bool toleranceFailed, bool) {
    // An event raises nothing: a step stored without one of its settings sends no command, so a run
    // being saved is never lost to it.
    const KvCoefficientPtr trigger = findCoefficient(ZendalDataGuid(L"CoefOutputTrigger"));
    const KvCoefficientPtr line = findCoefficient(ZendalDataGuid(L"CoefOutputLine"));
    const KvCoefficientPtr state = findCoefficient(ZendalDataGuid(L"CoefIOState"));
    if (!trigger || !line || !state)
        return;
    const std::wstring triggerText = trigger->valueHolder()->toWideString();
    // The trigger holds one text, so at most one of these can match. A failed run that is also
    // outside its tolerances therefore sends a single command.
    const bool fires = (always && triggerText == L"TriggerAlways") ||
                       (testFailed && triggerText == L"TriggerTestFail") ||
                       (toleranceFailed && triggerText == L"TriggerTolFail");
    if (!fires || line->isUndefined() || state->isUndefined())
        return;
    // No error is raised for a line that is not an output; doRunAction is where that is reported.
    const std::int32_t number = outputLine();
    if (number < 0)
        return;
    // Any text other than active high drives the line to 0.
    const float level = state->valueHolder()->toWideString() == L"OutputActiveHigh" ? 1.0f : 0.0f;
    // The controller counts lines from zero, so kFirstLine is sent as 0 and the line after it as
    // 1.
    SendStepCommand(cControllerCommand_setOutputLine,
                    static_cast<float>(number - InputLineSettings::kFirstLine), level);
}

bool KvOutputStep::doRunAction(KvRunStatus&) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    // A step with no line chosen is let through. Only a chosen line that is not a declared output
    // is an error, and it is caught before the command group opens.
    if (lineChosen() && outputLine() < 0) {
        setError(true, L"Invalid Line No", __FILE__, __LINE__);
        return false;
    }
    beginCommands();
    SendStepCommand(cControllerCommand_resetWatches);
    SendStepCommand(cControllerCommand_resetFoundLimits);
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
    // With "TriggerAlways" this sets the line inside the group.
    testEvent(true, false, false, false);
    endCommands();
    finish();
    return false;
}

void KvOutputStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}

std::wstring KvOutputStep::keyValueText(std::int32_t n) const {
    std::wstring text = KvTestStep::keyValueText(n);
    const CoefficientFieldPtr field = keyCoefficient(n)->valueHolder();
    const std::wstring list = field->listId().text();
    // The level is added only to the key value that names a line, so the trigger's text stays as
    // the base class gives it. The list id tells the two apart.
    const bool choosesLine = list == L"ListIdInputLines" || list == L"ListIdOutputLines";
    if (choosesLine && field->toWideString() != L"InputLineChooseOne" &&
        RequiredIsDefined(*this, L"CoefIOState"))
        text += L" (" + StepPhrase(RequiredValueText(*this, L"CoefIOState").c_str()) + L")";
    return text;
}
