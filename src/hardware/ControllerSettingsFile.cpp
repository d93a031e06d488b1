/*
 * Loads the controller's tuning values from an ini file, hands them to the board library, and can
 * write them back. A table describes each key, and a default per stand model may replace the
 * table's own. ConfigureController fills one shared array of values, from which both the board
 * calls and SaveControllerSettings take their numbers. It therefore has to run before a save,
 * because the array holds zeros until then.
 */
#include "ControllerSettingsFile.h"

#include "BoardTtlExtensometer.h"
#include "HardwareLog.h"
#include "IniSettings.h"
#include "StandModel.h"
#include "VntAxis.h"
#include "WideTextFormat.h"
#include "ZendiTextConversion.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace ControllerSettingsFile {

namespace {

// How a key is read and written back: floats read "%f", integers of a range read as numbers (the
// profile integer reader for the two the controller counts in), written "%f", "%g", "%d" or not at all.
enum class Type { kFloat, kInteger };
// The fixed form has six decimals, so .005 goes back as 0.005000 and anything below half a
// millionth as zero. The shortest form has six significant digits, so 1234567 becomes 1.23457e+06.
enum class Written { kFixed, kShortest, kDecimal, kNever };

struct KeyRow {
    const wchar_t* section; // null: the model's section
    const wchar_t* name;
    Type type;
    double lowest;
    double highest;
    const wchar_t* defaultText;
    Written written;
};

constexpr double kFloatMax = 3.402823466e38;

// Rows are found by using a Key as the index, so their order must match that enumeration. A
// missing row would still compile and leave null names at the end. Each default has to parse
// within its own row's type and range.
const std::array<KeyRow, kKeyCount> kKeys{{
    {nullptr, L"Proportional Factor", Type::kFloat, -kFloatMax, kFloatMax, L"100", Written::kFixed},
    {nullptr, L"Derivative Factor", Type::kFloat, -kFloatMax, kFloatMax, L"0", Written::kFixed},
    {nullptr, L"Integral Factor", Type::kFloat, -kFloatMax, kFloatMax, L"5", Written::kFixed},
    {nullptr, L"Integral Limit", Type::kFloat, -kFloatMax, kFloatMax, L"1500", Written::kFixed},
    {nullptr, L"Max Velocity", Type::kFloat, -kFloatMax, kFloatMax, L"25.4", Written::kFixed},
    {nullptr, L"Acceleration", Type::kFloat, -kFloatMax, kFloatMax, L"100.0", Written::kFixed},
    {nullptr, L"Following Limit", Type::kFloat, -kFloatMax, kFloatMax, L"5", Written::kFixed},
    {nullptr, L"Continuation Zone", Type::kFloat, -kFloatMax, kFloatMax, L".005", Written::kFixed},
    {L"CNC", L"Thread Delay", Type::kInteger, -2147483648.0, 2147483647.0, L"15", Written::kDecimal},
    {nullptr, L"Joystick Max", Type::kInteger, 0, 65535, L"65520", Written::kDecimal},
    {nullptr, L"Joystick Center", Type::kInteger, 0, 65535, L"36608", Written::kDecimal},
    {nullptr, L"Joystick Min", Type::kInteger, 0, 65535, L"208", Written::kDecimal},
    {nullptr, L"Joystick Reversed", Type::kInteger, 0, 255, L"0", Written::kDecimal},
    {nullptr, L"Joystick Deadband", Type::kFloat, -kFloatMax, kFloatMax, L".1", Written::kShortest},
    {nullptr, L"PWM Per Newton", Type::kFloat, -kFloatMax, kFloatMax, L"0.3", Written::kShortest},
    {nullptr, L"Hold Force Move Max Velocity At Force(%max)", Type::kFloat, -kFloatMax, kFloatMax, L"0",
     Written::kShortest},
    {nullptr, L"Hold Force Move Max Velocity At Force(N)", Type::kFloat, -kFloatMax, kFloatMax, L"50.0",
     Written::kShortest},
    {nullptr, L"Hold Force Average Points(1-50)", Type::kInteger, 0, 255, L"10", Written::kDecimal},
    {nullptr, L"Hold Force Max Velocity(mm/s)", Type::kFloat, -kFloatMax, kFloatMax, L"1", Written::kShortest},
    {nullptr, L"ForceRateStartingVel(mm/s)", Type::kFloat, -kFloatMax, kFloatMax, L"1", Written::kNever},
    {nullptr, L"ForceRatePercentLoadCell", Type::kFloat, -kFloatMax, kFloatMax, L"2", Written::kNever},
    {nullptr, L"ForceRateRatchetUpForcePercent", Type::kFloat, -kFloatMax, kFloatMax, L".5", Written::kNever},
    {nullptr, L"ForceRateRatchetUpDownTime(ms)", Type::kFloat, -kFloatMax, kFloatMax, L"200.0", Written::kNever},
    {nullptr, L"ForceRateReversalCountForRatchet", Type::kInteger, 0, 255, L"2", Written::kNever},
}};

using ModelDefaults = std::vector<std::pair<Key, const wchar_t*>>;

// The keys whose defaults differ for a model byte, and those defaults.
ModelDefaults DefaultsOfModel(std::uint8_t model) {
    // Lists overrides alone; a key not named here keeps the table's default. Model 7 changes the
    // proportional factor to 50 and keeps the integral limit of 1500. Models without a case, such
    // as 1 and 2, use the table throughout.
    switch (model) {
    case 0:
        return {{kIntegralLimit, L"4000"}};
    case 3:
        return {{kDerivative, L"1000"}, {kIntegral, L"1"}, {kIntegralLimit, L"20000"}};
    case 4:
        return {{kDerivative, L"750"}, {kIntegral, L"1"}, {kIntegralLimit, L"64000"}, {kPwmPerNewton, L"0.1"}};
    case 5:
        return {{kProportional, L"40"}, {kDerivative, L"500"}, {kIntegral, L"1"}, {kIntegralLimit, L"48000"},
                {kPwmPerNewton, L"0.1"}};
    case 6:
        return {{kProportional, L"30"}, {kDerivative, L"500"},   {kIntegral, L"1"},
                {kIntegralLimit, L"33000"}, {kMaxVelocity, L"12.7"}, {kPwmPerNewton, L"0.067"}};
    case 7:
    case 9:
        return {{kProportional, L"50"}};
    case 8:
        return {{kProportional, L"50"}, {kIntegralLimit, L"950"}};
    case 10:
        return {{kProportional, L"25"}, {kPwmPerNewton, L"0.08"}, {kIntegralLimit, L"900"}};
    case 11:
    case 12:
    case 13:
        // Five of these eight texts equal the table's defaults. The proportional factor, the
        // integral limit and the maximum velocity are the ones that differ, so a later change to
        // the table would leave the five as they are for these models.
        return {{kProportional, L"250"},   {kDerivative, L"0"},    {kIntegral, L"5"},
                {kIntegralLimit, L"200"},  {kMaxVelocity, L"17"},  {kAcceleration, L"100.0"},
                {kFollowingLimit, L"5"},   {kContinuationZone, L".005"}};
    default:
        return {};
    }
}

// A double holds both the float and the 32-bit integer keys exactly, so one array serves both
// types.
std::array<double, kKeyCount> gValues{};

// The text as its key's type; nothing when it is no number of that type.
std::optional<double> Parse(const KeyRow& row, const std::wstring& text) {
    double value = 0;
    if (row.type == Type::kFloat) {
        // Reading goes through a float, the type the board takes, so 0.1 is kept as about
        // 0.10000000149. That is the figure the 12-digit log lines show, while the shortest form
        // writes 0.1 again.
        float read = 0;
        // Not-a-number has to be refused here: it compares false with both limits and would pass
        // the range check below.
        if (ScanWideText(text.c_str(), L"%f", &read) != 1 || !std::isfinite(read))
            return std::nullopt;
        value = read;
    } else {
        std::int64_t read = 0;
        if (!ScanWideInt64(text, read))
            return std::nullopt;
        value = static_cast<double>(read);
    }
    // A value out of range is refused, not clipped: 70000 for Joystick Max gives nothing, and the
    // caller falls back to the default. This also keeps the later casts to 8 and 16 bits within
    // what those types can hold.
    if (value < row.lowest || value > row.highest)
        return std::nullopt;
    return value;
}

// A null section in the row means the key belongs to the stand model. Thread Delay is the one key
// with a fixed section, so it is shared by all models.
std::wstring SectionOf(const KeyRow& row, const std::wstring& modelSection) {
    return row.section ? row.section : modelSection;
}

void Read(Key key, const std::wstring& section, const wchar_t* defaultText) {
    const KeyRow& row = kKeys[key];
    const std::wstring text = ReadIniString(kFileName, SectionOf(row, section), row.name, defaultText);
    if (const std::optional<double> value = Parse(row, text)) {
        gValues[key] = *value;
        return;
    }
    // The default is dereferenced without a check, so a default text that does not parse would be
    // undefined behaviour. The ini file is left alone here, but a later save replaces the rejected
    // text, unless the key is one that is never written.
    gValues[key] = *Parse(row, defaultText);
    HardwareLog::write("VNT.ini [" + Vantrel::Text::ToUtf8(SectionOf(row, section)) + "] " +
                       Vantrel::Text::ToUtf8(row.name) + " \"" + Vantrel::Text::ToUtf8(text) +
                       "\" is not a value of its kind; the default " + Vantrel::Text::ToUtf8(defaultText) +
                       " stays\n");
}

std::string Narrow(const wchar_t* format, double value) {
    return Vantrel::Text::ToUtf8(FormatWideText(format, value));
}

// The board's kind and model; logged by the write-back.
struct Board {
    std::optional<std::uint8_t> model;
    std::wstring section;
};

// Without a model byte the section falls back to the name for unknown stands, so settings can
// still be read and saved with no board attached.
Board AttachedBoard() {
    Board board;
    board.model = StandModel::AttachedModel();
    board.section = board.model ? StandModel::SectionName(*board.model) : StandModel::kUnknownSection;
    return board;
}

float F(Key key) {
    return static_cast<float>(gValues[key]);
}

// Use this for keys whose row is limited to 0 to 255, because converting a larger double to a byte
// is undefined. The 16-bit helper below needs rows limited to 65535 in the same way.
std::uint8_t B(Key key) {
    return static_cast<std::uint8_t>(gValues[key]);
}

std::uint16_t U16(Key key) {
    return static_cast<std::uint16_t>(gValues[key]);
}

} // namespace

