/*
 * Keeps one process-wide copy of what the TEDS chips hold and moves it between the chips and the
 * program. A read selects a channel through ChipPresent, fetches pages into a zeroed buffer and
 * decodes them into State(); the accessors then answer from that copy without touching the board.
 * Calibration tables also go the other way: callers change them through a reference and a write
 * call stores them. Channel 0 is the load cell and channel 1 the extensometer, while slot 2 also
 * takes the values of a TTL extensometer, whose setting overrides what the chips say.
 */
#include "TedsChips.h"

#include "BoardTtlExtensometer.h"
#include "HardwareLog.h"
#include "IniSettings.h"
#include "LogFormat.h"
#include "StandModel.h"
#include "TtlExtensometerSetting.h"
#include "VntAxis.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace {

constexpr int kChannels = 3;

struct Chips {
    std::array<TedsBasicInfo, kChannels> basic{};
    std::array<TedsBridgeTemplate, kChannels> bridge{};
    std::array<TedsExtensometerInfo, kChannels> extensometer{};
    OverloadHistory overloads;
    CalibrationTable loadCell;
    CalibrationTable extensometerTable;
    float frameCapacity = 500.0f;
};

// Created on first use and never destroyed, so references handed out by the accessors stay valid
// until the process ends.
Chips& State() {
    static Chips* const chips = new Chips();
    return *chips;
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < kChannels;
}

// An invalid channel falls back to entry 0, so a getter asked for channel 7 answers with the load
// cell's data. Decoders therefore test the channel first, or they would overwrite that entry.
std::size_t Index(int channel) {
    return ValidChannel(channel) ? static_cast<std::size_t>(channel) : 0;
}

// Copies the bits; a cast would convert the number instead. 0x43FA0000 becomes 500.0.
float FloatOfBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t BitsOfFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t Little32(const std::uint8_t* at) {
    // The top byte is widened to unsigned before the shift, because 0x80 or more would reach the
    // sign bit of an int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::uint32_t Big32(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[0]) << 24) | (at[1] << 16) | (at[2] << 8) | at[3];
}

void PutBig32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// '_' for 0, else the letter 0x40 + n.
wchar_t Letter(unsigned n) {
    // 1 gives 'A' and 26 gives 'Z'.
    return n == 0 ? L'_' : static_cast<wchar_t>(0x40 + n);
}

// Also selects the channel, and the selection stays: the page reads and writes that follow go to
// this chip. Call it before them, even where presence is already known.
bool ChipPresent(std::uint8_t channel) {
    std::uint8_t present = 0;
    VNTAxis_CNCSetTEDSChannel(channel);
    return VntAxis_CNCGetTedsPresent(&present) && present != 0;
}

bool ReadPage(std::uint8_t page, std::uint8_t* into) {
    return VNTAxis_CNCReadTEDSChipInfo(page, into);
}

// The calibration pages, each with how many floats it holds from byte 1.
struct CalibrationPage {
    std::uint8_t page;
    std::size_t floats;
};
// In page order these make one run of 40 floats. Seven floats fill bytes 1 to 28; page 12 holds
// six, ending at byte 24, which leaves bytes 25 to 28 for the time.
constexpr std::array<CalibrationPage, 6> kCalibrationPages{{{5, 7}, {6, 7}, {7, 6}, {10, 7}, {11, 7}, {12, 6}}};
constexpr std::uint8_t kTimePage = 12;
constexpr std::size_t kTimeByte = 25;

void ReadCalibration(CalibrationTable& table) {
    // Runs on across the pages: the first float of page 6 is values[7].
    std::size_t entry = 0;
    for (const CalibrationPage& page : kCalibrationPages) {
        TedsPage bytes{};
        ReadPage(page.page, bytes.data());
        for (std::size_t k = 0; k < page.floats; ++k)
            table.values[entry++] = FloatOfBits(Big32(&bytes[1 + 4 * k]));
        if (page.page == kTimePage)
            table.time = Big32(&bytes[kTimeByte]);
    }
}

