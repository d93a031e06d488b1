#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// What every first step of a test shares: the pre-test names, one command group when it runs (1021,
// 1002, 1024 with the step number, 1010 with the streaming rate, 1022) after which it is done, and the
// units it puts into the display settings. A step of the stand kind also checks the load cell before
// anything is sent, leaves a height display for a distance test, takes the home position, selects the
// load cell's capacity and asks for the batch steps to be passed; it spans the batch steps and reports
// its errors as a pre-test's. Each class gives only its Kind, coefficients and editor. GUI thread only.
class PreTestStepBase : public KvTestStep {
public:
    // Which units go into the current display settings: none, load and distance (with their decimals
    // when the step has them), or all six units and decimals.
    enum class Units { None, LoadAndDistance, All };
    struct Kind {
        bool standChecks;
        // The rate as a number goes to RecordSamplingRate and to the controller; else its whole part is
        // sent. Either way a rate below 1 is sent as 1.
        bool recordsRate;
        Units whenRunning;
        Units whenEdited;
        // A step stored without "CoefLoadCell" fails before any command is sent, not after its group.
        bool loadCellBeforeCommands = false;
    };

    std::wstring stepName() const override;
    std::wstring tabName() const override;
    std::int32_t imageId() const override { return 439; }
    void applyEditorValues() override;
    ZendalDataGuid errorPhraseKey() const override;
    bool repeatRange(StepRange& range) const override;
    bool isCompression() const override { return true; }
    std::wstring targetDistanceText() const override;
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }
    bool doRunAction(KvRunStatus& status) override;

protected:
    explicit PreTestStepBase(Kind kind) : m_kind(kind) {}

    // The units coefficients, which the step must hold, and the decimals it holds, into the display.
    void applyDisplayUnits(Units units);

private:
    // False, with the step error set, for a load cell other than the test's or none at all.
    bool loadCellFits();
    // "LastBatchStep" when the step has it and it holds a value.
    bool lastBatchStep(std::int32_t& stepNo) const;

    Kind m_kind;
};

// The display shows heights.
bool DisplayInHeightMode();
