/*
 * Brings the stand up in a fixed order and records that it is done. The command sinks are
 * installed before the hardware starts, and the channel settings are handed over before the
 * controller is initialised.
 */
#include "StandHardwareStartup.h"

#include "HardwareCommandSink.h"
#include "HardwareManager.h"
#include "HardwareShellCommands.h"
#include "QuorbitChannelManager.h"
#include "StreamPipeServer.h"
#include "TedsLoadCellSource.h"
#include "TestEngineAccess.h"

namespace {
bool gStarted = false;
}

bool StandHardwareStarted() {
    return gStarted;
}

void StartStandHardware() {
    HardwareManager& hardware = HardwareManager::instance();
    // Static, because the installed address has to stay valid after this function returns.
    static HardwareCommandSink settingsCommands;
    ControllerCommandSink::install(&settingsCommands);
    static HardwareShellCommands shellCommands;
    ShellControllerCommands::install(&shellCommands);
    TedsLoadCellSource::install();

    hardware.startHardware();
    QuorbitChannelManager& channels = QuorbitChannelManager::instance();
    channels.configureHardware();
    TestEngineAccess::current().initialiseController();
    for (std::int32_t index = 0; index < 3; ++index) {
        const QuorbitChannelManager::RecordPtr channel = channels.channelAt(index);
        // A missing channel, or one without the field, is passed over.
        if (channel && channel->holdsField(L"ChannelHomed"))
            channel->setHomed(0);
    }
    // Set last, so an exception in an earlier step leaves it false.
    gStarted = true;
}

void StopStandHardware() {
    StreamPipeServer::stopProcessServer();
}