// True when the chip took every page.
bool WriteCalibration(CalibrationTable& table, const char* name) {
    // Logged before the first page is written, so the log has the values even when the chip
    // refuses them.
    for (std::size_t pair = 0; pair < CalibrationTable::kValues / 2; ++pair)
        for (std::size_t side = 0; side < 2; ++side)
            HardwareLog::write(std::string(name) + "[" + std::to_string(pair) + "][" + std::to_string(side) +
                               "]," + Vantrel::Board::FormatFixed6(table.values[2 * pair + side]) + "\n");
    const std::uint32_t now = static_cast<std::uint32_t>(std::time(nullptr));
    std::size_t entry = 0;
    bool written = true;
    for (const CalibrationPage& page : kCalibrationPages) {
        // A fresh zeroed page each time, so byte 0 and the unused tail are written as 0.
        TedsPage bytes{};
        for (std::size_t k = 0; k < page.floats; ++k)
            PutBig32(&bytes[1 + 4 * k], BitsOfFloat(table.values[entry++]));
        if (page.page == kTimePage) {
            PutBig32(&bytes[kTimeByte], now);
            table.time = now;
        }
        // The write stands left of the &&, so a refused page does not keep the later ones from
        // being written.
        written = VNTAxis_CNCWriteTEDSChipInfo(page.page, bytes.data()) && written;
    }
    return written;
}

} // namespace

const TedsBasicInfo& BasicTeds(int channel) {
    return State().basic[Index(channel)];
}

const TedsBridgeTemplate& BridgeTemplate(int channel) {
    return State().bridge[Index(channel)];
}

const TedsExtensometerInfo& ExtensometerTedsInfo(int channel) {
    return State().extensometer[Index(channel)];
}

const OverloadHistory& LoadCellOverloads() {
    return State().overloads;
}

// The reference is writable: a caller changes the table here, and WriteLoadCellCalibration() then
// stores it on the chip.
CalibrationTable& LoadCellCalibration() {
    return State().loadCell;
}

CalibrationTable& ExtensometerCalibration() {
    return State().extensometerTable;
}

float FrameCapacity() {
    return State().frameCapacity;
}

void SetFrameCapacity(float capacity) {
    State().frameCapacity = capacity;
}

void DecodeBasicTeds(const TedsTwoPages& pages, int channel) {
    // Reset even for an invalid channel. ReadBasicTeds() sets the real capacity after its last
    // decode.
    State().frameCapacity = 500.0f;
    if (!ValidChannel(channel))
        return;
    // Byte 0 of the page is skipped. The fields are packed bit by bit, lowest bits first, so many
    // begin in the middle of a byte.
    const std::uint8_t* b = &pages[1];
    TedsBasicInfo& basic = State().basic[Index(channel)];
    // Fourteen bits: b[0] = 44 and b[1] = 1 give 300. The top two bits of b[1] belong to the
    // model.
    basic.manufacturer = static_cast<std::uint16_t>((b[1] & 0x3F) * 256 + b[0]);
    basic.model = static_cast<std::uint8_t>((b[2] << 2) + (b[1] >> 6));
    basic.versionNumber = static_cast<std::uint8_t>(b[4] >> 2);
    basic.versionLetter = Letter(b[3] >> 5);
    // Three bytes, lowest first: 3, 2, 1 give 65536 + 512 + 3 = 66051.
    basic.serialNumber = b[7] * 65536u + b[6] * 256u + b[5];

    // Page 1 bytes 9-31, page 2 byte 0 and page 2 bytes 1-9 lie one after the other in the image.
    const std::uint8_t* t = &pages[9];
    TedsBridgeTemplate& bridge = State().bridge[Index(channel)];
    bridge.selectByte1 = t[0] >> 2;
    bridge.selectByte2 = t[1] >> 2;
    bridge.minimumPhysical = FloatOfBits(Little32(&t[2]));
    bridge.maximumPhysical = FloatOfBits(Little32(&t[6]));
    bridge.mappingBits = t[10] & 3;
    // The float starts at bit 2 of t[10], which supplies its low six bits. The shift pushes the
    // top six bits of t[14] out of the 32-bit value; they are the low bits of the next float.
    bridge.minimumElectrical = FloatOfBits((Little32(&t[11]) << 6) + (t[10] >> 2));
    bridge.maximumElectrical = FloatOfBits((Little32(&t[15]) << 6) + (t[14] >> 2));
    bridge.bridgeType = (t[18] >> 2) & 3;
    // Eighteen bits in steps of 0.1 from 1: a raw 3490 gives 350.
    bridge.impedance = static_cast<float>(((t[18] >> 4) + t[19] * 16 + (t[20] & 0x3F) * 4096) * 0.1 + 1);
    // A six-bit exponent: 0 gives 1e-6, and 10 gives about 1.38e-5.
    bridge.responseTime = static_cast<float>(std::pow(1.3, (t[20] >> 6) + (t[21] & 0x0F) * 4) * 1e-6);
    // Nine bits in steps of 0.1 from 0.1: a raw 49 gives 5.0. The two limits below use the same
    // scale.
    bridge.excitationNominal = static_cast<float>(((t[21] >> 4) + (t[22] & 0x1F) * 16) * 0.1 + 0.1);
    // t[23] is byte 0 of page 2 and holds no part of the field, so the bits go on from t[22] to
    // t[24].
    bridge.excitationMinimum = static_cast<float>(((t[22] >> 5) + (t[24] & 0x3F) * 8) * 0.1 + 0.1);
    bridge.excitationMaximum = static_cast<float>(((t[24] >> 6) + (t[25] & 0x7F) * 4) * 0.1 + 0.1);
    // The cast to 16 bits drops the top bit of t[27], which is the first bit of the initials.
    bridge.calibrationDate = static_cast<std::uint16_t>((t[25] >> 7) + t[26] * 2 + t[27] * 512);
    const unsigned initials = (t[27] >> 7) + t[28] * 2u + (t[29] & 0x3Fu) * 512u;
    // Three groups of five bits, the first letter lowest: 1 + 2 * 32 + 3 * 1024 = 3137 gives A, B,
    // C.
    bridge.calibrationInitials = {Letter(initials & 31), Letter((initials >> 5) & 31), Letter(initials >> 10)};
    bridge.calibrationPeriod = static_cast<std::uint16_t>((t[29] >> 6) + t[30] * 4 + (t[31] & 3) * 1024);
    bridge.measurementLocation = static_cast<std::uint16_t>((t[31] >> 2) + (t[32] & 0x1F) * 64);
}

