/*
 * Turns values held in fixed base units into the texts shown, following the current display
 * settings for unit, resolution, radix and engineering notation. Distance, load, stress, strain
 * and work go through PreparedQuantityFormat, which reads the settings once and can then print
 * many values; the single-call functions build a new one each time. Mass, weight, area, scalar and
 * percent take a shorter path without engineering notation. formatTextByKind takes a stored text,
 * settles dates and formulas, and hands numbers to formatByKind, which picks the function. The
 * rate functions rescale the time or distance part first and leave the unset mark untouched.
 */
#include "ZendalDisplayFormatManager.h"

#include "DisplayFormatSource.h"
#include "FormulaText.h"
#include "MainLog.h"
#include "NumberPrinting.h"
#include "NumberText.h"
#include "StoredDateParser.h"
#include "UnitsTable.h"
#include "ZendalNumberConversion.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <numbers>
#include <optional>
#include <string_view>

using Vantrel::Data::TruncateToward0;
using Vantrel::Units::AppendFixed;
using Vantrel::Units::AppendInt;

namespace {

constexpr wchar_t kDisplayDegreeSign = L'\u00B0';
constexpr int kWideFieldWidth = 10;
// Engineering texts always show three decimals, whatever the resolution of the quantity.
const std::wstring kEngineeringResolution = L"0.001";

const ZendalDataGuid kDistanceFlag(L"DistanceFlag");
const ZendalDataGuid kLoadFlag(L"LoadFlag");
const ZendalDataGuid kStressFlag(L"StressFlag");
const ZendalDataGuid kStrainFlag(L"StrainFlag");
const ZendalDataGuid kWorkFlag(L"WorkFlag");
const ZendalDataGuid kWeightFlag(L"WeightFlag");
const ZendalDataGuid kMassFlag(L"MassFlag");
const ZendalDataGuid kRateFlag(L"RateFlag");
const ZendalDataGuid kFormatDistance(L"FormatDistance");
const ZendalDataGuid kFormatThickness(L"FormatThickness");
const ZendalDataGuid kFormatLoad(L"FormatLoad");
const ZendalDataGuid kFormatStress(L"FormatStress");
const ZendalDataGuid kFormatStrain(L"FormatStrain");
const ZendalDataGuid kFormatWork(L"FormatWork");
const ZendalDataGuid kFormatArea(L"FormatArea");
const ZendalDataGuid kFormatWeight(L"FormatWeight");
const ZendalDataGuid kFormatMass(L"FormatMass");
const ZendalDataGuid kFormatScalar(L"FormatScalar");
const ZendalDataGuid kFormatPercent(L"FormatPercent");
const ZendalDataGuid kFormatTime(L"FormatTime");
const ZendalDataGuid kFormatDD(L"FormatDD");
const ZendalDataGuid kFormatDMS(L"FormatDMS");
const ZendalDataGuid kCurDmsDD(L"CurDmsDD");
const ZendalDataGuid kDateMode(L"DateMode");

// Fetched anew at each use, so a change of settings shows in the next text. Several helpers take
// the result as a parameter, so that the steps of one text read one source.
const DisplayFormatSource& Settings() {
    return DisplayFormatSource::current();
}

std::wstring UnknownUnitText(const std::wstring& unitKey) {
    WriteMainLog(L"Unit not in the units table: \"" + unitKey + L"\"");
    return ZendalDisplayFormatManager::kUnknownUnitText;
}

// The value rounded to the resolution and printed with its decimals in a field of width decimals + 2
// (or the given width), then the radix of the settings.
std::wstring FixedText(const DisplayFormatSource& settings, double value, int decimals, double step,
                       int width = -1) {
    std::wstring text;
    // Rounded to the step first, because a step need not be a power of ten: printing alone gives
    // 1.3 for 1.26 at one decimal, while a step of 0.5 gives 1.5.
    AppendFixed(text, RoundToResolution(value, step), width < 0 ? decimals + 2 : width, decimals);
    ApplyRadix(text, settings.isCommaRadix());
    return text;
}

// A resolution text's decimals and step. The last one read is kept (one for each thread): the values of a
// screen mostly share one.
struct Resolution {
    std::wstring text;
    int decimals = 0;
    double step = 0.0;
};

// The reference points into the thread's single cache entry, which the next call with another text
// overwrites, so use the result before asking again. The text itself is the cache key, so a
// changed setting is picked up without any reset.
const Resolution& ResolutionOf(const std::wstring& text) {
    thread_local std::optional<Resolution> last;
    if (!last || last->text != text)
        last = Resolution{text, CountDecimals(text), Vantrel::Units::ReadNumberText(text)};
    return *last;
}

std::wstring FixedItemText(const DisplayFormatSource& settings, double value,
                           const ZendalDataGuid& resolutionKey, int width = -1) {
    const Resolution& resolution = ResolutionOf(settings.itemText(resolutionKey));
    return FixedText(settings, value, resolution.decimals, resolution.step, width);
}

// The resolution item's text, or that many decimals when decimals is 0 or more; the unset value shows empty.
std::wstring ItemOrDecimalsText(const DisplayFormatSource& settings, double value,
                                const ZendalDataGuid& resolutionKey, int decimals) {
    if (value == ZendalDisplayFormatManager::kUnsetValue)
        return {};
    if (decimals < 0)
        return FixedItemText(settings, value, resolutionKey);
    return FixedText(settings, value, decimals, std::pow(10.0, -decimals));
}

// A format id that is a unit of the quantity's group names the unit shown; any other takes the settings'.
std::wstring UnitOfGroup(const std::wstring& formatId, std::wstring_view group) {
    // For loads, "LoadKGF" is kept while "Distin" gives the empty text, which
    // PreparedQuantityFormat takes as a request for the settings' unit.
    return !formatId.empty() && UnitGroupOf(formatId) == group ? formatId : std::wstring();
}

std::wstring FormatQuantity(double value, const ZendalDataGuid& resolutionKey,
                            const ZendalDataGuid& unitItemKey, const std::wstring& unitKey, int decimals,
                            bool engineeringAllowed) {
    // Tested before the format is built, so an unset value reads no settings and cannot fail on a
    // missing item.
    if (value == ZendalDisplayFormatManager::kUnsetValue)
        return {};
    return PreparedQuantityFormat(resolutionKey, unitItemKey, unitKey, decimals, engineeringAllowed).format(value);
}

// Rates are held per second (velocities per minute); the settings may show them per minute.
bool RatePerMinute() {
    // Not the opposite of RatePerSecond: with any other setting both are false, and a rate is
    // shown in the time unit it is held in.
    return Settings().itemText(kRateFlag) == L"RateMinutes";
}

bool RatePerSecond() {
    return Settings().itemText(kRateFlag) == L"RateSeconds";
}

// Values held per millimetre, shown per unit of the distance setting.
double PerDistanceFactor() {
    // A longer unit spans more of the quantity: 2 per mm is 2 x 25.4 = 50.8 per inch. Any other
    // setting counts as millimetres.
    const std::wstring distanceUnit = Settings().itemText(kDistanceFlag);
    if (distanceUnit == L"Distin")
        return 25.4;
    if (distanceUnit == L"Distcm")
        return 10.0;
    return 1.0;
}

// Masses and weights are held in grams.
double GramsFactor(const std::wstring& unit, const wchar_t* pounds, const wchar_t* kilograms,
                   const wchar_t* grams, const wchar_t* ounces) {
    // ToGrams in the editor rules divides by the same numbers; keep both alike, or a value typed
    // and shown again changes. 500 g in kilograms is 0.5. A unit that matches none leaves the
    // number unscaled, without the unknown-unit text of the table conversions.
    if (unit == pounds)
        return 0.00220462;
    if (unit == kilograms)
        return 0.001;
    if (unit == grams)
        return 1.0;
    if (unit == ounces)
        return 0.035274;
    return 1.0;
}

std::wstring DegreesText(const DisplayFormatSource& settings, double angle, int width) {
    const std::wstring resolution = settings.itemText(kFormatDD);
    const int decimals = CountDecimals(resolution);
    // Angles are held in radians, but the resolution applies to degrees, so the conversion comes
    // before the rounding: pi / 6 becomes 30.
    const double degrees =
        RoundToResolution(angle * 180.0 / std::numbers::pi, Vantrel::Units::ReadNumberText(resolution));
    std::wstring text;
    AppendFixed(text, degrees, width < 0 ? decimals + 2 : width, decimals);
    text.push_back(kDisplayDegreeSign);
    ApplyRadix(text, settings.isCommaRadix());
    return text;
}

bool LocalTimeOf(const std::wstring& storedTime, std::tm& local) {
    const std::int64_t seconds = StoredDateParser::current().parseDateFields(storedTime);
    const std::time_t time = static_cast<std::time_t>(seconds);
    // localtime_r fills the caller's struct rather than a shared one, so threads do not overwrite
    // each other's result. The fields are in the local time zone; false means the time could not
    // be broken down, and the callers then show an empty text.
    return ::localtime_r(&time, &local) != nullptr;
}

bool IsFormulaKind(int kind) {
    return kind == 33 || kind == 34 || kind == 38 || kind == 39 || kind == 40;
}

// Must agree with the switch in formatByKind: a kind that returns true here but has no case there
// comes out as an empty text. 18 and 19 are such kinds, and formatTextByKind handles them before
// asking.
bool HasFormatter(int kind) {
    switch (kind) {
    case 0:
    case 9:
    case 10:
    case 11:
    case 20:
    case 25:
    case 27:
        return false;
    default:
        return kind >= 1 && kind <= 41;
    }
}

} // namespace

