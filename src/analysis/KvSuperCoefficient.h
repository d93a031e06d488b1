#pragma once

#include "KvCoefficient.h"
#include "RunCurve.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class KvRun;
class TqhReadableXMLFile;

// Who a curve analysis is: its identity as its set-up gives it, by algorithm.
struct CurveAnalysisIdentity {
    const wchar_t* coefficientId;
    const wchar_t* fullNameId;
    const wchar_t* valueKey;
    // "LowLimit" and "HighLimit" after the tolerances are cleared.
    bool limits;
    // The default label is applied before the units (the input axis applies it again at the end).
    bool label;
};

// A result computed from one run's curve between two scopes. Adds to the coefficient the kind its result
// is expressed in (`resultType`, a data kind), the pass flags of the limit-line analyses, and what every
// analysis shares: clearing the result, the result-type quantity at the result index, the spans of the
// peaks or valleys found and the set-up of a peak or valley analysis from a picked point. Each class
// chooses its algorithm by the exact algorithm name. GUI thread.
class KvSuperCoefficient : public KvCoefficient {
public:
    KvSuperCoefficient();
    explicit KvSuperCoefficient(std::int32_t resultType);

    KvCoefficient* clone() const override { return new KvSuperCoefficient; }
    std::wstring className() const override { return L"KvSuperCoefficient"; }
    bool isCurveAnalysisResult() const override { return true; }
    // Reads "resultType" and "overallResult"; a missing one reads as 0.
    bool readExtraXml(XMLElement* element) override;
    bool writeExtraXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;
    // The other's common fields and, from another curve analysis, its result type (not the pass flags).
    void copyFrom(const KvCoefficient& source) override;
    bool isLoadResult() const override { return m_resultType == 1; }
    // The label is built again whenever the input axis changes.
    void refreshResultLabels() override { applyDefaultLabel(); }

    // The phrase of the result type's quantity; empty for kinds without one.
    virtual std::wstring resultTypeLabel() const;
    virtual void applyDefaultLabel() {}
    // Sensitivity and peak number for the peak (valley) picked at `sampleIndex` on the graph kind's
    // curve; false, nothing changed, when the curve cannot be built, has fewer than 3 points, the index
    // is past it, or the pick lies below (above) the curve.
    virtual bool autoSetupPeak(const ZendalDataGuid& runId, double x, double y, std::int32_t sampleIndex,
                               std::int32_t graphKind, const CoefficientSampleList& samples);
    virtual bool autoSetupValley(const ZendalDataGuid& runId, double x, double y, std::int32_t sampleIndex,
                                 std::int32_t graphKind, const CoefficientSampleList& samples);
    // Identity, algorithm, scopes, value field, tolerances, units and input axis of the class.
    virtual void setup(std::int32_t, std::int32_t, const std::wstring&) {}
    // Its own fields from the stream reader: "resultType" while that tag follows, then "overallResult";
    // the first other tag is left for the caller. Reader failures pass through.
    virtual void readSubclassXmlStream(TqhReadableXMLFile& reader);

    using KvCoefficient::applyToolId;
    void applyToolId(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& text) {
        setup(inputAxisType, resultType, text);
    }
    void setResultType(std::int32_t type) { m_resultType = type; }
    std::int32_t resultType() const { return m_resultType; }
    std::int32_t overallResult() const { return m_overallResult; }
    void setOverallResult(std::int32_t result) { m_overallResult = result; }
    std::int32_t limitResult1() const { return m_limitResult1; }
    // Where the result lies on the graph kind's axes for the run; false where the class marks no point.
    virtual bool resultPointOnGraph(const ZendalDataGuid&, std::int32_t, CoefficientPoint&) const {
        return false;
    }
    std::int32_t limitResult2() const { return m_limitResult2; }
    void setLimitResults(std::int32_t first, std::int32_t second) {
        m_limitResult1 = first;
        m_limitResult2 = second;
    }

    // No result: the value "1000000000000.0", no spans and no run. A missing value field throws.
    void clearResult();
    // The result type's quantity at the result index; 1e12 when there is none.
    double valueAtResultIndex(const CoefficientSampleList& samples, const RunShapeParameters& shape);
    // The spans of the peaks (valleys) in the scope, sorted, into the span lists. With `upToSelected` the
    // current result's span comes first, then the peaks before the selected one counted from its end.
    void collectPeakSpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                          std::vector<std::pair<double, double>>& spans, bool upToSelected);
    void collectValleySpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                            std::vector<std::pair<double, double>>& spans, bool upToSelected);

