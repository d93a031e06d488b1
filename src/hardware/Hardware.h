#pragma once

#include "ZendalDataGuid.h"

#include <array>
#include <cstdint>
#include <string>

// The stand as the rest of the program reaches it. The base is also the stand with nothing attached:
// every operation answers a neutral default, so the program runs without hardware. The emulated stand
// and the board derive from it. The operations keep the order of the interface's slots; the unnamed
// ones are reserved and stay neutral in every implementation. GUI thread only.
class Hardware {
public:
    // Reference-mark latches of the four channels.
    struct RefMarks {
        std::array<double, 4> positions{};
        std::int32_t count = 0;
    };

    Hardware() = default;
    Hardware(const Hardware&) = delete;
    Hardware& operator=(const Hardware&) = delete;
    virtual ~Hardware();

    // State and identity
    virtual void done() {}
    virtual bool isPresent() { return true; }
    virtual bool isInitialised() { return false; }
    virtual std::wstring interfaceName() { return L"Bug: Invalid Encoder Box"; }
    virtual bool isSimulated() { return true; }
    virtual bool channelError(std::int32_t /*channel*/) { return false; }
    virtual void clearChannelError(std::int32_t /*channel*/) {}
    virtual std::int32_t channelCount() { return 0; }

    // The newest sample. readChannel answers thousandths of the channel's unit; channel 0 also drains
    // the queue of samples into the test engine.
    virtual std::int32_t readChannel(std::int32_t /*channel*/) { return 0; }
    virtual double rawLoad() { return 0.0; }
    virtual double rawPosition() { return 0.0; }
    virtual double velocity() { return 0.0; }
    virtual std::int32_t ioWord() { return 0; }
    virtual bool isExtensometerActive() { return false; }
    virtual void reservedPairA(std::int32_t, std::int32_t) {}
    virtual void reservedPairB(std::int32_t, std::int32_t) {}

    // Channel settings: the keys of the choices in the channel records, ignored by every implementation
    virtual void setChannelInputType(std::int32_t /*channel*/, const ZendalDataGuid& /*key*/) {}
    virtual void setChannelInterpolation(std::int32_t /*channel*/, const ZendalDataGuid& /*key*/) {}
    virtual void setChannelRefMarkDirection(std::int32_t /*channel*/, const ZendalDataGuid& /*key*/) {}
    virtual void setChannelStartupZero(std::int32_t /*channel*/, const ZendalDataGuid& /*key*/) {}
    virtual void reservedPairC(std::int32_t, std::int32_t) {}
    virtual std::int32_t nextIndex(std::int32_t /*index*/) { return 0; }
    virtual void reservedSingle(std::int32_t) {}
    virtual bool reservedQuery(std::int32_t) { return false; }
    virtual void reservedOperation() {}
    virtual std::int32_t reservedTripleQuery(std::int32_t, std::int32_t, std::int32_t) { return 0; }
    virtual void reservedSeven(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t) {}
    virtual RefMarks getRefMarks() { return {}; }
    virtual void applyChannelSettings() {}
    virtual void start() {}
    virtual std::int32_t defaultUpdateInterval() { return 25; }

    // The lines of the hardware panel; an empty text ends them.
    virtual std::wstring infoLine(std::int32_t line) { return line == 0 ? L"No hardware being used." : L""; }

    virtual double distance() { return 0.0; }
    // Extensometer 2 while the TTL extensometer is enabled, else extensometer 1.
    virtual double extensometer();
    virtual double extensometer1() { return 0.0; }
    virtual double extensometer2() { return 0.0; }

    // The mass channel: the newest sample's e2 as received (the balance) and as the intake left it.
    float rawMassReading() const { return m_rawMassReading; }
    float shownMassReading() const { return m_shownMassReading; }

protected:
    float m_rawMassReading{0};
    float m_shownMassReading{0};
};