// Copies what it needs from the settings, so later changes do not reach an object already made;
// build a new one after a change. An empty unitKey takes the unit item, and decimals of 0 or more
// replace both the decimals and the step of the resolution item. With perSecond, values come in
// per minute and are divided by 60.
PreparedQuantityFormat::PreparedQuantityFormat(const ZendalDataGuid& resolutionKey, const ZendalDataGuid& unitItemKey,
                                               const std::wstring& unitKey, int decimals, bool engineeringAllowed,
                                               bool perSecond)
    : m_perSecond(perSecond) {
    const DisplayFormatSource& settings = Settings();
    const std::wstring resolution = settings.itemText(resolutionKey);
    m_unit = unitKey.empty() ? settings.itemText(unitItemKey) : unitKey;
    // x * 1 is x to the bit: a unit that passes unchanged multiplies by 1.
    m_factor = ConvertFromBaseUnit(1.0, m_unit);
    // Read in the order and on the paths of a single call: an unknown unit reads nothing more, the
    // upper threshold only counts below the lower one, so a missing item fails where it did.
    if (!m_factor)
        return;
    m_engineering = engineeringAllowed && settings.isEngineeringNotation();
    if (m_engineering) {
        m_minEngineering = settings.minEngineeringThreshold();
        // A failure on the upper threshold is kept rather than thrown, because a value at or below
        // the lower one does not need it; format rethrows it only for a value that does.
        try {
            m_maxEngineering = settings.maxEngineeringThreshold();
        } catch (...) {
            m_maxEngineeringFailure = std::current_exception();
        }
    }
    m_commaRadix = settings.isCommaRadix();
    m_decimals = CountDecimals(resolution);
    m_step = Vantrel::Units::ReadNumberText(resolution);
    if (decimals >= 0) {
        m_decimals = decimals;
        m_step = std::pow(10.0, -decimals);
    }
}