protected:
    // The current test's load direction: +1 pull, -1 push, 0 without a test.
    static std::int32_t testLoadDirection();
    // The shape parameters of the current test's run of that id; empty without one.
    static RunShapeParameters shapeOfRun(const ZendalDataGuid& runId);
    // The default label in words, each phrase one word or more, joined by blanks (a phrase cannot start
    // with one): the algorithm, then the result type ("Peak Load"); a result read on another curve (with
    // `withInputAxis`) is the quantity "at" the algorithm ("Distance at Peak"), unless that passes the
    // label's length ("Break Distance").
    std::wstring composeDefaultLabel(const wchar_t* algorithmPhrase, bool withInputAxis) const;
    // Takes the label, made unique among the current test's data step results.
    void setDefaultLabel(const std::wstring& label);
    // A new unset value or limit field of the result type.
    CoefficientFieldPtr makeResultField(const std::wstring& key) const;
    // The set-up the curve analyses share, in its order: tool kind, algorithm, result type, the first id
    // and full name, the two fixed-offset scopes, then the identity of the algorithm (value field,
    // limits, label), the units of the result type and the input axis.
    void applyIdentity(const std::wstring& toolKind, const std::wstring& algorithm, std::int32_t resultType,
                       const wchar_t* firstId, const wchar_t* firstFullNameId,
                       const CurveAnalysisIdentity& identity, std::int32_t inputAxisType);
    // Clears the result, takes the run and resolves the scope to S..E; the run's signed input-axis series
    // (kept for the run's other coefficients), or null when the scope or the series fails.
    const CurveSeries* startCurveSearch(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                        RunShapeParameters& shape, std::int32_t& start, std::int32_t& end);
    // Its two halves: the scope (false when it does not resolve), and the series.
    bool startScopedSearch(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                           RunShapeParameters& shape, std::int32_t& start, std::int32_t& end);
    const CurveSeries* inputAxisSeries(const CoefficientSampleList& samples,
                                       const RunShapeParameters& shape) const;
    // The runs of the current test that carry either selection mark, in list order; none without a test.
    static std::vector<KvRun*> selectedRuns();

private:
    void collectSpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                      std::vector<std::pair<double, double>>& spans, bool upToSelected, bool valleys);
    bool autoSetup(const ZendalDataGuid& runId, double y, std::int32_t sampleIndex, std::int32_t graphKind,
                   const CoefficientSampleList& samples, bool valleys);

    std::int32_t m_overallResult = 0;
    std::int32_t m_limitResult1 = 0;
    std::int32_t m_limitResult2 = 0;
    std::int32_t m_resultType = 0;
};

// The constructors and clone of a class whose set-up takes (input axis, result type, text) and whose
// names come from a table: `Names.readBackText` is the text of the read-back form, which starts with
// input axis and result type 0 until the stored fields come.
template <class Self, class Base, const auto& Names> class CurveAnalysisClass : public Base {
public:
    CurveAnalysisClass() { this->applyToolId(0, 0, Names.readBackText); }
    CurveAnalysisClass(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& text)
        : Base(resultType) {
        this->applyToolId(inputAxisType, this->resultType(), text);
    }
    KvCoefficient* clone() const override { return new Self; }

protected:
    const std::remove_cvref_t<decltype(Names)>& names() const override { return Names; }
};

// The input-axis names of the definition editor: exact names to kinds (any other text 0), kinds to names
// ("?" for a kind without one; 33 and 34 come out as the distance and load names).
std::int32_t InputAxisKindFromName(const std::wstring& name);
// The graph kinds of the run's own curve (0 to 5), not the mass graphs.
inline bool IsCurveGraphKind(std::int32_t graphKind) {
    return graphKind >= 0 && graphKind <= 5;
}
// The quantity a result type reports from the load, distance and time at a place (4 the load as stress,
// 5 the distance as strain); false for the types that report none.
bool QuantityOfResultType(std::int32_t resultType, double load, double distance, double time,
                          const RunShapeParameters& shape, double& value);
std::wstring InputAxisNameFromKind(std::int32_t kind);

// "Peak Load": the algorithm's word and the quantity's, with a blank between; the algorithm's word alone
// where the two would pass the label's length.
std::wstring DefaultLabelInWords(const std::wstring& algorithm, const std::wstring& quantity);
