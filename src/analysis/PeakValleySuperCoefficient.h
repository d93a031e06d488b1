#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

class CurveView;

// The names by which the peak and the valley class differ.
struct PeakValleyNames {
    const wchar_t* className;
    const wchar_t* toolKind;
    const wchar_t* coefficientId;
    const wchar_t* countId;
    const wchar_t* averageId;
    const wchar_t* fullNameId;
    const wchar_t* labelPhrase;
    // "MinimumAlgorithm" (the lowest peak) or "MaximumAlgorithm" (the highest valley).
    const wchar_t* extremeAlgorithm;
    bool valleys;
    // The algorithm of the read-back form.
    const wchar_t* readBackText;
};

// The peaks (valleys) of a run's input-axis curve in the scope, reported by algorithm name: the n-th
// from the start or, negative, from the end ("NumberedAlgorithm"), the extreme one, the count
// ("CountAlgorithm") or the average of their values ("AverageAlgorithm"). A valley is searched as a peak
// of the negated curve, so the two classes share every step.
class PeakOrValleySuperCoefficient : public KvSuperCoefficient {
public:
    using KvSuperCoefficient::KvSuperCoefficient;

    std::wstring className() const override { return names().className; }
    bool marksCurvePoint() const override { return !isMultiRunTool(); }
    bool hasInputAxis() const override { return true; }
    bool isPeakValleyOrPointResult() const override { return true; }
    bool offersLoadDistanceOrStressStrainAxes() const override { return true; }
    // Graph kinds 0-5 whose vertical axis is the input axis; never the mass graphs.
    bool showsInBodyPasses(std::int32_t graphKind) const override;
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return showsInBodyPasses(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    bool showsOnGraphKind(std::int32_t graphKind) const override;
    bool hasAlgorithmSection() const override { return true; }
    std::vector<std::wstring> algorithmNames() const override;
    bool isAggregateResult() const override;
    void applyDefaultLabel() override;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) override;
    // An algorithm name outside the four leaves no result, no scopes and no limits.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;

protected:
    virtual const PeakValleyNames& names() const = 0;

private:
    // Clears the result, takes the run and resolves the scope; the input-axis series of at least 3
    // points, or null when there is nothing to search.
    const CurveSeries* prepareSearch(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                     RunShapeParameters& shape, std::int32_t& start, std::int32_t& end,
                                     bool trace);
    void computeNumbered(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeAggregate(const ZendalDataGuid& runId, const CoefficientSampleList& samples, bool extreme,
                          bool count);
    void collectSpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples, bool upToSelected);
    void traceNumberedValley(std::int32_t stage, const CoefficientSampleList& samples, std::int32_t points,
                             double range, double threshold) const;
};

inline constexpr PeakValleyNames kPeakNames{L"PeakSuperCoefficient",  L"TbPeak",
                                            L"SuperCoefPeak",         L"SuperCoefCountPeaks",
                                            L"SuperCoefAveragePeaks", L"SuperCoefPeakFullName",
                                            L"SuperPeak",             L"MinimumAlgorithm",
                                            false,                    L"NumberedAlgorithm"};
inline constexpr PeakValleyNames kValleyNames{L"ValleySuperCoefficient",  L"TbValley",
                                              L"SuperCoefValley",         L"SuperCoefCountValleys",
                                              L"SuperCoefAverageValleys", L"SuperCoefValleyFullName",
                                              L"SuperValley",             L"MaximumAlgorithm",
                                              true,                       L"NumberedAlgorithm"};

class PeakSuperCoefficient final
    : public CurveAnalysisClass<PeakSuperCoefficient, PeakOrValleySuperCoefficient, kPeakNames> {
public:
    using CurveAnalysisClass::CurveAnalysisClass;
};

class ValleySuperCoefficient final
    : public CurveAnalysisClass<ValleySuperCoefficient, PeakOrValleySuperCoefficient, kValleyNames> {
public:
    using CurveAnalysisClass::CurveAnalysisClass;
};

// Puts the curve-analysis classes into the coefficient factory's rows (at start-up).
void InstallCurveAnalysisMakers();