std::wstring PreparedQuantityFormat::format(double value) const {
    if (value == ZendalDisplayFormatManager::kUnsetValue)
        return {};
    if (m_perSecond)
        value /= 60.0;
    // Tested again after the division, because formatRate divides before FormatQuantity makes its
    // own test, and both ways must give the same text.
    if (value == ZendalDisplayFormatManager::kUnsetValue)
        return {};
    if (!m_factor)
        return UnknownUnitText(m_unit);
    const double shown = value * *m_factor;
    if (m_engineering) {
        // The thresholds apply to the converted number, not the held one, so the same value can
        // change notation when the unit changes.
        const double magnitude = std::fabs(shown);
        if (!(magnitude <= m_minEngineering) && m_maxEngineeringFailure)
            std::rethrow_exception(m_maxEngineeringFailure);
        // Both limits are inclusive. With limits of 0.001 and 10000, both 10000 and -12000 turn to
        // engineering notation while 500 stays fixed.
        if (magnitude <= m_minEngineering || magnitude >= m_maxEngineering)
            return EngineeringText(shown, kEngineeringResolution, m_commaRadix);
    }
    std::wstring text;
    AppendFixed(text, RoundToResolution(shown, m_step), m_decimals + 2, m_decimals);
    ApplyRadix(text, m_commaRadix);
    return text;
}

