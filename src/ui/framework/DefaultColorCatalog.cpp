/*
 * Fills a colour catalogue from a constant table and serves it by key. Each entry object is shared
 * by two containers: a list that keeps the table's order and a hash map for lookup. Both must hold
 * the same keys, so construction and removal always touch the two together.
 */
#include "DefaultColorCatalog.h"

namespace {

// One row of the table, with each colour part from 0 to 255. The key points to a string literal,
// which lives as long as the program.
struct DefaultColour {
    const wchar_t* key;
    int red;
    int green;
    int blue;
};

// The order of the rows is the order that keys returns. Keys must be unique: for a repeated one
// the map would keep the first entry while the list took both, and the two would no longer agree.
constexpr DefaultColour kDefaultColours[] = {
    {L"AppColorDesktop", 128, 128, 128},
    {L"AppColorFocus", 0, 255, 0},
    {L"AppColorCursor", 0, 0, 255},
    {L"AppColorText", 0, 0, 0},
    {L"AppColorHint", 128, 128, 128},
    {L"AppColorFeatListBackground", 0, 0, 0},
    {L"AppFeatureListText", 255, 255, 255},
    {L"AppFeatureListSelection", 0, 0, 192},
    {L"AppFeatureListScrollBar", 64, 64, 64},
    {L"AppParentFeature", 255, 165, 0},
    {L"AppFeatureListUnderline", 128, 128, 128},
    {L"AppSettingsBackground", 222, 184, 135},
    {L"AppSettingsText", 0, 0, 0},
    {L"AppErrorBackground", 255, 0, 0},
    {L"AppErrorText", 255, 255, 255},
    {L"AppKeypadBackground", 0, 0, 0},
    {L"AppReportLines", 128, 128, 128},
    {L"AppReportColumnHeaderText", 0, 0, 0},
    {L"AppReportName", 0, 0, 0},
    {L"AppReportFieldText", 128, 128, 128},
    {L"AppReportCoefficientText", 0, 0, 0},
    {L"AppResultsTitle", 0, 0, 0},
    {L"AppResultsTitleMeasuring", 128, 128, 128},
    {L"AppResultsCoefficients", 0, 0, 0},
    {L"AppResultsUnderline", 128, 128, 128},
    {L"AppResultsButtonFrame", 128, 128, 128},
    {L"AppResultsBackground", 255, 255, 255},
    {L"AppPartViewBackground", 255, 255, 255},
    {L"AppPartViewFieldOfView", 0, 255, 0},
    {L"AppPartViewOriginIndicatorLine", 0, 0, 0},
    {L"AppPartViewOriginIndicator", 0, 0, 255},
    {L"AppPartViewOriginIndicatorAxisMarker", 0, 0, 255},
    {L"AppPartViewGridLine", 128, 128, 128},
    {L"AppPartViewMarquee", 0, 0, 255},
    {L"AppPartViewScrollBar", 0, 0, 0},
    {L"AppPartViewDefaultColor", 0, 0, 0},
    {L"AppPartViewSelectionColor", 0, 0, 255},
    {L"AppMessagePopupBackground", 255, 255, 0},
    {L"AppMessagePopupText", 0, 0, 0},
    {L"AppDataViewBackground", 255, 255, 255},
    {L"AppDataViewGridLine", 170, 170, 170},
    {L"AppDataViewScrollBar", 64, 64, 64},
    {L"AppDataViewNormalText", 0, 0, 0},
    {L"AppDataViewSelectionText", 168, 168, 255},
    {L"AppDataViewColumnHeaderText", 0, 0, 0},
    {L"AppDataViewColumnHeaderBackground", 170, 170, 170},
    {L"AppLiveVideoTool", 255, 0, 0},
    {L"AppLiveVideoDataPoint", 255, 0, 0},
    {L"AppMarkup", 170, 170, 170},
    {L"AppMarkupText", 0, 0, 0},
    {L"AppMarkupTextBox", 170, 170, 170},
    {L"AppMarkupFeatureName", 0, 0, 0},
    {L"AppMarkupCoefficientBoxBackground", 255, 255, 255},
    {L"AppProgramGuidanceArrow", 0, 255, 0},
    {L"AppProgramTargetZoneBorder", 255, 0, 0},
    {L"AppLiveVideoToolFoundEdges", 0, 255, 0},
    {L"AppLiveVideoTeachOverlay", 0, 0, 255},
    {L"AppProgramTargetZoneBorderAchieved", 0, 255, 0},
    {L"ThemeColor", 128, 128, 255},
    {L"Crosshairs", 0, 255, 0},
};

} // namespace

// Each catalogue makes its own entry objects, so changing a colour in one leaves the table and
// other catalogues as they were.
DefaultColorCatalog::DefaultColorCatalog() {
    for (const DefaultColour& colour : kDefaultColours) {
        // The list and the map get the same counted object, not two copies, so a colour set
        // through an entry from atKey is the one both hold.
        SmartCountedPtr<ColorEntry> entry(new FixedColorEntry(colour.red, colour.green, colour.blue));
        m_entries.emplace_back(colour.key, entry);
        m_byKey.emplace(colour.key, entry);
    }
}

// The key's text must match exactly. For "ThemeColor" the entry holds 128, 128, 255; an unknown
// key gives an empty pointer, which the caller must test before use.
SmartCountedPtr<ColorEntry> DefaultColorCatalog::atKey(const ZendalDataGuid& key) const {
    const auto found = m_byKey.find(key.text());
    if (found == m_byKey.end())
        return {};
    return found->second;
}

// Read from the list, because an unordered map has no order to rely on.
std::vector<std::wstring> DefaultColorCatalog::keys() const {
    std::vector<std::wstring> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

// An unknown key changes nothing. After "Crosshairs" is removed from a fresh catalogue, keys
// returns 59 names and atKey gives an empty pointer for it, while a holder of the entry keeps it
// alive through its own counted reference.
void DefaultColorCatalog::removeEntry(const ZendalDataGuid& key) {
    m_byKey.erase(key.text());
    std::erase_if(m_entries, [&](const auto& entry) { return entry.first == key.text(); });
}
