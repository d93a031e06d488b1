/*
 * Serves a fixed table of load cells and keeps one selected capacity beside it, shared by the
 * whole process. Catalogue queries go through the single catalogue object, which install puts
 * behind LoadCellCatalogSource, while the free functions scan the table by key or model code and
 * take capacities through row(). LoadCellTableSelect stores the capacity of a row it finds, and
 * CurrentLoadCellCapacity falls back on that value when the load settings name no row.
 */
#include "LoadCellCatalogue.h"

#include "BaseException.h"
#include "LoadsManager.h"

namespace {

// Chip codes run in groups 10-17, 20-26, 30-38, 40-49 and 50-63, plus 220 for the second code of the
// cell of row 4. Row 20 is the load settings' default cell.
const std::array<LoadCellCatalogue::Row, LoadCellCatalogSource::kRowCount> kRows{{
    {L"SampleCellA", 10, 50.0, {L"50", L"10", L"5", L"5000", L"175"}},
    {L"Cell100N", 11, 100.0, {L"100", L"22", L"10", L"10 K", L"360"}},
    {L"Cell250N", 12, 250.0, {L"250", L"56", L"26", L"26 K", L"900"}},
    {L"Cell500N", 13, 500.0, {L"500", L"110", L"51", L"51 K", L"1800"}},
    {L"SampleCellC", 14, 1000.0, {L"1000", L"200", L"100", L"100 K", L"3500"}},
    {L"Cell2500N", 15, 2500.0, {L"2500", L"560", L"250", L"260 K", L"9000"}},
    {L"Cell5000N", 16, 5000.0, {L"5000", L"1100", L"510", L"510 K", L"18 K"}},
    {L"Cell10000N", 17, 10000.0, {L"10000", L"2200", L"1000", L"1000K", L"36 K"}},
    {L"MiniCell0p5N", 20, 0.5, {L"0.5", L"0.11", L"0.051", L"51", L"1.8"}},
    {L"MiniCell1N", 21, 1.0, {L"1", L"0.22", L"0.1", L"100", L"3.6"}},
    {L"MiniCell2N", 22, 2.0, {L"2", L"0.45", L"0.2", L"200", L"7.2"}},
    {L"MiniCell5N", 23, 5.0, {L"5", L"1.1", L"0.51", L"510", L"18"}},
    {L"MiniCell10N", 24, 10.0, {L"10", L"2.2", L"1", L"1000", L"36"}},
    {L"MiniCell20N", 25, 20.0, {L"20", L"4.5", L"2", L"2000", L"72"}},
    {L"MiniCell25N", 26, 25.0, {L"25", L"5.6", L"2.5", L"2600", L"90"}},
    {L"BeamCell10N", 30, 10.0, {L"10", L"2.2", L"1", L"1000", L"36"}},
    {L"BeamCell20N", 31, 20.0, {L"20", L"4.5", L"2", L"2000", L"72"}},
    {L"BeamCell50N", 32, 50.0, {L"50", L"11", L"5.1", L"5100", L"180"}},
    {L"BeamCell100N", 33, 100.0, {L"100", L"22", L"10", L"10 K", L"360"}},
    {L"BeamCell200N", 34, 200.0, {L"200", L"45", L"20", L"20 K", L"720"}},
    {L"SampleCellB", 35, 250.0, {L"250", L"50", L"25", L"25 K", L"900"}},
    {L"BeamCell500N", 36, 500.0, {L"500", L"110", L"51", L"51 K", L"1800"}},
    {L"BeamCell1000N", 37, 1000.0, {L"1000", L"220", L"100", L"100 K", L"3600"}},
    {L"BeamCell2500N", 38, 2500.0, {L"2500", L"560", L"250", L"260 K", L"9000"}},
    {L"CanCell50N", 40, 50.0, {L"50", L"11", L"5.1", L"5100", L"180"}},
    {L"CanCell100N", 41, 100.0, {L"100", L"22", L"10", L"10 K", L"360"}},
    {L"CanCell200N", 42, 200.0, {L"200", L"45", L"20", L"20 K", L"720"}},
    {L"CanCell500N", 43, 500.0, {L"500", L"110", L"51", L"51 K", L"1800"}},
    {L"CanCell1000N", 44, 1000.0, {L"1000", L"220", L"100", L"100 K", L"3600"}},
    {L"CanCell2000N", 45, 2000.0, {L"2000", L"450", L"200", L"200 K", L"7200"}},
    {L"CanCell5000N", 46, 5000.0, {L"5000", L"1100", L"510", L"510 K", L"18 K"}},
    {L"CanCell10000N", 47, 10000.0, {L"10000", L"2200", L"1000", L"1000K", L"36 K"}},
    {L"CanCell20000N", 48, 20000.0, {L"20000", L"4500", L"2000", L"2000K", L"72 K"}},
    {L"CanCell30000N", 49, 30000.0, {L"30000", L"6700", L"3100", L"3100K", L"110 K"}},
    {L"SampleCellC", 220, 1000.0, {L"1000", L"200", L"100", L"100 K", L"3500"}},
    {L"PanCell2N", 50, 2.0, {L"2", L"0.45", L"0.2", L"200", L"7.2"}},
    {L"PanCell5N", 51, 5.0, {L"5", L"1.1", L"0.51", L"510", L"18"}},
    {L"PanCell10N", 52, 10.0, {L"10", L"2.2", L"1", L"1000", L"36"}},
    {L"PanCell20N", 53, 20.0, {L"20", L"4.5", L"2", L"2000", L"72"}},
    {L"PanCell50N", 54, 50.0, {L"50", L"11", L"5.1", L"5100", L"180"}},
    {L"PanCell100N", 55, 100.0, {L"100", L"22", L"10", L"10 K", L"360"}},
    {L"PanCell250N", 56, 250.0, {L"250", L"56", L"26", L"26 K", L"900"}},
    {L"PanCell500N", 57, 500.0, {L"500", L"110", L"51", L"51 K", L"1800"}},
    {L"PanCell1000N", 58, 1000.0, {L"1000", L"220", L"100", L"100 K", L"3600"}},
    {L"PanCell2500N", 59, 2500.0, {L"2500", L"560", L"250", L"260 K", L"9000"}},
    {L"PanCell5000N", 60, 5000.0, {L"5000", L"1100", L"510", L"510 K", L"18 K"}},
    {L"PanCell10000N", 61, 10000.0, {L"10000", L"2200", L"1000", L"1000K", L"36 K"}},
    {L"PanCell25000N", 62, 25000.0, {L"25000", L"5600", L"2600", L"2600K", L"90 K"}},
    {L"PanCell50000N", 63, 50000.0, {L"50000", L"11 K", L"5100", L"5100K", L"180 K"}},
}};

// No row is rated at 125 N, so reading this value back means that nothing has been selected since
// the start or the last reset.
constexpr double kStartCapacity = 125.0;
double gSelectedCapacity = kStartCapacity;

} // namespace