const std::array<double, kKeyCount>& Values() {
    return gValues;
}

} // namespace ControllerSettingsFile

void ConfigureController() {
    using namespace ControllerSettingsFile;
    const Board board = AttachedBoard();
    const ModelDefaults modelDefaults = board.model ? DefaultsOfModel(*board.model) : ModelDefaults{};
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        const wchar_t* defaultText = kKeys[key].defaultText;
        // The override list is searched for each key. The loop does not stop at a match, so if a
        // key were listed twice the later text would win.
        for (const auto& [modelKey, text] : modelDefaults)
            if (modelKey == key)
                defaultText = text;
        Read(static_cast<Key>(key), board.section, defaultText);
    }

    HardwareLog::write("VNT.ini section name [" + Vantrel::Text::ToUtf8(board.section) + "]\n");
    HardwareLog::write("Proportional Factor " + Narrow(L"%.12g", gValues[kProportional]) + "\n");
    HardwareLog::write("Derivative Factor " + Narrow(L"%.12g", gValues[kDerivative]) + "\n");
    HardwareLog::write("Integral Factor " + Narrow(L"%.12g", gValues[kIntegral]) + "\n");
    HardwareLog::write("Integral Limit " + Narrow(L"%.12g", gValues[kIntegralLimit]) + "\n");
    HardwareLog::write(Narrow(L"Continuation Zone %g\n", gValues[kContinuationZone]));
    HardwareLog::write("PWM Per Newton " + Narrow(L"%.12g", gValues[kPwmPerNewton]) + "\n");

    VNTAxis_SetThreadReadDelay(static_cast<std::int32_t>(gValues[kThreadDelay]));
    // The library takes proportional, integral, derivative, while the key table has derivative
    // before integral. All three are floats, so a swap would compile unnoticed.
    VntAxis_CNCSetPID(0, F(kProportional), F(kIntegral), F(kDerivative), F(kIntegralLimit));
    VntAxis_CNCSetVelocity(0, F(kMaxVelocity));
    VntAxis_CNCSetAcceleration(0, F(kAcceleration));
    VntAxis_CNCSetContinuation(0, F(kContinuationZone));
    VntAxis_CNCSetFollowingLimit(0, F(kFollowingLimit));
    VntAxis_CNCSetForcePWMOffset(0, F(kPwmPerNewton));
    VntAxis_CNCSetJoystickConfig(0, U16(kJoystickMax), U16(kJoystickCenter), U16(kJoystickMin),
                                 B(kJoystickReversed), F(kJoystickDeadband));
    // Sends the seconds since 1970 in UTC as an unsigned 32-bit number, which lasts until 2106.
    VntAxis_CNCSetRealTime(static_cast<std::uint32_t>(std::time(nullptr)));
    // The order differs from the key table here too: the maximum velocity comes second and the
    // velocity at a force in newtons comes last.
    VntAxis_CNCSetHoldForceConfiguration(0, F(kHoldForcePercent), F(kHoldForceMaxVelocity),
                                         B(kHoldForceAveragePoints), F(kHoldForceAtForce));
    // Unlike the calls above, this one has no leading 0 argument.
    VntAxis_CNCConfigureForceRateSettings(F(kForceRateStartingVelocity), F(kForceRatePercentLoadCell),
                                          F(kForceRateRatchetPercent), F(kForceRateRatchetTime),
                                          B(kForceRateReversalCount));
    // These keys come from the program's own ini file, not from the table above, so a save of the
    // controller settings does not touch them.
    ConfigureTtlExtensometer();
}

