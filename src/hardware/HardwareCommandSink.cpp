/*
 * Passes each stand-settings command on as step 0, its arguments unchanged.
 */
#include "HardwareCommandSink.h"

#include "ControllerCommandSender.h"

void HardwareCommandSink::send(std::int32_t code, float data1, float data2, float data3) {
    SendControllerCommand(0, code, data1, data2, data3);
}
