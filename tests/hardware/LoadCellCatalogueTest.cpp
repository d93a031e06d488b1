/*
 * Checks the load cell table by a few rows in full and by rules that hold for every row, then the
 * lookups and the two notions of capacity built on it. One is the selected capacity, kept for the
 * whole process and changed by LoadCellTableSelect; the other follows the cell named in the load
 * settings and falls back to the selected one when no row has that key. Installing the catalogue
 * is what gives LoadsManager its default cell.
 */
#include "BaseException.h"
#include "LoadCellCatalogue.h"
#include "LoadCellTableTexts.h"
#include "LoadsManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Column = LoadCellCatalogSource::CapacityColumn;

struct TellingRow {
    int index;
    const wchar_t* key;
    int code;
    double capacity;
    const wchar_t* texts[5];
};

// The last two rows differ in index and code but share a key, the one duplicate in the table. The
// texts are padded to five characters, and the fourth is a hundred times the capacity: 50 gives
// "5000 ", 250 gives "25 K ".
const TellingRow kTellingRows[] = {
    {0, L"SampleCellA", 10, 50.0, {L" 50  ", L" 10  ", L"  5  ", L"5000 ", L" 175 "}},
    {20, L"SampleCellB", 35, 250.0, {L" 250 ", L" 50  ", L" 25  ", L"25 K ", L" 900 "}},
    {4, L"SampleCellC", 14, 1000.0, {L"1000 ", L" 200 ", L" 100 ", L"100 K", L"3500 "}},
    {34, L"SampleCellC", 220, 1000.0, {L"1000 ", L" 200 ", L" 100 ", L"100 K", L"3500 "}},
};

} // namespace

TEST(LoadCellCatalogue, TellingRowsAndEveryRowsShape) {
    const LoadCellCatalogue& catalogue = LoadCellCatalogue::instance();
    for (const TellingRow& row : kTellingRows) {
        EXPECT_EQ(LoadCellTableKey(row.index).toWideString(), row.key);
        EXPECT_EQ(catalogue.row(row.index).m_modelCode, row.code);
        EXPECT_EQ(LoadCellTableCapacity(row.index), row.capacity);
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(catalogue.capacityText(row.index, static_cast<Column>(column)), row.texts[column]);
    }
    std::set<int> codes;
    std::set<std::wstring> keys;
    for (int index = 0; index < LoadCellCatalogSource::kRowCount; ++index) {
        const LoadCellCatalogue::Row& row = catalogue.row(index);
        codes.insert(row.m_modelCode);
        keys.insert(row.m_key);
        EXPECT_GE(row.m_capacity, 0.5) << index;
        EXPECT_LE(row.m_capacity, 50000.0) << index;
        const int code = row.m_modelCode;
        // The ranges hold 8 + 7 + 9 + 10 + 14 codes, and 220 makes 49. Together with the count of
        // distinct codes below, this means that each permitted code occurs in the table.
        EXPECT_TRUE((code >= 10 && code <= 17) || (code >= 20 && code <= 26) || (code >= 30 && code <= 38) ||
                    (code >= 40 && code <= 49) || (code >= 50 && code <= 63) || code == 220)
            << index;
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(catalogue.capacityText(index, static_cast<Column>(column)).size(), 5u) << index;
        // The rows a key lookup can reach lead back to the row itself.
        if (index != 34) {
            EXPECT_EQ(LoadCellTableIndexOf(row.m_key), index);
        }
    }
    EXPECT_EQ(codes.size(), 49u);
    // One fewer than the codes, because rows 4 and 34 have the same key.
    EXPECT_EQ(keys.size(), 48u);
    EXPECT_THROW(catalogue.row(49), BaseException);
    EXPECT_THROW(LoadCellTableCapacity(-1), BaseException);
    // Past the end, key() gives an empty text where row() throws.
    EXPECT_EQ(catalogue.key(49), L"");
}

TEST(LoadCellCatalogue, LookupsByCodeAndKeyAndTheSelectedCapacity) {
    EXPECT_EQ(LoadCellTableKeyForModel(220), LoadCellTableKeyForModel(14));
    // Code 220 belongs to row 34, yet its key leads to row 4, so going from code to key to index
    // does not always return to the starting row.
    EXPECT_EQ(LoadCellTableIndexOf(LoadCellTableKeyForModel(220)), 4);
    EXPECT_TRUE(LoadCellTableKeyForModel(99).isEmpty());
    EXPECT_EQ(LoadCellTableIndexOf(L"NoSuchCell"), -1);
    EXPECT_EQ(LoadCellTableIndexOf(L""), -1);

    // 125 is the capacity before a selection has been made in this process, so this check depends
    // on no earlier test selecting a cell.
    EXPECT_EQ(SelectedLoadCellCapacity(), 125.0);
    LoadCellTableSelect(L"NoSuchCell");
    EXPECT_EQ(SelectedLoadCellCapacity(), 125.0);
    LoadCellTableSelect(L"SampleCellC");
    EXPECT_EQ(SelectedLoadCellCapacity(), 1000.0);
    // An unknown key leaves the last valid selection in place rather than going back to 125.
    LoadCellTableSelect(L"NoSuchCell");
    EXPECT_EQ(SelectedLoadCellCapacity(), 1000.0);
}

TEST(LoadCellCatalogue, InstalledItGivesTheLoadSettingsTheirDefaultCellAndTheDisplayItsTexts) {
    // Must come before the LoadsManager is made, which takes its default cell from the installed
    // catalogue.
    LoadCellCatalogue::install();
    LoadsManager loads;
    const ZendalInstanceSeam<LoadsManager>::Scoped useLoads(&loads);
    EXPECT_EQ(loads.currentLoadCell().toWideString(), L"SampleCellB");
    EXPECT_EQ(CurrentLoadCellCapacity(), 250.0);
    EXPECT_EQ(LoadCellTableModel(20), L"SampleCellB");

    loads.at(0)->setFieldText(L"CurLoadCell", L"SampleCellA");
    EXPECT_EQ(CurrentLoadCellCapacity(), 50.0);
    // A key no row has: the selected capacity, whatever it is now.
    loads.at(0)->setFieldText(L"CurLoadCell", L"NoSuchCell");
    EXPECT_EQ(CurrentLoadCellCapacity(), SelectedLoadCellCapacity());
    // Removes the catalogue as source again, so later tests start without it.
    LoadCellCatalogSource::install(nullptr);
}
