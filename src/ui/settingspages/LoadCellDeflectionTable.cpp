/*
 * Copies a constant set of rows into a shared table that starts empty.
 */
#include "LoadCellDeflectionTable.h"

namespace {

const LoadCellDeflectionRow kRows[] = {
#include "LoadCellDeflections.inc"
};

} // namespace

std::vector<LoadCellDeflectionRow>& LoadCellDeflectionTable() {
    static std::vector<LoadCellDeflectionRow> table;
    return table;
}

void BuildLoadCellDeflectionTable() {
    std::vector<LoadCellDeflectionRow>& table = LoadCellDeflectionTable();
    // This appends, so a second call would leave every row in twice.
    table.insert(table.end(), std::begin(kRows), std::end(kRows));
}
