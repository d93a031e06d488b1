#pragma once

#include "KvCoefficient.h"
#include "VisualToolMakers.h"

#include <cstdint>

// The data kinds a graph kind (0-7) shows: 0 distance/time, 1 load/time, 2 load/distance, 3 stress/strain,
// 4 stress/time, 5 strain/time, 6 mass/time, 7 mass/distance. Any other graph kind reads as time (3), and
// its slope as load per distance (24).
std::int32_t GraphHorizontalDataKind(std::int32_t graphKind);
std::int32_t GraphVerticalDataKind(std::int32_t graphKind);
std::int32_t GraphSlopeDataKind(std::int32_t graphKind);
// The kind of the product under the curve that a new work tool integrates on that graph kind.
std::int32_t WorkInputAxisForGraphKind(std::int32_t graphKind);

// The factor a graph's axis values are shown with for the test's load direction (+1 tension, -1
// compression): 1 unless compressing; then -1 where the axis carries distance, load, stress or strain
// and 1 for time and mass. A graph kind outside 0-7 gives 0 while compressing.
double GraphHorizontalSign(std::int32_t graphKind, std::int32_t loadDirection);
double GraphVerticalSign(std::int32_t graphKind, std::int32_t loadDirection);

// The quantity kinds written with a direction mark: load and its three other display kinds.
bool GraphIsLoadKind(std::int32_t quantityKind);

// Puts the graphs' reaction to a changed coefficient definition behind the engine's
// CoefficientDefinitionChanged: the revision goes up by one and every run of the current test must compute
// its results again; without a current test it throws BaseException "operator->() NULL PTR".
void InstallCoefficientDefinitionReaction();
// The selected run must rebuild its plots and every run its results; throws as above without a test.
void FlagAllRunsChanged();
// The selected run must rebuild its plots; nothing without a test or a selected run.
void FlagSelectedRunChanged();