void DecodeOverloadHistory(const TedsTwoPages& pages) {
    OverloadHistory& history = State().overloads;
    const auto count = [&](std::size_t at) { return static_cast<std::uint16_t>((pages[at] << 8) | pages[at + 1]); };
    // Both pages carry a count in bytes 2 and 3, high byte first, and the larger one wins.
    history.count = std::max(count(2), count(34));
    for (std::size_t entry = 0; entry < OverloadHistory::kTimes; ++entry) {
        const std::size_t page = entry < 7 ? 0 : 32;
        // Seven times per page from byte 4 on: entry 9 is the third of the second page, at 32 + 4
        // + 8 = 44.
        history.times[entry] = Big32(&pages[page + 4 + 4 * (entry % 7)]);
    }
}

void DecodeExtensometerTedsInfo(const TedsPage& page, int channel) {
    if (!ValidChannel(channel))
        return;
    TedsExtensometerInfo& info = State().extensometer[Index(channel)];
    // Copied in the machine's own byte order, unlike the calibration floats, which are stored high
    // byte first.
    std::memcpy(&info.gaugeLength, &page[1], sizeof info.gaugeLength);
    info.flag = page[5];
    // The name runs from byte 6 to the first 0 or the end of the page, one character per byte.
    info.modelName.clear();
    for (std::size_t at = 6; at < page.size() && page[at] != 0; ++at)
        info.modelName.push_back(static_cast<wchar_t>(page[at]));
}

void ReadBasicTeds() {
    for (std::uint8_t channel = 0; channel < 2; ++channel) {
        // A channel without a chip keeps what was decoded for it before.
        if (!ChipPresent(channel))
            continue;
        TedsTwoPages pages{};
        ReadPage(1, &pages[0]);
        ReadPage(2, &pages[32]);
        State().basic[channel] = TedsBasicInfo();
        DecodeBasicTeds(pages, channel);
    }
    // Must follow the loop, since each decode sets the capacity back to 500. A failed read counts
    // as model 0, which also gives 500.
    State().frameCapacity = StandModel::FrameCapacity(StandModel::ReadModelByte().value_or(0));
}

void ReadLoadCellCalibration() {
    if (!ChipPresent(0))
        return;
    TedsTwoPages pages{};
    ReadPage(3, &pages[0]);
    ReadPage(4, &pages[32]);
    // Pages 3 and 4 hold the overloads; the calibration pages are read separately from the same
    // selected chip.
    DecodeOverloadHistory(pages);
    ReadCalibration(State().loadCell);
}

