#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// Names the file of the test's next archive or results export, with the test's variables filled in.
// Nothing is written here. GUI thread only.
class KvExportStep : public KvTestStep {
public:
    KvExportStep();

    static constexpr std::wstring_view kClassName = L"KvExportStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring stepName() const override;
    std::wstring tabName() const override;
    std::int32_t imageId() const override { return 186; }
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 2 : 0; }
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }

    // Never starts: answers false once the name is set, or with the step's error when a filled-in
    // variable would lead the name out of its folder.
    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;
};

// The file name that `substituted` became from the test's own `text`: false when what the variables
// filled in holds a folder separator or "..", or makes the name absolute; the test's own text keeps
// whatever folder forms it has.
bool IsSafeSubstitutedFileName(const std::wstring& text, const std::wstring& substituted);