// The counterpart of format for a caller's own char buffer. It returns the length, 0 for an unset
// value, and -1 where it has no text to give; format covers the unknown unit, the kept failure and
// engineering notation.
int PreparedQuantityFormat::formatAscii(double value, char* out, std::size_t capacity) const {
    if (value == ZendalDisplayFormatManager::kUnsetValue)
        return 0;
    if (m_perSecond)
        value /= 60.0;
    if (value == ZendalDisplayFormatManager::kUnsetValue)
        return 0;
    if (!m_factor)
        return -1;
    const double shown = value * *m_factor;
    if (m_engineering) {
        // Where format would throw or write engineering notation.
        const double magnitude = std::fabs(shown);
        // A kept threshold failure gives -1 for any number that gets here, even one at or below
        // the lower limit that format could still print.
        if (m_maxEngineeringFailure || magnitude <= m_minEngineering || magnitude >= m_maxEngineering)
            return -1;
    }
    const std::size_t length =
        Vantrel::Units::PrintFixed(out, capacity, RoundToResolution(shown, m_step), m_decimals + 2, m_decimals);
    if (length == 0)
        return -1;
    return static_cast<int>(ApplyRadix(out, length, m_commaRadix));
}

PreparedQuantityFormat ZendalDisplayFormatManager::prepareDistance() const {
    return PreparedQuantityFormat(kFormatDistance, kDistanceFlag, {}, -1, false);
}

PreparedQuantityFormat ZendalDisplayFormatManager::prepareLoad() const {
    return PreparedQuantityFormat(kFormatLoad, kLoadFlag, {}, -1, false);
}

// Engineering notation is allowed and the time setting is read now, matching formatRate, so a
// prepared rate and a single call give the same text while the settings stay the same.
PreparedQuantityFormat ZendalDisplayFormatManager::prepareRate() const {
    return PreparedQuantityFormat(kFormatDistance, kDistanceFlag, {}, -1, true, RatePerSecond());
}

std::wstring ZendalDisplayFormatManager::formatDistance(double value, const std::wstring& unitKey,
                                                        int decimals, bool engineeringAllowed) const {
    return FormatQuantity(value, kFormatDistance, kDistanceFlag, unitKey, decimals, engineeringAllowed);
}

std::wstring ZendalDisplayFormatManager::formatLoad(double value, const std::wstring& unitKey, int decimals,
                                                    bool engineeringAllowed) const {
    return FormatQuantity(value, kFormatLoad, kLoadFlag, unitKey, decimals, engineeringAllowed);
}

// Takes the distance unit but a resolution item of its own, so thickness can show other decimals
// than the remaining lengths.
std::wstring ZendalDisplayFormatManager::formatThickness(double value, const std::wstring& unitKey,
                                                         int decimals, bool engineeringAllowed) const {
    return FormatQuantity(value, kFormatThickness, kDistanceFlag, unitKey, decimals, engineeringAllowed);
}

std::wstring ZendalDisplayFormatManager::formatStress(double value, const std::wstring& unitKey,
                                                      int decimals) const {
    return FormatQuantity(value, kFormatStress, kStressFlag, unitKey, decimals, true);
}

std::wstring ZendalDisplayFormatManager::formatStrain(double value, const std::wstring& unitKey,
                                                      int decimals) const {
    return FormatQuantity(value, kFormatStrain, kStrainFlag, unitKey, decimals, true);
}

std::wstring ZendalDisplayFormatManager::formatWork(double value) const {
    return FormatQuantity(value, kFormatWork, kWorkFlag, std::wstring(), -1, true);
}

std::wstring ZendalDisplayFormatManager::formatRate(double value) const {
    // Velocities are held per minute, so 60 mm/min becomes 1 mm/s. The unset test has to come
    // first: dividing the mark would turn it into an ordinary number that gets printed.
    if (value != kUnsetValue && RatePerSecond())
        value /= 60.0;
    return formatDistance(value, std::wstring(), -1, true);
}

// Held per second, the reverse of formatRate: 2 mm/s becomes 120 when the settings ask for
// minutes.
std::wstring ZendalDisplayFormatManager::formatDistancePerTime(double value) const {
    if (value != kUnsetValue && RatePerMinute())
        value *= 60.0;
    return formatDistance(value, std::wstring(), -1, true);
}

