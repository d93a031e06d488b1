#pragma once

#include "StreamedHardware.h"

#include <cstdint>
#include <string>

// The motion and force controller board on the USB link. Constructing it opens the board with
// PushStreamPacket as the stream callback and, for a board with its own processor, configures the
// controller from the controller settings file and writes it back. Samples then reach the board queue
// on the library's reader thread and are drained through readChannel. GUI thread only.
class HardwareVantrelBox1 : public StreamedHardware {
public:
    HardwareVantrelBox1();
    // Over another queue, for tests (the library's callback still fills the board queue).
    explicit HardwareVantrelBox1(SampleQueue& queue);

    void done() override;
    bool isPresent() override;
    bool isInitialised() override { return m_opened; }
    std::wstring interfaceName() override { return L"Vantrel Encoder Hardware/Interface"; }
    bool isSimulated() override { return false; }
    // The board's error bits stay set until cleared; only channel 0 reports its bit.
    bool channelError(std::int32_t channel) override;
    void clearChannelError(std::int32_t channel) override;
    std::int32_t channelCount() override { return m_boardKind == 2 || m_boardKind == 3 ? 2 : 4; }
    bool isExtensometerActive() override;
    // Refreshes the board kind from the board's type first.
    std::wstring infoLine(std::int32_t line) override;
    double distance() override { return 0.0; }

    // 0 no board, 1 with its own processor, 2 without; after an information line the board's type
    // (1 four-axis card, 2 two-axis TTL card, 3 one-axis controller).
    std::uint8_t boardKind() const { return m_boardKind; }

private:
    void open();

    bool m_opened = false;
    std::uint8_t m_boardKind = 0;
    std::uint8_t m_errorBits = 0;
};

// The board's force resolution as "%e", for the about panel.
std::wstring ForceResolutionText();