void SaveControllerSettings() {
    using namespace ControllerSettingsFile;
    std::uint8_t kind = 0;
    VntAxis_GetVNTBoardTypeShort(&kind);
    // The section is looked up afresh, while the values are those loaded earlier. If another stand
    // has been attached since, they go into that stand's section.
    const Board board = AttachedBoard();
    // Read for the log line alone; the section above does not depend on it. A byte that could not
    // be read is logged as 0, the same as model 0.
    const std::optional<std::uint8_t> byte = StandModel::ReadModelByte();
    HardwareLog::write("vnt_ini_section_name=" + Vantrel::Text::ToUtf8(board.section) + "\n");
    HardwareLog::write("buffer[0]" + std::to_string(byte ? *byte : 0) + "\n");
    HardwareLog::write("loc_board_type=" + std::to_string(kind) + "\n");
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        const KeyRow& row = kKeys[key];
        std::wstring text;
        switch (row.written) {
        case Written::kFixed:
            text = FormatWideText(L"%f", gValues[key]);
            break;
        case Written::kShortest:
            text = FormatWideText(L"%g", gValues[key]);
            break;
        case Written::kDecimal:
            // The cast is required, since passing a double for an integer format would be
            // undefined.
            text = FormatWideText(L"%lld", static_cast<long long>(gValues[key]));
            break;
        case Written::kNever:
            // Moves on to the next key, past the write below. The five force rate keys take this
            // way, so what the file says about them stays as it is.
            continue;
        }
        // Defaults are written as well as values that came from the file. After one save they
        // stand in the ini as explicit entries, and a later change to a default in the code no
        // longer reaches that section.
        WriteIniString(kFileName, SectionOf(row, board.section), row.name, text);
    }
}
