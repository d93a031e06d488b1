#pragma once

#include <string>
#include <vector>

// One load-cell model's frame deflection: the model's key in the load-cell catalogue and the distance
// in millimetres.
struct LoadCellDeflectionRow {
    std::wstring name;
    double distance = 0.0;
};

// The process-wide table of model deflections, empty until the load-cell page first needs it; it is
// filled once and lives until exit. GUI thread only.
std::vector<LoadCellDeflectionRow>& LoadCellDeflectionTable();

// Appends the 45 rows, in their fixed order.
void BuildLoadCellDeflectionTable();
