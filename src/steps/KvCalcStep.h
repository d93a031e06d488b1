#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// Solves "CoefFormula" while the test runs and stores the value as the test variable named by
// "CoefVariableName"; an empty formula copies a text variable or an ask step's answer of that name
// instead. A "$" name starts from 0, "MassPreS" also sets the stand's mass scale. GUI thread only.
class KvCalcStep : public KvTestStep {
public:
    KvCalcStep();
    explicit KvCalcStep(const std::wstring& name);

    std::int32_t contentHeight(bool allExpanded) const override;
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) override;
    void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) override;
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 543; }
    bool isRemovable() const override { return true; }
    bool allowsManualMotion() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 1 : 0; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override;
    std::wstring applyValueText(const KvCoefficientPtr& coefficient, const std::wstring& text) override;
    void applyEditorValues() override;
    // The data step drops the results that show this step's variable.
    void beforeRemove() override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    void resetForJump() override { reset(); }
    static constexpr std::wstring_view kClassName = L"KvCalcStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
    std::int32_t extraEditorHeight() const;

    double lastValue() const { return m_lastValue; }

private:
    KvCoefficientPtr variableName() const;
    // Gives the test's steps the variable's new name.
    void renameThroughoutTest(const std::wstring& oldName, const std::wstring& newName);
    // True when the empty formula found a text to copy.
    bool copyText(const std::wstring& name);

    double m_lastValue = 0.0;
};
