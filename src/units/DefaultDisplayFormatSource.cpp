/*
 * Serves notation items from a map that the constructor fills from a constant table. Reads look
 * the key's text up and throw when it is absent, while both ways of changing the map report to
 * WatchedValues afterwards, so that results kept under an older stamp are seen as outdated.
 */
#include "DefaultDisplayFormatSource.h"

#include "BaseException.h"
#include "WatchedValues.h"

namespace {

struct DefaultItem {
    const wchar_t* key;
    const wchar_t* text;
};

// The current notation of a catalogue made without a settings file.
constexpr DefaultItem kMetricDefaults[] = {
    {L"cId", L"NotationCurrent"},
    {L"cName", L"Current"},
    {L"CurrentHeightMode", L"DistanceModeButton"},
    {L"DistanceFlag", L"Distmm"},
    {L"LoadFlag", L"LoadN"},
    {L"StressFlag", L"StressMPa"},
    {L"StrainFlag", L"StrainPercent"},
    {L"WorkFlag", L"WorkJoule"},
    {L"RateFlag", L"RateMinutes"},
    {L"FormatDistance", L"0.001"},
    {L"FormatLoad", L"0.01"},
    {L"FormatStress", L"0.01"},
    {L"FormatStrain", L"0.001"},
    {L"FormatWork", L"0.01"},
    {L"FormatTime", L"0.001"},
    {L"FormatRate", L"0.000001"},
    {L"FormatScalar", L"0.001"},
    {L"FormatPercent", L"0.1"},
    {L"FormatArea", L"0.01"},
    {L"FormatThickness", L"0.000001"},
    {L"FormatDD", L"0.001"},
    {L"FormatDMS", L"0.00.01"},
    {L"CurDmsDD", L"AngleFormatDMS"},
    {L"CurCartPolar", L"CPCart"},
    {L"CommaRadix", L"No"},
    {L"DateMode", L"DateEnglish"},
    {L"Notation", L"NotationNone"},
    {L"MinEngineeringThreshold", L"0.001"},
    {L"MaxEngineeringThreshold", L"1000"},
    {L"FormatVelocity", L"0.01"},
    {L"FormatWeight", L"0.001"},
    {L"WeightFlag", L"WeightKG"},
    {L"SystemOfUnits", L"MetricSIUnits"},
    {L"MassFlag", L"MassG"},
    {L"FormatMass", L"0.01"},
};

} // namespace

DefaultDisplayFormatSource::DefaultDisplayFormatSource() {
    // emplace keeps the first entry of a key, so a second row with the same key in the table would
    // have no effect.
    for (const DefaultItem& item : kMetricDefaults)
        m_items.emplace(item.key, item.text);
}

// Returns a copy, which stays valid when the item is later changed or removed.
std::wstring DefaultDisplayFormatSource::itemText(const ZendalDataGuid& key) const {
    const auto found = m_items.find(key.text());
    if (found == m_items.end())
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__,
                            "ZendalDataUnicodeStringByCoalition");
    return found->second;
}

// Adds a missing key as well as replacing an existing one. The change is reported even when the
// text is the same as before.
void DefaultDisplayFormatSource::setItemText(const ZendalDataGuid& key, const std::wstring& text) {
    m_items.insert_or_assign(key.text(), text);
    // Reported after the map is updated, so that a reader reacting to it finds the new text.
    WatchedValues::changed();
}

// Removing an unknown key leaves the map alone but is still reported as a change.
void DefaultDisplayFormatSource::removeItem(const ZendalDataGuid& key) {
    m_items.erase(key.text());
    WatchedValues::changed();
}
