#pragma once

#include "StreamedHardware.h"

// The stand emulated by the demonstration stage: samples come over the stream pipe into the pipe
// queue, commands go to the stage's command pipe. The first one made starts the process's stream pipe
// server; later ones share it.
class HardwareEmulated : public StreamedHardware {
public:
    HardwareEmulated();

    bool isInitialised() override { return true; }
    std::wstring interfaceName() override { return L"Emulated Encoder Hardware/Interface"; }
    std::int32_t channelCount() override { return 2; }
    std::wstring infoLine(std::int32_t line) override { return line == 0 ? L"Emulated encoder box." : L""; }

protected:
    // A stand over another queue that starts no server; for tests.
    explicit HardwareEmulated(SampleQueue& queue) : StreamedHardware(queue) {}
};
