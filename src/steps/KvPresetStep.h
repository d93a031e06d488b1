#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// Sets the stand's readings to known values in the middle of a test: the datum (0, 1 or the
// extensometer's zero), then the load, distance and mass presets that are defined. One group of
// commands, the end-of-motion group, and the step is done. GUI thread only.
class KvPresetStep : public KvTestStep {
public:
    KvPresetStep();

    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 442; }
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    // The mass preset only with a mass channel; the datum choice alone for the extensometer without one.
    std::int32_t rowCount(std::int32_t section) const override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row,
                                   std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    static constexpr std::wstring_view kClassName = L"KvPresetStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    bool doRunAction(KvRunStatus& status) override;
    bool collectsData() const override { return true; }
    bool acceptsPendingSamples() const override { return false; }
    // A test stored before the mass preset existed gains it, undefined.
    void addMissingCoefficients() override;
};
