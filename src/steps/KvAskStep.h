#pragma once

#include "OperatorAnswerStep.h"
#include "PromptTextPage.h"

#include <cstdint>
#include <string>

// Stops a running test to ask the operator for a value or a choice through a popup of the main screen
// (OperatorPrompts) and waits for the answer, which goes into the answer field named by "CoefFieldName"
// or, for a table row, into the test's variables. With a material batch it can ask once per batch.
// GUI thread only.
class KvAskStep : public OperatorAnswerStep {
public:
    static constexpr std::int32_t kContentHeight = 275;
    static constexpr std::int32_t kExtraEditorHeight = 175;

    KvAskStep();

    std::int32_t contentHeight(bool /*allExpanded*/) const override { return kContentHeight; }
    std::int32_t extraEditorHeight() const { return kExtraEditorHeight; }
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) override;
    void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) override;
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 441; }
    bool isRemovable() const override { return true; }
    bool allowsManualMotion() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    // "CoefOncePerBatch" is a third row only while the current test has a material batch.
    std::int32_t rowCount(std::int32_t section) const override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    void applyEditorValues() override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    static constexpr std::wstring_view kClassName = L"KvAskStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }

    bool doRunAction(KvRunStatus& status) override;
    // Takes the field's present value without asking.
    bool batchAction() override;
    bool acceptsPendingSamples() const override { return false; }

    bool isPromptShowing() const override;
    // "CoefPrompt" with the bracketed names of the current test filled in.
    std::wstring promptText() const override;
    // The field's last answer, unless [Tests] UseLastAskMessageResponse is 0; a signature is never
    // pre-filled.
    std::wstring defaultAnswer() const override;
    void acceptAnswer(const std::wstring& answer) override;
    void addMissingCoefficients() override;

    // The table file the operator picked (a bare name in the tests folder).
    void setTableFileName(const std::wstring& name);

private:
    std::wstring valueOf(const wchar_t* key) const;
    // Shows the popup of the ask kind; false (with the step's error) for a table name that is no bare
    // file name.
    bool showPopup(const std::wstring& kind, const std::wstring& prompt);
    void acceptTableRow(const std::wstring& key);

    PromptTextPage m_page;
};

// A file name without folder parts: not empty of meaning, no separator, no "..", no drive.
bool IsBareFileName(const std::wstring& name);
