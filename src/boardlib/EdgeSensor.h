#pragma once

#include "Datagram.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace Vantrel::Board {

class BoardLink;

// The optical side of the board: edge sensor and its output line, laser, lamps, general-purpose and
// trigger lines, encoder inputs and their reference marks, the board's UART, the front buttons, the TTL
// extensometer input and the self-tests. The board reports reference marks (252), edge events (253) and
// button presses (247) unasked; the reader thread keeps them here until an export reads them.
class EdgeSensor {
public:
    static constexpr std::size_t kEdgeRecordBytes = 28;
    static constexpr std::size_t kEdgeQueueLength = 9;
    static constexpr std::size_t kEncoders = 4;
    static constexpr std::uint8_t kHighestEncoderMode = 8;
    // Copies of the 22-byte test datagram that fit the 4096-byte burst.
    static constexpr std::int32_t kMostTestCopies = 186;

    explicit EdgeSensor(BoardLink& link);

    // Edge sensor.
    bool install(std::uint16_t* value1, std::uint16_t* value2, std::uint16_t* byte4, std::uint16_t* byte5,
                 std::uint8_t* byte6);
    bool calibrateDark(std::uint16_t* mean, std::uint8_t* byte, std::uint8_t flag);
    bool calibrateLight(std::uint16_t* mean1, std::uint16_t* mean2, std::uint16_t* mean3,
                        std::uint16_t* mean4, std::uint8_t* byte, std::uint8_t flag);
    bool configureEdge(std::uint8_t source, std::uint8_t edgeType);
    bool enableOutput(std::uint8_t on);
    bool configureOutput(std::uint16_t value1, std::uint16_t value2, std::uint16_t value3,
                         std::uint16_t value4, std::uint16_t value5, std::uint16_t value6,
                         std::uint8_t value7);
    bool enableLaser(std::uint8_t on);

    // Lamps.
    bool setLampEnable(std::uint8_t lamp, std::uint8_t on);
    bool setLampLevel(std::uint8_t lamp, std::uint8_t level);
    bool lampLevelAndEnable(std::uint8_t lamp, std::uint8_t level, std::uint8_t on);

    // Lines.
    bool setGpioDirection(std::uint8_t mask);
    bool setGpioOutput(std::uint8_t levels);
    bool gpioInput(std::uint8_t* inputs);
    bool setTriggerOuts(std::uint8_t outputs);
    bool triggerIns(std::uint8_t* inputs);

    // Encoders and reference marks. Modes above 8 are set to 8 in the caller's arrays.
    bool configEncoders(std::uint8_t* modesA, std::uint8_t* modesB, const std::uint8_t* ttlFlags);
    bool configureRefMarks(std::uint8_t configuration);
    bool enableReferenceMarks(std::uint8_t mask);
    // False without "AxisLock" (nothing written) or for an axis above 3.
    bool refMarks(std::uint8_t axis, std::int32_t* position1, std::int32_t* position2,
                  std::int32_t* position3, std::int32_t* position4, std::int32_t* count);

    // Edge events and buttons.
    bool hasEdgeOccurred(std::uint16_t* count);
    // False when no event waits or "AxisLock" was not had.
    bool edgeStatus(std::uint16_t* count, std::uint32_t* value0, std::uint32_t* value4, std::uint32_t* value8,
                    std::uint32_t* value12, std::uint16_t* value16, std::uint16_t* value18,
                    std::uint16_t* value20, std::uint16_t* value22, std::uint16_t* value24,
                    std::uint16_t* value26);
    bool hasButtonPressOccurred(std::uint8_t* buttons);

    // UART, TTL extensometer and self-tests.
    bool sendUart(const std::uint8_t* bytes, std::int32_t count);
    bool configUart(std::uint32_t value, std::uint8_t byte1, std::uint8_t byte2);
    bool hardwareTest(std::uint8_t test, std::uint8_t* result);
    bool configureTtlExtMode(std::uint8_t mode, std::uint32_t value);
    // Repeat count 0 sends the test datagram once; 1 to 186 write that many copies in one burst.
    bool sendTestDatagram(std::int32_t repeatCount);

    // The encoder words of one mode (0 to 8).
    static std::uint8_t NibbleA(std::uint8_t mode) {
        return static_cast<std::uint8_t>((mode / 3) * 4 + mode % 3);
    }
    static std::uint8_t NibbleB(std::uint8_t mode) {
        return static_cast<std::uint8_t>((mode % 3) * 4 + mode / 3);
    }

private:
    using Record = std::array<std::uint8_t, kEdgeRecordBytes>;

    void onReferenceMark(const DatagramView& datagram);
    void onEdgeEvent(const DatagramView& datagram);
    void onButtons(const DatagramView& datagram);
    void onSelfTest(const DatagramView& datagram);
    // A line setting whose time-out logs "<name>timeout 3000" and the time.
    bool setLine(const char* exportName, std::uint8_t type, std::uint8_t value);

    BoardLink& m_link;
    std::atomic<std::uint8_t> m_lampMask{0};
    std::atomic<std::uint8_t> m_buttons{0};
    // Under "AxisLock".
    std::array<Record, kEdgeQueueLength> m_edges{};
    // Read without the lock only to tell whether an event waits.
    std::atomic<std::uint16_t> m_edgeCount{0};
};

} // namespace Vantrel::Board
