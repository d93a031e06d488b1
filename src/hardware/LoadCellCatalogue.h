#pragma once

#include "LoadCellCatalogSource.h"
#include "ZendalDataGuid.h"

#include <array>

// The built-in catalogue of the load cells the stand takes: 49 fixed rows, each a model key (equal to
// its name), the model code its identification chip reports, the rated capacity in newtons and that
// capacity as five-character texts in N, lbf, kgf, gf and ozf. Two rows may share a key (one cell sold
// under two chip codes); lookups scan from row 0 and the first match wins. Read-only once built.
class LoadCellCatalogue : public LoadCellCatalogSource {
public:
    struct Row {
        const wchar_t* m_key;
        int m_modelCode;
        double m_capacity;
        // Unpadded; capacityText centres them in five characters.
        std::array<const wchar_t*, 5> m_capacityTexts;
    };

    static const LoadCellCatalogue& instance();
    // Puts the catalogue behind LoadCellCatalogSource; the product does it before reading any settings.
    static void install();

    // An index outside 0-48 throws BaseException.
    const Row& row(int index) const;

    // Outside 0-48 these answer empty texts, as the empty source does.
    std::wstring key(int row) const override;
    std::wstring modelName(int row) const override;
    std::wstring capacityText(int row, CapacityColumn column) const override;
};

// Index of the first row with the key, or -1.
int LoadCellTableIndexOf(const ZendalDataGuid& key);
// Key and capacity of row 0-48; another index throws BaseException.
ZendalDataGuid LoadCellTableKey(int index);
double LoadCellTableCapacity(int index);
// Key of the first row with the chip's model code; empty when no row has it.
ZendalDataGuid LoadCellTableKeyForModel(int modelCode);
// A key that names a row makes its capacity the selected capacity; another key changes nothing.
void LoadCellTableSelect(const ZendalDataGuid& key);
// The selected capacity: 125.0 N until a row is selected.
double SelectedLoadCellCapacity();
// Back to 125.0 N, as at start. For tests.
void ForgetSelectedLoadCellCapacity();
// The capacity of the row that CurLoadCell of the load settings names; when no row has that key, the
// selected capacity (the stand limits then keep what they had, not the default cell's rating).
double CurrentLoadCellCapacity();
