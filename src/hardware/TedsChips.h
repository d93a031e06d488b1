#pragma once

#include <array>
#include <cstdint>
#include <string>

// The identification chips of the load cell (channel 0) and the extensometers (channels 1 and 2), read
// and written through the board in 32-byte pages whose byte 0 carries no data. Process-wide records, as
// there is one board per process. GUI thread only.

struct TedsBasicInfo {
    std::uint16_t manufacturer = 0;
    std::uint8_t model = 0;
    std::uint8_t versionNumber = 0;
    wchar_t versionLetter = L'A';
    std::uint32_t serialNumber = 0;
};

struct TedsBridgeTemplate {
    std::uint8_t selectByte1 = 0;
    std::uint8_t selectByte2 = 0;
    float minimumPhysical = 0;
    float maximumPhysical = 0;
    std::uint8_t mappingBits = 0;
    float minimumElectrical = 0;
    float maximumElectrical = 0;
    std::uint8_t bridgeType = 0;
    float impedance = 0;
    float responseTime = 0;
    float excitationNominal = 0;
    float excitationMinimum = 0;
    float excitationMaximum = 0;
    std::uint16_t calibrationDate = 0;
    std::wstring calibrationInitials;
    std::uint16_t calibrationPeriod = 0;
    std::uint16_t measurementLocation = 0;
};

struct TedsExtensometerInfo {
    float gaugeLength = 0;
    std::uint8_t flag = 0;
    std::wstring modelName = L"Unknown";
};

struct OverloadHistory {
    static constexpr std::size_t kTimes = 14;
    std::uint16_t count = 0;
    std::array<std::uint32_t, kTimes> times{};
};

// Pairs 0-9 (tension) then 10-19 (compression), each nominal then observed, and when they were written.
struct CalibrationTable {
    static constexpr std::size_t kValues = 40;
    std::array<float, kValues> values{};
    std::uint32_t time = 0;
};

using TedsPage = std::array<std::uint8_t, 32>;
using TedsTwoPages = std::array<std::uint8_t, 64>;

// The records, a channel outside 0-2 reading channel 0's.
const TedsBasicInfo& BasicTeds(int channel);
const TedsBridgeTemplate& BridgeTemplate(int channel);
const TedsExtensometerInfo& ExtensometerTedsInfo(int channel);
const OverloadHistory& LoadCellOverloads();
CalibrationTable& LoadCellCalibration();
CalibrationTable& ExtensometerCalibration();
// The stand's frame capacity in newtons, 500 until the model byte was read.
float FrameCapacity();
// The stage load limit the controller was given in its place; the next model byte read replaces it.
void SetFrameCapacity(float capacity);

// Chip reads and writes over the board. Without a chip on the channel, reads leave the records and
// writes do nothing. A write answers whether the chip took it.
void ReadBasicTeds();
void ReadLoadCellCalibration();
bool WriteLoadCellCalibration();
bool WriteLoadCellDatum();
void ReadExtensometerCalibration();
bool WriteExtensometerCalibration();
void ReadExtensometerTedsInfo(int channel);

// The decoders, also fed with page images in demonstration mode. A channel outside 0-2 changes nothing.
void DecodeBasicTeds(const TedsTwoPages& pages, int channel);
void DecodeOverloadHistory(const TedsTwoPages& pages);
void DecodeExtensometerTedsInfo(const TedsPage& page, int channel);

std::int32_t OverloadCount();
// Entry 0-13 as the C time text in local time ("Wed Jun 30 21:49:08 1993\n"); empty for another index.
std::wstring OverloadTimeText(int index);
std::wstring ExtensometerModelName(int channel);
float ExtensometerTedsGaugeLength(int channel);
std::uint8_t ExtensometerTedsFlag(int channel);
// The manufacturer id of the channel's basic chip data, as a byte; 0 with the TTL extensometer.
std::uint8_t ExtensometerManufacturerId(int channel);
std::uint8_t LoadCellTedsModel();
// [Options] FakeSN of "Settings\Vantrel.ini" when it is not 0, else the load-cell chip's serial number.
std::int32_t LoadCellSerialNumber();
std::uint16_t LoadCellCalibrationDate();

// Back to the records of a fresh process. For tests.
void ResetTedsChips();
