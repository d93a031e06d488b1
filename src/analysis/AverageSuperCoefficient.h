#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

class TqhReadableXMLFile;

// The names and rules by which the average and the envelope differ.
struct CurveMeanNames {
    const wchar_t* className;
    // The tool kind of the single-run form; any other makes the multi-run form.
    const wchar_t* toolKind;
    const wchar_t* singleAlgorithm;
    const wchar_t* multiAlgorithm;
    const wchar_t* coefficientId;
    const wchar_t* fullNameId;
    const wchar_t* labelPhrase;
    // The last graph kind whose passes show the result when its vertical axis is the input axis.
    std::int32_t lastGraphKind;
    // The result type whatever the constructor or a stored file says; 0 keeps the given one.
    std::int32_t fixedResultType;
    // The read-back form is the single-run one.
    const wchar_t* readBackText;
};

// The rules a mean result shares with the tool coefficients of its tools: multi-run unless its group
// type is the single-run tool kind; an aggregate under either of its own algorithms (exact names).
bool IsMultiRunMean(const KvCoefficient& coefficient, const CurveMeanNames& names);
bool IsAggregateMean(const KvCoefficient& coefficient, const CurveMeanNames& names);

// The mean of a run's input-axis curve between the start and the end scope, or the pooled mean over the
// selected runs (which re-marks the runs: the one that last widened the range ends up selected, the
// others selected among several). GUI thread.
class CurveMeanSuperCoefficient : public KvSuperCoefficient {
public:
    using KvSuperCoefficient::KvSuperCoefficient;

    std::wstring className() const override { return names().className; }
    bool isMultiRunTool() const override { return IsMultiRunMean(*this, names()); }
    bool hasInputAxis() const override { return true; }
    bool offersLoadDistanceOrStressStrainAxes() const override { return true; }
    bool showsInBodyPasses(std::int32_t graphKind) const override;
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return showsInBodyPasses(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    bool showsOnGraphKind(std::int32_t graphKind) const override;
    bool hasAlgorithmSection() const override { return true; }
    std::vector<std::wstring> algorithmNames() const override;
    bool isAggregateResult() const override;
    void applyDefaultLabel() override;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& toolKind) override;
    // Another algorithm name leaves the previous result.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    bool readExtraXml(XMLElement* element) override;
    void readSubclassXmlStream(TqhReadableXMLFile& reader) override;
    void copyFrom(const KvCoefficient& source) override;

protected:
    virtual const CurveMeanNames& names() const = 0;

private:
    void keepFixedResultType();
    void computeAverage(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeAverageMultiRun(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
};

inline constexpr CurveMeanNames kAverageNames{L"AverageSuperCoefficient",
                                              L"TbMinMaxAvg",
                                              L"AverageAlgorithm",
                                              L"AverageMultiRunAlgorithm",
                                              L"SuperCoefAvg",
                                              L"SuperCoefAvgFullName",
                                              L"SuperAvg",
                                              7,
                                              0,
                                              L"TbMinMaxAvg"};
inline constexpr CurveMeanNames kEnvelopeNames{L"EnvelopeSuperCoefficient",
                                               L"TbEnvelope",
                                               L"EnvelopeAlgorithm",
                                               L"EnvelopeMultiRunAlgorithm",
                                               L"SuperCoefEnvelope",
                                               L"SuperCoefEnvelopeFullName",
                                               L"SuperEnvelope",
                                               5,
                                               14,
                                               L"TbEnvelope"};

class AverageSuperCoefficient final
    : public CurveAnalysisClass<AverageSuperCoefficient, CurveMeanSuperCoefficient, kAverageNames> {
public:
    using CurveAnalysisClass::CurveAnalysisClass;
};

// The result of the envelope tool: the mean as a per-cent value (result type 14).
class EnvelopeSuperCoefficient final
    : public CurveAnalysisClass<EnvelopeSuperCoefficient, CurveMeanSuperCoefficient, kEnvelopeNames> {
public:
    using CurveAnalysisClass::CurveAnalysisClass;
};
