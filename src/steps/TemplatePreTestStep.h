#pragma once

#include "PreTestStepBase.h"
#include "StepCoefficientRows.h"
#include "TableEditorStep.h"

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

// The first step of a built-in template test: the settings of the whole template test, a sectioned
// editor with toggles between two coefficients, and the template kind of the pre-test run action (no
// load-cell check, no home, no batch request). The break, cycle, distance and load templates share
// coefficient list A and layout A here; the spring template brings list S and layout S. GUI thread only.
class TemplatePreTestStep : public TableEditorStep<PreTestStepBase> {
public:
    bool hasSectionHeader(std::int32_t /*section*/) const override { return true; }

protected:
    // List A and layout A; unitsWhenRunning: the run action puts the load and distance units into the
    // display.
    explicit TemplatePreTestStep(bool unitsWhenRunning);
    // Another list, whose run action puts the units into the display; its layout is the class's own.
    TemplatePreTestStep(std::span<const StepCoefficientRow> coefficients, bool height);

    // Layout A and its toggle events.
    EditorLayout layout() const override;
    std::vector<EditorToggle> toggles() const override;
    // Sections 0 to count - 1 collapsed but those open.
    void expandOnly(std::int32_t count, std::initializer_list<std::int32_t> open);

private:
    TemplatePreTestStep(Units whenRunning, std::span<const StepCoefficientRow> coefficients, bool height);
};