std::wstring ZendalDisplayFormatManager::formatHighResDistance(double value) const {
    return formatDistance(value, std::wstring(), -1, true);
}

std::wstring ZendalDisplayFormatManager::formatLoadPerDistance(double value) const {
    if (value != kUnsetValue)
        value *= PerDistanceFactor();
    return formatLoad(value, std::wstring(), -1, true);
}

std::wstring ZendalDisplayFormatManager::formatLoadPerTime(double value) const {
    if (value != kUnsetValue && RatePerMinute())
        value *= 60.0;
    return formatLoad(value, std::wstring(), -1, true);
}

std::wstring ZendalDisplayFormatManager::formatStressPerStrain(double value) const {
    return formatStress(value, std::wstring(), -1);
}

std::wstring ZendalDisplayFormatManager::formatStressPerTime(double value) const {
    if (value != kUnsetValue && RatePerMinute())
        value *= 60.0;
    return formatStress(value, std::wstring(), -1);
}

std::wstring ZendalDisplayFormatManager::formatStrainPerTime(double value) const {
    if (value != kUnsetValue && RatePerMinute())
        value *= 60.0;
    return formatStrain(value, std::wstring(), -1);
}

// Two scalings in turn: 2 g/mm with centimetres and kilograms is 2 x 10 = 20 g/cm, then 0.02 in
// formatMass.
std::wstring ZendalDisplayFormatManager::formatMassPerDistance(double value) const {
    if (value != kUnsetValue)
        value *= PerDistanceFactor();
    return formatMass(value);
}

std::wstring ZendalDisplayFormatManager::formatMassPerTime(double value) const {
    if (value != kUnsetValue && RatePerMinute())
        value *= 60.0;
    return formatMass(value);
}

std::wstring ZendalDisplayFormatManager::formatArea(double value) const {
    if (value == kUnsetValue)
        return {};
    const DisplayFormatSource& settings = Settings();
    const std::wstring distanceUnit = settings.itemText(kDistanceFlag);
    const wchar_t* areaUnit = nullptr;
    // The area unit follows the distance setting: 250 mm^2 shows as 2.5 under centimetres. A
    // setting outside these three leaves the value in mm^2.
    if (distanceUnit == L"Distmm")
        areaUnit = L"AreaMM";
    else if (distanceUnit == L"Distcm")
        areaUnit = L"AreaCM";
    else if (distanceUnit == L"Distin")
        areaUnit = L"AreaInch";
    if (areaUnit)
        value = ConvertFromBaseUnit(value, areaUnit).value_or(value);
    return FixedItemText(settings, value, kFormatArea);
}

std::wstring ZendalDisplayFormatManager::formatMass(double value) const {
    if (value == kUnsetValue)
        return {};
    const DisplayFormatSource& settings = Settings();
    value *= GramsFactor(settings.itemText(kMassFlag), L"MassLB", L"MassKG", L"MassG", L"MassOZ");
    return FixedItemText(settings, value, kFormatMass);
}

std::wstring ZendalDisplayFormatManager::formatWeight(double value) const {
    if (value == kUnsetValue)
        return {};
    const DisplayFormatSource& settings = Settings();
    value *= GramsFactor(settings.itemText(kWeightFlag), L"WeightLB", L"WeightKG", L"WeightG", L"WeightOZ");
    return FixedItemText(settings, value, kFormatWeight);
}

std::wstring ZendalDisplayFormatManager::formatScalar(double value) const {
    return ItemOrDecimalsText(Settings(), value, kFormatScalar, -1);
}

// The number is printed as held, with no factor of 100 and no percent sign.
std::wstring ZendalDisplayFormatManager::formatPercent(double value) const {
    return ItemOrDecimalsText(Settings(), value, kFormatPercent, -1);
}

std::wstring ZendalDisplayFormatManager::formatPercentWide(double value) const {
    if (value == kUnsetValue)
        return {};
    return FixedItemText(Settings(), value, kFormatPercent, kWideFieldWidth);
}

std::wstring ZendalDisplayFormatManager::formatSeconds(double value) const {
    return FixedItemText(Settings(), value, kFormatTime);
}

std::wstring ZendalDisplayFormatManager::formatWhole(double value) const {
    std::wstring text;
    AppendFixed(text, value, 0, 0);
    applyRadix(text);
    return text;
}