bool WriteLoadCellCalibration() {
    return ChipPresent(0) && WriteCalibration(State().loadCell, "gLoadCellCalibrationPairs");
}

bool WriteLoadCellDatum() {
    float offset0 = 0, offset1 = 0;
    std::uint8_t datum = 0;
    VntAxis_CNCGetForceDatumInfo(&offset0, &offset1, &datum);
    TedsPage page{};
    // Of the three values fetched only the first offset is stored, in bytes 1 to 4 of page 8.
    PutBig32(&page[1], BitsOfFloat(offset0));
    return VNTAxis_CNCWriteTEDSChipInfo(8, page.data());
}

void ReadExtensometerCalibration() {
    // The TTL setup comes before the test for a board, so it also runs when none is present.
    ConfigureTtlExtensometer();
    if (VNTAxis_BoardPresent() && ChipPresent(1))
        ReadCalibration(State().extensometerTable);
}

bool WriteExtensometerCalibration() {
    ConfigureTtlExtensometer();
    if (!VNTAxis_BoardPresent())
        return false;
    if (!ChipPresent(1)) {
        HardwareLog::write("Extensometer not present\n");
        return false;
    }
    return WriteCalibration(State().extensometerTable, "gExtensometerCalibrationPairs");
}

void ReadExtensometerTedsInfo(int channel) {
    if (!ValidChannel(channel) || !ChipPresent(static_cast<std::uint8_t>(channel)))
        return;
    // Cleared before the read, so a failed read leaves an empty record and not the previous
    // extensometer's.
    State().extensometer[Index(channel)] = TedsExtensometerInfo();
    TedsPage page{};
    if (ReadPage(9, page.data()))
        DecodeExtensometerTedsInfo(page, channel);
}

std::int32_t OverloadCount() {
    return State().overloads.count;
}

std::wstring OverloadTimeText(int index) {
    if (index < 0 || index >= static_cast<int>(OverloadHistory::kTimes))
        return {};
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A time of 0 is not treated specially: it prints as the start of 1970 in local time, for
    // example "Thu Jan  1 00:00:00 1970" in UTC, with a line break at the end.
    const std::time_t seconds = State().overloads.times[static_cast<std::size_t>(index)];
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return std::wstring(text, text + std::strlen(text));
}

std::wstring ExtensometerModelName(int channel) {
    if (IsTtlExtensometerEnabled())
        return L"TTL Extensometer";
    // Channels other than 1 and 2 answer from entry 0.
    return ExtensometerTedsInfo(channel == 1 || channel == 2 ? channel : 0).modelName;
}

float ExtensometerTedsGaugeLength(int channel) {
    if (!IsTtlExtensometerEnabled())
        return ExtensometerTedsInfo(channel == 1 || channel == 2 ? channel : 0).gaugeLength;
    const float length = static_cast<float>(ReadIniDouble(IniFileName, L"Hardware", L"TTLExtLength", L"30.00"));
    // Also kept in slot 2, so ExtensometerTedsInfo(2) shows the configured length after this call.
    State().extensometer[2].gaugeLength = length;
    return length;
}

std::uint8_t ExtensometerTedsFlag(int channel) {
    if (!IsTtlExtensometerEnabled())
        return ExtensometerTedsInfo(channel == 1 || channel == 2 ? channel : 0).flag;
    State().extensometer[2].flag = 0;
    return 0;
}

std::uint8_t ExtensometerManufacturerId(int channel) {
    if (IsTtlExtensometerEnabled())
        return 0;
    return static_cast<std::uint8_t>(BasicTeds(channel).manufacturer);
}

std::uint8_t LoadCellTedsModel() {
    return State().basic[0].model;
}

std::int32_t LoadCellSerialNumber() {
    // A FakeSN other than 0 in the settings takes the place of the chip's number, and it is read
    // anew on each call.
    const std::int32_t fake = ReadIniInt(IniFileName, L"Options", L"FakeSN", L"0");
    return fake != 0 ? fake : static_cast<std::int32_t>(State().basic[0].serialNumber);
}

std::uint16_t LoadCellCalibrationDate() {
    return State().bridge[0].calibrationDate;
}

void ResetTedsChips() {
    // Assigned in place: references taken earlier stay valid but now show default values, and the
    // capacity is 500 again.
    State() = Chips();
}
