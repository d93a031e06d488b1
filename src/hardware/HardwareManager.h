#pragma once

#include "Hardware.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataSingleton.h"

#include <array>
#include <cstdint>
#include <string>

class StreamMessage;

// Owns the stand the program uses (the current Hardware), maps the readout's axes X, Y, Z and Q to
// hardware channels ([Hardware] XAxis, YAxis, ZAxis, QAxis of "Settings\Vantrel.ini", read once), and
// keeps the zero, preset and scales of the mass channel. Every forwarding operation throws
// BaseException "operator->() NULL PTR" while no Hardware is held. GUI thread only.
class HardwareManager : public ZendalDataSingleton<HardwareManager> {
public:
    // Reads the axis map and chooses the hardware.
    HardwareManager();
    // Reads the axis map and holds `hardware` (which may be empty); for tests.
    explicit HardwareManager(SmartCountedPtr<Hardware> hardware);
    virtual ~HardwareManager();

    // Installs the stand: the board when it opens, else the emulated stand.
    virtual void chooseHardware();
    // The new one is in place before the old one is released.
    void setHardware(SmartCountedPtr<Hardware> hardware);
    const SmartCountedPtr<Hardware>& hardware() const { return m_hardware; }
    // No Hardware, or the emulated stand: commands go to the stage's pipe.
    bool isEmulated() const;
    // The stand settings learn through StandBoardQuery whether this manager's stand is a board.
    static void installBoardQuery();

    // The hardware channel of readout axis 0-3; any other number is a channel already.
    std::int32_t hardwareChannel(std::int32_t axis) const;

    // Forwarded to the current Hardware, axes through the map
    virtual void forwardReservedOperation();
    virtual std::wstring infoLine(std::int32_t line);
    // The mass zero becomes the newest raw balance reading (0 without hardware), the preset `preset`.
    virtual void zeroMass(float preset);
    std::int32_t readChannel(std::int32_t axis);
    bool channelError(std::int32_t axis);
    void clearChannelError(std::int32_t axis);
    std::int32_t channelCount();
    double load();
    double position();
    double velocity();
    std::int32_t ioWord();
    bool isExtensometerActive();
    bool isPresent();
    void setChannelInputType(std::int32_t axis, const ZendalDataGuid& key);
    void setChannelInterpolation(std::int32_t axis, const ZendalDataGuid& key);
    void setChannelStartupZero(std::int32_t axis, const ZendalDataGuid& key);
    void setChannelRefMarkDirection(std::int32_t axis, const ZendalDataGuid& key);
    void applyChannelSettings();
    // The Hardware's start, then its applyChannelSettings.
    void startHardware();

    // The mass channel: e2 of a sample becomes (preset + e2 - zero) x scale x scale of the test.
    void showMass(StreamMessage& sample) const;
    float massZero() const { return m_massZero; }
    float massPreset() const { return m_massPreset; }
    void setMassScaleOfTest(float scale) { m_massScaleOfTest = scale; }
    // The stand's own mass scale factor ([MassChannel] Resolution at start-up).
    void setMassScale(float scale) { m_massScale = scale; }
    float massScale() const { return m_massScale; }

private:
    void readAxisMap();

    float m_massZero{0};
    float m_massPreset{0};
    float m_massScale{1};
    float m_massScaleOfTest{1};
    SmartCountedPtr<Hardware> m_hardware;
    std::array<std::int32_t, 4> m_axisMap{0, 1, 2, 3};
};

// The mass channel through the one manager.
void ZeroMassChannel();
void ZeroMassChannelAt(float value);
// The scale of the test ("MassPreS") back to 1, or to `value`.
void ResetMassScale();
void SetMassScale(float value);
