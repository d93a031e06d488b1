/*
 * Joins the load unit of the current display format with the load-cell catalogue. Both sources are
 * asked anew at each call, so a changed unit or catalogue shows in the next text without any
 * refresh here.
 */
#include "LoadCellTableTexts.h"

#include "DisplayFormatSource.h"
#include "LoadCellCatalogSource.h"

namespace {
const ZendalDataGuid kLoadFlag(L"LoadFlag");
}

std::wstring LoadCellTableCapacityText(int row) {
    using Column = LoadCellCatalogSource::CapacityColumn;
    const std::wstring unit = DisplayFormatSource::current().itemText(kLoadFlag);
    Column column = Column::Newton;
    // The item text must match exactly; a text outside these five gives "?" before the catalogue
    // is asked.
    if (unit == L"LoadN")
        column = Column::Newton;
    else if (unit == L"LoadLBF")
        column = Column::PoundForce;
    else if (unit == L"LoadKGF")
        column = Column::KilogramForce;
    else if (unit == L"LoadGF")
        column = Column::GramForce;
    else if (unit == L"LoadOZF")
        column = Column::OunceForce;
    else
        return L"?";
    return LoadCellCatalogSource::current().capacityText(row, column);
}

std::wstring LoadCellTableModel(int row) {
    return LoadCellCatalogSource::current().modelName(row);
}

int LoadCellTableSize() {
    return LoadCellCatalogSource::kRowCount;
}

int LoadCellTableDefaultIndex() {
    return LoadCellCatalogSource::kDefaultIndex;
}
