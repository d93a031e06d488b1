#pragma once

#include "ControllerCommandSink.h"

// The stand settings' commands through the controller command sender (step 0).
class HardwareCommandSink : public ControllerCommandSink {
public:
    void send(std::int32_t code, float data1, float data2 = 0, float data3 = 0) override;
};
