/*
 * Holds a datum choice and three optional presets, shows them in the editor and applies them in a
 * single run action. doRunAction() reads the four coefficients first, then sends one command group
 * in a fixed order and finishes in the same call; the mass preset goes to HardwareManager instead
 * of the controller. Undefined presets are skipped. The mass-channel setting and the datum choice
 * decide which rows rowCount() allows and which coefficients keyCoefficient() picks.
 */
#include "KvPresetStep.h"

#include "ControllerCommandCodes.h"
#include "HardwareManager.h"
#include "KvDatumChoiceCoefficient.h"
#include "KvPresetDistanceCoefficient.h"
#include "KvPresetLoadCoefficient.h"
#include "KvPresetMassCoefficient.h"
#include "MassChannelSetting.h"
#include "PlainMotionStep.h"
#include "StepServices.h"
#include "TtlExtensometerSetting.h"

#include <array>

namespace {

// The order matters because rowCount() cuts this list from the end: 1 leaves only the datum
// choice, 3 drops the mass and 4 shows the whole list.
constexpr std::array<const wchar_t*, 4> kPresetRows = {L"CoefDatumChoice", L"CoefPresetLoad",
                                                       L"CoefPresetDistance", L"CoefPresetMass"};

bool Defined(const KvCoefficientPtr& coefficient) {
    return !coefficient->isUndefined();
}

float Number(const KvCoefficientPtr& coefficient) {
    return static_cast<float>(PlainNumber(coefficient->valueHolder()->toWideString()));
}

} // namespace

KvPresetStep::KvPresetStep() {
    addCoefficient(MakeCounted<KvDatumChoiceCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPresetLoadCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPresetDistanceCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPresetMassCoefficient>(), 0);
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
}

std::wstring KvPresetStep::tabName() const {
    return StepPhrase(L"PresetStepTabName");
}

std::wstring KvPresetStep::stepName() const {
    return StepPhrase(L"PresetStepName");
}

std::int32_t KvPresetStep::rowCount(std::int32_t section) const {
    if (section != 0)
        return 0;
    // Tested before the datum, so choosing the extensometer shortens the list only when there is
    // no mass channel.
    if (IsMassChannelEnabled())
        return 4;
    return RequiredCoefficient(*this, L"CoefDatumChoice")->valueHolder()->toWideString() == L"DatumE" ? 1 : 3;
}

KvCoefficientPtr KvPresetStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t) const {
    if (section != 0 || row < 0 || row >= rowCount(0))
        return {};
    return findCoefficient(ZendalDataGuid(kPresetRows[static_cast<std::size_t>(row)]));
}

// Picks the coefficient for key slot 0 or 1. The result is empty for another slot, or when too few
// presets are defined to fill it.
KvCoefficientPtr KvPresetStep::keyCoefficient(std::int32_t n) const {
    if (n < 0 || n > 1)
        return {};
    const KvCoefficientPtr load = RequiredCoefficient(*this, L"CoefPresetLoad");
    const KvCoefficientPtr distance = RequiredCoefficient(*this, L"CoefPresetDistance");
    if (IsMassChannelEnabled()) {
        std::int32_t seen = 0;
        // The && keeps undefined presets from advancing the count. With load undefined, distance
        // and mass defined and n = 1, distance compares 0 with 1 and is passed over, then mass
        // compares 1 with 1 and is returned.
        for (const KvCoefficientPtr& preset : {load, distance, RequiredCoefficient(*this, L"CoefPresetMass")})
            if (Defined(preset) && seen++ == n)
                return preset;
        return {};
    }
    const KvCoefficientPtr datum = RequiredCoefficient(*this, L"CoefDatumChoice");
    const bool extensometer = datum->valueHolder()->toWideString() == L"DatumE";
    // Without a mass channel, slot 0 goes to the datum choice for the extensometer; otherwise to
    // the load if defined, else to the distance.
    if (n == 0) {
        if (extensometer)
            return datum;
        if (Defined(load))
            return load;
        return Defined(distance) ? distance : KvCoefficientPtr();
    }
    // The distance fills slot 1 only when the load holds slot 0. With the load undefined, the
    // distance is already in slot 0 and would appear twice.
    return !extensometer && Defined(load) && Defined(distance) ? distance : KvCoefficientPtr();
}

bool KvPresetStep::doRunAction(KvRunStatus&) {
    // Keeps a repeated call from sending the presets a second time.
    if (m_done || m_started)
        return false;
    // Every coefficient first, so that a step stored without one sends nothing rather than half a group.
    const std::wstring datum = RequiredCoefficient(*this, L"CoefDatumChoice")->valueHolder()->toWideString();
    const KvCoefficientPtr load = RequiredCoefficient(*this, L"CoefPresetLoad");
    const KvCoefficientPtr distance = RequiredCoefficient(*this, L"CoefPresetDistance");
    const KvCoefficientPtr mass = RequiredCoefficient(*this, L"CoefPresetMass");

    beginCommands();
    SendStepCommand(cControllerCommand_resetFoundLimits);
    // A step that sets only the datum or the mass leaves the watches alone.
    if (Defined(load) || Defined(distance))
        SendStepCommand(cControllerCommand_resetWatches);
    // A value other than these three sends no datum command. For the extensometer, the TTL setting
    // chooses between the two zeroing commands.
    if (datum == L"Datum0")
        SendStepCommand(cControllerCommand_switchToDatumNo, 0.0f);
    else if (datum == L"Datum1")
        SendStepCommand(cControllerCommand_switchToDatumNo, 1.0f);
    else if (datum == L"DatumE")
        SendStepCommand(IsTtlExtensometerEnabled() ? cControllerCommand_setZeroOnExtensometer2
                                                   : cControllerCommand_setZeroOnExtensometer1);
    if (Defined(load)) {
        SendStepCommand(cControllerCommand_presetLoad, Number(load));
        m_started = true;
    }
    if (Defined(distance))
        SendStepCommand(cControllerCommand_presetDistance, Number(distance));
    // The mass is the program's own reading: no controller command.
    if (Defined(mass))
        HardwareManager::instance().zeroMass(Number(mass));
    // Closes the group with the step number, sent whether or not a preset was defined.
    SendStepCommand(cControllerCommand_setStepNo, static_cast<float>(stepNumber()));
    endCommands();
    // Comes after endCommands(), so the end-of-motion commands stay out of the preset group. The
    // step waits for no reply and is marked done straight away.
    endMotion(false);
    m_done = true;
    return false;
}

void KvPresetStep::addMissingCoefficients() {
    if (!findCoefficient(ZendalDataGuid(L"CoefPresetMass")))
        addCoefficient(MakeCounted<KvPresetMassCoefficient>(), 0);
}