std::wstring ZendalDisplayFormatManager::formatTime(double value) const {
    if (value == kUnsetValue)
        return {};
    const std::wstring resolution = Settings().itemText(kFormatTime);
    const int decimals = CountDecimals(resolution);
    // Rounding comes before the split so that it can carry: 59.999 at a resolution of 0.01 becomes
    // 60 and shows as "1:00.00", not as 60 seconds.
    value = RoundToResolution(value, Vantrel::Units::ReadNumberText(resolution));

    const double hours = std::floor(value / 3600.0);
    const double rest = value - hours * 3600.0;
    const double minutes = std::floor(rest / 60.0);
    const double seconds = rest - minutes * 60.0;

    std::wstring text;
    if (hours != 0.0) {
        AppendInt(text, TruncateToward0<int>(hours));
        text.push_back(L':');
        AppendInt(text, TruncateToward0<int>(minutes), 2, true);
        text.push_back(L':');
        // Once there are hours the fraction is cut off, not rounded: 3725.7 at a resolution of 0.1
        // gives "1:02:05".
        AppendInt(text, TruncateToward0<int>(std::floor(seconds)), 2, true);
        return text;
    }
    if (minutes != 0.0) {
        AppendInt(text, TruncateToward0<int>(minutes));
        text.push_back(L':');
        // Two digits of seconds, then the point and the decimals when there are any.
        AppendFixed(text, seconds, decimals > 0 ? decimals + 3 : 2, decimals, true);
        return text;
    }
    AppendFixed(text, seconds, decimals + 2, decimals);
    return text;
}

std::wstring ZendalDisplayFormatManager::formatAngle(double angle, bool dotted) const {
    const DisplayFormatSource& settings = Settings();
    if (isAngleDms())
        return FormatDms(angle, ParseDms(settings.itemText(kFormatDMS)), dotted);
    return DegreesText(settings, angle, -1);
}

std::wstring ZendalDisplayFormatManager::formatAngleWide(double angle, bool dotted) const {
    const DisplayFormatSource& settings = Settings();
    if (isAngleDms())
        return FormatDms(angle, ParseDms(settings.itemText(kFormatDMS)), dotted);
    return DegreesText(settings, angle, kWideFieldWidth);
}

double ZendalDisplayFormatManager::normalizeInclination(double angle) const {
    // Half a turn leaves an inclination the same, so the two loops bring the angle above -pi/2 and
    // up to pi/2: 3.0 becomes 3.0 - pi, about -0.1416. Each loop takes at most two half turns, so
    // an angle beyond 5 pi / 2 stays outside that range.
    for (int turn = 0; turn < 2 && angle > std::numbers::pi / 2.0; ++turn)
        angle -= std::numbers::pi;
    for (int turn = 0; turn < 2 && angle <= -std::numbers::pi / 2.0; ++turn)
        angle += std::numbers::pi;
    // An inclination that shows as -90 degrees shows as +90 instead.
    if (formatAngleWide(angle, false).starts_with(L"-90"))
        return std::numbers::pi / 2.0;
    return angle;
}

std::wstring ZendalDisplayFormatManager::formatDate(const std::wstring& storedTime) const {
    if (storedTime == L"1000000000000.0")
        return {};
    std::tm local{};
    if (!LocalTimeOf(storedTime, local))
        return {};
    // 7 March 2005 is "3/7/05" with the month first and "7/3/05" otherwise. tm_mon counts from 0
    // and tm_year from 1900, hence the additions below.
    const bool monthFirst = Settings().itemText(kDateMode) == L"DateEnglish";
    std::wstring text;
    AppendInt(text, monthFirst ? local.tm_mon + 1 : local.tm_mday);
    text.push_back(L'/');
    AppendInt(text, monthFirst ? local.tm_mday : local.tm_mon + 1);
    text.push_back(L'/');
    AppendInt(text, (local.tm_year + 1900) % 100, 2, true);
    return text;
}

std::wstring ZendalDisplayFormatManager::formatTimeOfDay(const std::wstring& storedTime) const {
    if (storedTime == L"1000000000000.0")
        return {};
    std::tm local{};
    if (!LocalTimeOf(storedTime, local))
        return {};
    std::wstring text;
    AppendInt(text, local.tm_hour, 2);
    text.push_back(L':');
    AppendInt(text, local.tm_min, 2, true);
    text.push_back(L':');
    AppendInt(text, local.tm_sec, 2, true);
    return text;
}

