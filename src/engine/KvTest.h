#pragma once

#include "KvTestStep.h"
#include "SmartCountedPtr.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>
#include <vector>

// A test program: its ordered steps, which the steps list shows as rows. The step list is kept in shape
// here: after every operation the step at index i has step number i + 1; index 0 holds the pre-test
// step and the last two steps (three with a loop step) are the fixed tail that new steps go before.
// GUI thread only.
class KvTest : public ZendalListView {
public:
    // dataStepIndex() without a data step.
    static constexpr std::int32_t kNoDataStep = 1000000;
    // insertStep's list height that stands for the last height of the steps list.
    static constexpr std::int32_t kLastListHeight = 1000;

    KvTest();
    ~KvTest() override;

    // ---- Own virtual operations ----
    virtual void selectStep(std::int32_t index);
    // Scrolls so that the first selected step's editor fits below its row and asks the steps list to
    // open it; answers the new top row (topRow without a selected step).
    virtual std::int32_t expandSelectedStep(std::int32_t topRow, std::int32_t viewHeight, std::int32_t width,
                                            bool keepCoefficient);

    // ---- Steps ----
    std::vector<KvTestStepPtr>& steps() { return m_steps; }
    const std::vector<KvTestStepPtr>& steps() const { return m_steps; }
    // A new step of a stored type; empty for a type no step class has.
    KvTestStepPtr createStep(const std::wstring& typeName) const { return CreateStepByTypeName(typeName); }
    // Inserts a new step where the selection points; its index, or -1 (with the error "OnlyOneStepPerTest"
    // posted) when a once-per-test step is already there.
    std::int32_t insertStep(const KvTestStepPtr& step, std::int32_t listHeight, bool onlyOnce, bool expand,
                            bool atStart);
    std::int32_t insertionIndex(const KvTestStepPtr& step, bool onlyOnce, std::int32_t& indent) const;
    // Removes every marked step that may be removed, with the bodies of removed blocks.
    void removeMarkedSteps();
    bool elseAllowedAt(std::int32_t index) const;
    void precedingBlockHead(std::int32_t index, bool& isComment, bool& adjacent) const;

    // ---- Selection and expansion ----
    void collapseSteps(bool reselect);
    void clearSelectedCoefficients();
    void removeSelectedCoefficient();
    // Deselects every step row and collapses an expanded step.
    virtual void clearRowSelection();
    bool stepExpanded() const { return m_stepExpanded; }
    bool stepEditorOpen() const { return m_stepEditorOpen; }
    void setStepEditorOpen(bool open) { m_stepEditorOpen = open; }

    // ---- Lookups and broadcasts ----
    KvTestStepPtr getSelectedStep() const;
    KvTestStep* findDataStep() const;
    std::int32_t dataStepIndex() const;
    void notifyStepsTestEvent(bool always, bool testFail, bool toleranceFail, bool fourth);
    void computeDataStepOnRun(const ZendalDataGuid& runId, const CoefficientSampleList& samples);

private:
    bool hasStepOfType(const wchar_t* typeName) const;
    // Step numbers from index `from` on.
    void renumber(std::size_t from);
    // Moves the pre-test step's "LastBatchStep" by `by` when it is set and not below `index`.
    void shiftLastBatchStep(std::int32_t index, std::int32_t by);

    std::vector<KvTestStepPtr> m_steps;
    bool m_stepExpanded = false;
    bool m_stepEditorOpen = false;
};

using KvTestPtr = SmartCountedPtr<KvTest>;
