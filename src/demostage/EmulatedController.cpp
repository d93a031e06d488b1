/*
 * Ties the emulator, the command interface and the load protection together around one shared
 * record. Commands enter through performCommand, and each streaming period then runs motion,
 * command checks and protection in turn.
 */
#include "EmulatedController.h"

#include "ControllerCommand.h"
#include "DemoStageLog.h"

#include <string>

EmulatedController::EmulatedController(const DemoStageEnvironment& environment)
    : m_emulator(environment), m_commands(m_emulator, m_protection) {
    m_emulator.init();
    m_emulator.record().m_upAllowed = m_emulator.record().m_downAllowed = 1;
    m_emulator.record().m_status = 0;
    m_commands.reset();
}

void EmulatedController::performCommandMessage(std::span<const std::uint8_t> message) {
    const std::optional<ControllerCommand> command = ControllerCommand::fromBytes(message);
    if (!command) {
        m_emulator.log().write("CommandApi dropped a command message of " + std::to_string(message.size()) +
                               " bytes: a command has 28\n");
        return;
    }
    performCommand(*command);
}

void EmulatedController::performCommand(const ControllerCommand& command) {
    m_commands.performCommandFromApplication(command);
}

void EmulatedController::doPeriodActions(std::uint32_t last, std::uint32_t now) {
    // The hold flags are passed on before the commands' own period actions run, so a change those
    // make to them reaches the motion in the next period.
    const CommandApiState& state = m_commands.state();
    m_emulator.doPeriodActions(last, now, state.m_holdLoad, state.m_holdDistance);
    m_commands.doPeriodActions();
    m_protection.check(m_commands);
}

void EmulatedController::rebuild() {
    // init() makes a fresh record, so the switch is saved around it.
    const bool extensometerSwitch = m_emulator.record().m_extensometerSwitch;
    m_emulator.init();
    m_emulator.record().m_extensometerSwitch = extensometerSwitch;
    m_commands.reset();
}

void EmulatedController::breakSpecimen() {
    ControllerEmulatorRecord& r = m_emulator.record();
    // The sign flips on each call, 1 to -1 and back to 1. Restoring the configured slope also
    // undoes any doubling by the "Steeper" button.
    r.m_loadMultiplier *= -1;
    r.m_workingSlope = r.m_configuredSlope;
}
