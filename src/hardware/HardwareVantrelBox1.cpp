/*
 * Opens the axis board, reports its errors and describes it for the hardware panel. Each
 * constructor calls open, which registers the stream callback, finds out the kind of board and,
 * when a processor is installed, loads the controller parameters. Samples then arrive through that
 * callback, while errors and versions are asked of the board on request. Error bits collect in
 * m_errorBits until they are cleared.
 */
#include "HardwareVantrelBox1.h"

#include "ControllerSettingsFile.h"
#include "HardwareLog.h"
#include "IniSettings.h"
#include "MassChannelSetting.h"
#include "NamedMutex.h"
#include "BoardStreamReceiver.h"
#include "TtlExtensometerSetting.h"
#include "VntAxis.h"
#include "WideTextFormat.h"

namespace {

// Equals the default of the ComPort key, so an enabled mass channel without that key passes the
// same port as a disabled one.
constexpr std::int32_t kNoBalancePort = 103;

} // namespace

HardwareVantrelBox1::HardwareVantrelBox1() : StreamedHardware(SampleQueue::boardQueue()) {
    open();
}

HardwareVantrelBox1::HardwareVantrelBox1(SampleQueue& queue) : StreamedHardware(queue) {
    open();
}

void HardwareVantrelBox1::open() {
    AxisInitParams params{};
    // The callback and the port must be in the parameters before VntAxis_Init, which takes them
    // from there.
    params.streamCallback = PushStreamPacket;
    params.balancePort = IsMassChannelEnabled()
                             ? ReadIniInt(IniFileName, L"MassChannel", L"ComPort", L"103")
                             : kNoBalancePort;
    m_opened = VntAxis_Init(&params);
    if (m_opened) {
        // Starting values for the board's answers; connected = 0 means that an answer left
        // unwritten counts as no board.
        std::uint8_t connected = 0, axesMax = 0, ttlOnly = 1, processorInstalled = 0;
        VntAxis_GetVNTBoardType(&connected, &axesMax, &ttlOnly, &processorInstalled);
        HardwareLog::write("connected " + std::to_string(connected) + "axes_max " + std::to_string(axesMax) +
                           "ttl_only " + std::to_string(ttlOnly) + "processor_installed " +
                           std::to_string(processorInstalled) + "\n");
        if (!connected) {
            m_boardKind = 0;
        } else if (processorInstalled) {
            m_boardKind = 1;
            // Reading comes before saving: the read fills missing keys with the model's defaults,
            // and the save then writes the completed section. A board without a processor gets
            // neither step.
            ConfigureController();
            SaveControllerSettings();
        } else {
            m_boardKind = 2;
        }
    }
    if (!m_opened) {
        m_errorBits = 0;
        return;
    }
    // The board's own lock, as the other programs that open it take it.
    Vantrel::Platform::NamedMutex lock("UFC_LOCK");
    const Vantrel::Platform::NamedMutexHold hold(lock, 1000);
    m_errorBits = 0;
}

void HardwareVantrelBox1::done() {
    const bool closed = VntAxis_Close();
    HardwareLog::write(std::string("HardwareVantrelBox1::done VntAxis_Close returned ") + (closed ? "1" : "0") +
                       "\n");
}

bool HardwareVantrelBox1::isPresent() {
    return VNTAxis_BoardPresent();
}

bool HardwareVantrelBox1::channelError(std::int32_t channel) {
    std::uint8_t error = 0;
    VntAxis_GetError(&error);
    // Only the low four bits are kept, and they are added to those already held, so an error stays
    // reported after the board stops signalling it. An answer of 0x12 adds bit 1, which leaves
    // channel 0 without an error.
    m_errorBits |= error & 0x0F;
    return channel == 0 && (m_errorBits & 1) != 0;
}

void HardwareVantrelBox1::clearChannelError(std::int32_t channel) {
    // The range keeps the mask within eight bits: channel 2 gives 0xFB, which clears bit 2 alone.
    // Other channel numbers change nothing.
    if (channel >= 0 && channel < 8)
        m_errorBits &= static_cast<std::uint8_t>(~(1u << channel));
}

bool HardwareVantrelBox1::isExtensometerActive() {
    // The enabled TTL setting is enough on its own, whatever the stream reports.
    return StreamedHardware::isExtensometerActive() || IsTtlExtensometerEnabled();
}

std::wstring HardwareVantrelBox1::infoLine(std::int32_t line) {
    std::uint8_t kind = 0;
    VntAxis_GetVNTBoardTypeShort(&kind);
    // Asked again for every line, so the text follows the board's present answer. This also
    // replaces the kind stored by open, which does not set 3 itself.
    m_boardKind = kind;
    const bool withProcessor = kind == 1 || kind == 3;
    switch (line) {
    case 0:
        return kind == 1   ? L"Vantrel USB 4 Axis Card"
               : kind == 2 ? L"Vantrel USB 2 Axis TTL Card"
               : kind == 3 ? L"Vantrel USB 1 Axis Controller"
                           : L"Unknown Card";
    case 1: {
        // Wide enough for both answers: 16 bits from a processor card, 8 bits from the TTL card.
        // An unknown card shows 0.
        int version = 0;
        if (withProcessor) {
            std::uint16_t revision = 0;
            VNTAxis_GetFPGAVersion(&revision);
            version = revision;
        } else if (kind == 2) {
            std::uint8_t revision = 0;
            VNTAxis2_GetFPGAVersion(&revision);
            version = revision;
        }
        return FormatWideText(L"FPGA version: %d", version);
    }
    case 2: {
        std::uint8_t revision = 0;
        if (withProcessor)
            VNTAxis_GetMBVersion(&revision);
        else if (kind == 2)
            VNTAxis2_GetMBVersion(&revision);
        return FormatWideText(L"Hardware version: %d", static_cast<int>(revision));
    }
    case 3: {
        if (!withProcessor)
            return L"";
        std::uint8_t major = 0, minor = 0, build = 0;
        VNTAxis_GetApplicationVersion(&major, &minor, &build);
        return FormatWideText(L"Firmware App version: %d.%d.%d", major, minor, build);
    }
    case 4: {
        if (kind == 1) {
            std::uint8_t major = 0, minor = 0, build = 0;
            VNTAxis_GetBootLoaderVersion(&major, &minor, &build);
            return FormatWideText(L"Firmware Boot version: %d.%d.%d", major, minor, build);
        }
        // The one-axis controller uses this line for its force scaling, where the four-axis card
        // shows its boot version.
        if (kind == 3) {
            std::int32_t offset = 0;
            float resolution = 0;
            VntAxis_CNCGetForceResolution(&offset, &resolution);
            return FormatWideText(L"zero offset: %d resolution %g", offset, static_cast<double>(resolution));
        }
        return L"";
    }
    default:
        return L"";
    }
}

std::wstring ForceResolutionText() {
    std::int32_t offset = 0;
    float resolution = 0;
    VntAxis_CNCGetForceResolution(&offset, &resolution);
    // The offset is read only because the call returns both values. A resolution of 0.0005 gives
    // 5.000000e-04, where the panel's %g shows 0.0005.
    return FormatWideText(L"%e", static_cast<double>(resolution));
}
