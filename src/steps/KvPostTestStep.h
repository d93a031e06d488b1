#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <string>

// The fixed last step of every test: it lowers the streaming rate, hands the runs limit to the test, then
// one phase per notification exports the run's raw data and results as asked and returns home or stops
// the motion. It also prints after a run. GUI thread only.
class KvPostTestStep : public KvTestStep {
public:
    KvPostTestStep();

    static constexpr std::wstring_view kClassName = L"KvPostTestStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring stepName() const override;
    std::wstring tabName() const override;
    std::int32_t imageId() const override { return 437; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    bool readExtraXml(XMLElement* element) override;
    void addMissingCoefficients() override;
    void reset() override;
    bool isCompression() const override { return true; }
    std::wstring targetDistanceText() const override;
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }

    bool doRunAction(KvRunStatus& status) override;
    void handleNotify(std::int32_t status, std::int32_t io) override;

    void clear() { m_finishPhase = 0; }
    void resetPhase() override { clear(); }
    void exportRawDataIfSet() override;
    void exportResultsIfSet() override;
    void printAfterRun() override;
    std::int32_t finishPhase() const { return m_finishPhase; }

private:
    std::int32_t m_finishPhase = 0;
};
