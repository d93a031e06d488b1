#pragma once

#include "StepCoefficientRows.h"
#include "TableEditorStep.h"

#include <array>
#include <span>
#include <string>

// The motion of a built-in template test as parameters only: a two-section editor (the stop conditions
// in the second, under "StopTestIf"), no controller command, and a run action that stays busy until the
// test is stopped. The directional kinds (break, cycle, distance, load) answer isCompression from
// "CoefTensionOrCompression" and log the notify line while started. Each class gives its Kind, its
// coefficients and its layout. GUI thread only.
class GenericTemplateStep : public TableEditorStep<KvTestStep> {
public:
    struct Kind {
        const wchar_t* className;
        // The keys that keyCoefficient 0 and 1 answer; null for none.
        std::array<const wchar_t*, 2> keyCoefficients;
        bool directional;
    };

    std::wstring className() const final { return m_kind.className; }
    std::wstring_view fixedClassName() const final { return m_kind.className; }
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 438; }
    bool isRemovable() const override { return true; }
    bool hasSectionHeader(std::int32_t section) const override { return section == 1; }
    NimbralOSColor sectionStyle(std::int32_t section) const override { return SharedSectionStyle(section); }
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    bool isCompression() const override;
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;

protected:
    GenericTemplateStep(const Kind& kind, std::span<const StepCoefficientRow> coefficients,
                        bool height = false);

    // The two sections: the rows of section 0, the stop conditions of section 1.
    static EditorLayout Sections(std::vector<EditorRow> settings, std::vector<EditorRow> stopIf);

private:
    // Fixed for the step's life: its class name is.
    const Kind m_kind;
};
