#pragma once

#include "KvTestStep.h"
#include "SmartCountedPtr.h"

#include <vector>

// One row per step class: its stored type and how a new default step of it is made.
struct StepMakerRow {
    const wchar_t* typeName;
    StepMaker maker;
};

template <class Step>
KvTestStepPtr MakeDefaultStep() {
    return MakeCounted<Step>();
}

// Every step class this folder builds.
const std::vector<StepMakerRow>& StepMakerTable();
// Registers every row with the engine's step factory; the product calls it once at start-up.
void InstallStepMakers();
