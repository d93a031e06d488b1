#pragma once

#include "ZendalDataGuid.h"
#include "ZendalDataSingleton.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

// A quantity's format as the notation gives it when made, for many values in a row (an export's
// rows): the text of each value is the one the quantity's format call gives while the notation stays.
class PreparedQuantityFormat {
public:
    // The resolution item, the unit item (or the unit key given), the decimals (-1: the resolution's),
    // whether engineering notation may show; per second: a rate held per second shown per minute.
    PreparedQuantityFormat(const ZendalDataGuid& resolutionKey, const ZendalDataGuid& unitItemKey,
                           const std::wstring& unitKey, int decimals, bool engineeringAllowed,
                           bool perSecond = false);
    std::wstring format(double value) const;
    // The text format gives, as ASCII into `out`, for rows built in bulk: its length, or -1 where only
    // format can give it (engineering notation, an unknown unit, a text longer than `capacity`).
    int formatAscii(double value, char* out, std::size_t capacity) const;

private:
    bool m_perSecond = false;
    std::wstring m_unit;
    // From the base unit, 1 for a unit that passes unchanged; none for a unit the table lacks.
    std::optional<double> m_factor;
    bool m_engineering = false;
    double m_minEngineering = 0.0;
    double m_maxEngineering = 0.0;
    std::exception_ptr m_maxEngineeringFailure;
    bool m_commaRadix = false;
    int m_decimals = 0;
    double m_step = 0.0;
};

// Turns a value of any quantity, held in its base unit, into the text the operator sees, in the unit,
// resolution and style of the current display-format notation. Every call reads the notation afresh,
// so a change of units or formats shows at the next call. The unset value 1e12 shows as the empty text;
// a unit key the units table does not know shows as "?" and leaves a main-log line. GUI thread only.
class ZendalDisplayFormatManager : public ZendalDataSingleton<ZendalDisplayFormatManager> {
public:
    static constexpr double kUnsetValue = 1e12;
    static constexpr const wchar_t* kUnknownUnitText = L"?";

    // Quantities. An empty unit key means the unit of the settings; decimals -1 the decimals of the
    // resolution item, 0 or more that many decimals.
    std::wstring formatDistance(double value, const std::wstring& unitKey, int decimals,
                                bool engineeringAllowed) const;
    std::wstring formatLoad(double value, const std::wstring& unitKey, int decimals,
                            bool engineeringAllowed) const;
    std::wstring formatThickness(double value, const std::wstring& unitKey, int decimals,
                                 bool engineeringAllowed) const;
    std::wstring formatStress(double value, const std::wstring& unitKey, int decimals) const;
    std::wstring formatStrain(double value, const std::wstring& unitKey, int decimals) const;
    std::wstring formatWork(double value) const;
    // formatDistance, formatLoad (each with the unit of the settings, the resolution's decimals and no
    // engineering notation) and formatRate, read from the notation once.
    PreparedQuantityFormat prepareDistance() const;
    PreparedQuantityFormat prepareLoad() const;
    PreparedQuantityFormat prepareRate() const;

    // Derived quantities: scaled to the rate or distance base of the settings, then formatted as their
    // quantity.
    std::wstring formatRate(double value) const;
    std::wstring formatDistancePerTime(double value) const;
    std::wstring formatHighResDistance(double value) const;
    std::wstring formatLoadPerDistance(double value) const;
    std::wstring formatLoadPerTime(double value) const;
    std::wstring formatStressPerStrain(double value) const;
    std::wstring formatStressPerTime(double value) const;
    std::wstring formatStrainPerTime(double value) const;
    std::wstring formatMassPerDistance(double value) const;
    std::wstring formatMassPerTime(double value) const;

    // Fixed-table quantities and plain numbers.
    std::wstring formatArea(double value) const;
    std::wstring formatMass(double value) const;
    std::wstring formatWeight(double value) const;
    std::wstring formatScalar(double value) const;
    std::wstring formatPercent(double value) const;
    std::wstring formatPercentWide(double value) const;
    std::wstring formatSeconds(double value) const;
    std::wstring formatWhole(double value) const;
    std::wstring formatTime(double value) const;

    // Angles, in radians.
    std::wstring formatAngle(double angle, bool dotted) const;
    std::wstring formatAngleWide(double angle, bool dotted) const;
    double normalizeInclination(double angle) const;

    // Stored date-time texts.
    std::wstring formatDate(const std::wstring& storedTime) const;
    std::wstring formatTimeOfDay(const std::wstring& storedTime) const;

    // By field kind, with a value's own format: a format id that is a unit of the kind's quantity shows
    // that unit (load, distance, stress, strain), and decimals 0 or more that many decimals (those and
    // plain numbers and percentages); an empty id and decimals -1 take the settings'.
    std::wstring formatByKind(double value, int kind, const std::wstring& formatId = {},
                              int decimals = -1) const;
    std::wstring formatTextByKind(const std::wstring& text, int kind, const std::wstring& formatId = {},
                                  int decimals = -1) const;

    // Queries.
    bool isAngleDms() const;
    static bool isPlainNumberKind(int kind);
    bool isLoadShownAsZero(double value, int count) const;

    // The decimal separator of the settings in place of the other one; a minus sign without any digit
    // 1 to 9 is removed ("-0.000" shows as "0.000").
    void applyRadix(std::wstring& text) const;
};
