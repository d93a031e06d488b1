/*
 * Carries one frame's corrected positions from the pipeline into the channels, and keeps any
 * BaseException from reaching the caller.
 */
#include "StandPositionPoll.h"

#include "BaseException.h"
#include "MainLog.h"
#include "OOP3d.h"
#include "QuorbitChannelManager.h"
#include "ZendiTextConversion.h"

#include <array>

void PollStandPositions(bool& settingsApplied) {
    static bool failureLogged = false;
    try {
        OOP3d& pipeline = OOP3d::instance();
        if (!settingsApplied) {
            // Set before the settings are applied, so a throw there is not repeated on every later
            // frame.
            settingsApplied = true;
            pipeline.applySettings();
        }
        std::array<double, 4> position{};
        // Works out all four values before the first channel is written; a throw here changes no
        // channel.
        pipeline.transformPosition(position[0], position[1], position[2], position[3]);
        QuorbitChannelManager& channels = QuorbitChannelManager::instance();
        for (std::size_t axis = 0; axis < position.size(); ++axis)
            channels.channelAt(static_cast<std::int32_t>(axis))->atKey(ZendalDataGuid(L"ChannelValue"))->setDouble(
                position[axis]);
    } catch (const BaseException& failure) {
        // The flag is never cleared, so a later failure with another cause is not logged either.
        if (!failureLogged)
            WriteMainLog(L"The positions could not be worked out: " + Vantrel::Text::FromUtf8(failure.message()));
        failureLogged = true;
    }
}
