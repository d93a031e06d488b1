#pragma once

#include <string>

// The load-cell catalogue as the display shows it. Row indexes lie in 0 to LoadCellTableSize() - 1.

// The row's capacity text in the load unit of the current notation; "?" for a load unit without a
// capacity column.
std::wstring LoadCellTableCapacityText(int row);
std::wstring LoadCellTableModel(int row);
int LoadCellTableSize();
// The row whose key the load settings take as the default current load cell.
int LoadCellTableDefaultIndex();