const LoadCellCatalogue& LoadCellCatalogue::instance() {
    // Built on the first call and never deleted, so references and pointers to it stay valid until
    // the process ends, even while other static objects are being destroyed.
    static const LoadCellCatalogue* const catalogue = new LoadCellCatalogue();
    return *catalogue;
}

void LoadCellCatalogue::install() {
    LoadCellCatalogSource::install(&instance());
}

// The test on the signed index comes before the cast, since -1 would turn into a huge unsigned
// number. A -1 from LoadCellTableIndexOf that is passed on unchecked therefore ends in the
// exception.
const LoadCellCatalogue::Row& LoadCellCatalogue::row(int index) const {
    if (index < 0 || index >= kRowCount)
        throw BaseException("load-cell catalogue row outside 0-48", "LoadCellCatalogue", __LINE__);
    return kRows[static_cast<std::size_t>(index)];
}

// The range is tested here first because row() would throw where this method has to answer with an
// empty text.
std::wstring LoadCellCatalogue::key(int index) const {
    return index < 0 || index >= kRowCount ? std::wstring() : row(index).m_key;
}

// The table holds one text for both purposes, so a name that differs from its key would need a new
// field in Row.
std::wstring LoadCellCatalogue::modelName(int index) const {
    return key(index);
}

// The column's numeric value is the index into the row's five texts, so the enumerators must keep
// the order of the table: N, lbf, kgf, gf, ozf. A text of five characters, such as "100 K", is
// returned as it is.
std::wstring LoadCellCatalogue::capacityText(int index, CapacityColumn column) const {
    if (index < 0 || index >= kRowCount)
        return {};
    const std::wstring text = row(index).m_capacityTexts[static_cast<std::size_t>(column)];
    constexpr std::size_t kWidth = 5;
    if (text.size() >= kWidth)
        return text;
    // An odd number of spare blanks puts the extra one on the right: "50" leaves three, so one
    // goes before it and two after.
    const std::size_t left = (kWidth - text.size()) / 2;
    return std::wstring(left, L' ') + text + std::wstring(kWidth - text.size() - left, L' ');
}

// SampleCellC stands in rows 4 and 34, and the scan answers 4 for it; row 34 is reached by index
// or by its model code.
int LoadCellTableIndexOf(const ZendalDataGuid& key) {
    for (int index = 0; index < LoadCellCatalogSource::kRowCount; ++index)
        if (key.text() == kRows[static_cast<std::size_t>(index)].m_key)
            return index;
    return -1;
}

ZendalDataGuid LoadCellTableKey(int index) {
    return ZendalDataGuid(LoadCellCatalogue::instance().row(index).m_key);
}

double LoadCellTableCapacity(int index) {
    return LoadCellCatalogue::instance().row(index).m_capacity;
}

// Model codes are unique in the table, but the key loses which code was asked for: 220 gives
// SampleCellC, and looking that key up leads to row 4. Both rows carry the same capacity and
// texts.
ZendalDataGuid LoadCellTableKeyForModel(int modelCode) {
    for (const LoadCellCatalogue::Row& row : kRows)
        if (row.m_modelCode == modelCode)
            return ZendalDataGuid(row.m_key);
    return {};
}

// The index is tested because LoadCellTableCapacity throws on the -1 of an unknown key.
void LoadCellTableSelect(const ZendalDataGuid& key) {
    const int index = LoadCellTableIndexOf(key);
    if (index >= 0)
        gSelectedCapacity = LoadCellTableCapacity(index);
}

double SelectedLoadCellCapacity() {
    return gSelectedCapacity;
}

void ForgetSelectedLoadCellCapacity() {
    gSelectedCapacity = kStartCapacity;
}

// The setting is looked up again on each call, and the selected capacity is left as it was. After
// MiniCell5N has been selected, a setting that names no row gives 5.0.
double CurrentLoadCellCapacity() {
    const int index = LoadCellTableIndexOf(LoadsManager::instance().currentLoadCell());
    return index < 0 ? gSelectedCapacity : LoadCellTableCapacity(index);
}