// formatId and decimals reach only some kinds: load, distance, stress and strain use both, 13 and
// 14 only the decimals, and the others follow the settings alone. A kind without a case gives the
// empty text, which a caller cannot tell from that of an unset value.
std::wstring ZendalDisplayFormatManager::formatByKind(double value, int kind, const std::wstring& formatId,
                                                      int decimals) const {
    switch (kind) {
    case 1:
    case 21:
    case 22:
    case 23:
    case 34:
        return formatLoad(value, UnitOfGroup(formatId, L"LoadGroup"), decimals, true);
    case 2:
    case 33:
        return formatDistance(value, UnitOfGroup(formatId, L"DistanceGroup"), decimals, true);
    case 3:
    case 38:
        return formatTime(value);
    case 4:
        return formatStress(value, UnitOfGroup(formatId, L"StressGroup"), decimals);
    case 5:
        return formatStrain(value, UnitOfGroup(formatId, L"StrainGroup"), decimals);
    case 6:
        return formatAngle(normalizeInclination(value), false);
    case 7:
        return formatAngle(value, false);
    case 8:
    case 40:
        return formatWhole(value);
    case 12:
        return formatHighResDistance(value);
    case 13:
        return ItemOrDecimalsText(Settings(), value, kFormatScalar, decimals);
    case 14:
        return ItemOrDecimalsText(Settings(), value, kFormatPercent, decimals);
    case 15:
        return formatWork(value);
    case 16:
        return formatRate(value);
    case 17:
        return formatArea(value);
    case 24:
        return formatLoadPerDistance(value);
    case 26:
        return formatWeight(value);
    case 28:
        return formatStressPerStrain(value);
    case 29:
        return formatLoadPerTime(value);
    case 30:
        return formatDistancePerTime(value);
    case 31:
        return formatStressPerTime(value);
    case 32:
        return formatStrainPerTime(value);
    case 35:
    case 39:
        return formatMass(value);
    case 36:
        return formatMassPerTime(value);
    case 37:
        return formatMassPerDistance(value);
    case 41:
        return formatThickness(value, std::wstring(), -1, true);
    default:
        return {};
    }
}

std::wstring ZendalDisplayFormatManager::formatTextByKind(const std::wstring& text, int kind,
                                                          const std::wstring& formatId, int decimals) const {
    // Dates and times of day go first: they need the stored text itself, and formatByKind has no
    // case for them.
    if (kind == 18)
        return formatDate(text);
    if (kind == 19)
        return formatTimeOfDay(text);
    // Must come before the number is read, since a formula read as a number would show a value in
    // place of its text.
    if (IsFormulaKind(kind) && IsFormulaText(text))
        return text;
    // A kind without a formatter keeps its stored text, where formatByKind would return an empty
    // one.
    if (!HasFormatter(kind))
        return text;
    return formatByKind(Vantrel::Units::ReadNumberText(text), kind, formatId, decimals);
}

// The typed editor rules ask here too, through their IsAngleDms, so typing and display follow one
// setting.
bool ZendalDisplayFormatManager::isAngleDms() const {
    return Settings().itemText(kCurDmsDD) == L"AngleFormatDMS";
}

// Works by exclusion: a kind in the range counts as plain unless it is listed, so a new kind that
// is not a plain number has to be added here.
bool ZendalDisplayFormatManager::isPlainNumberKind(int kind) {
    if (kind < 1 || kind > 41)
        return false;
    switch (kind) {
    case 3:
    case 9:
    case 10:
    case 11:
    case 18:
    case 19:
    case 20:
    case 25:
    case 27:
    case 38:
    case 39:
    case 40:
        return false;
    default:
        return true;
    }
}

bool ZendalDisplayFormatManager::isLoadShownAsZero(double value, int count) const {
    if (count < 1)
        return false;
    const std::wstring text = formatLoad(value / count, std::wstring(), -1, false);
    return text.find_first_not_of(L"0.,") == std::wstring::npos;
}

void ZendalDisplayFormatManager::applyRadix(std::wstring& text) const {
    ApplyRadix(text, Settings().isCommaRadix());
}
