#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>
#include <vector>

// One point of a run's curve, reported as the result type's quantity there: where the start scope's bound
// is reached, optionally at its n-th crossing ("LimitAlgorithm"); the offset yield, where the curve
// last crosses the elastic line moved right by the percent offset ("OffsetYieldAlgorithm"); where a
// slope result's line meets the bound line ("SlopeIntersection") or another slope result's line
// ("LineIntersection"); a limit point that is also a corner of the run's envelope, whose flags tell
// whether the curve stayed inside it ("EnvelopeAlgorithm"). GUI thread.
class PointSuperCoefficient final : public KvSuperCoefficient {
public:
    // As read back from a test: the limit, input axis and result type 0 until the stored fields come.
    PointSuperCoefficient();
    PointSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm);

    KvCoefficient* clone() const override { return new PointSuperCoefficient; }
    bool marksCurvePoint() const override { return !isMultiRunTool(); }
    // The intersections: their point, signed as the graph kind shows the run.
    bool resultPointOnGraph(const ZendalDataGuid& runId, std::int32_t graphKind, CoefficientPoint& point) const override;
    bool hasInputAxis() const override { return true; }
    bool isPeakValleyOrPointResult() const override { return true; }
    bool offersLoadDistanceOrStressStrainAxes() const override;
    bool offersStressPerStrainAxes() const override;
    bool showsInBodyPasses(std::int32_t graphKind) const override;
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return showsInBodyPasses(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override { return showsInBodyPasses(graphKind); }
    // The intersections show where the selected run's slope result is of the graph kind's rate.
    bool showsOnGraphKind(std::int32_t graphKind) const override;
    std::wstring className() const override { return L"PointSuperCoefficient"; }
    bool hasAlgorithmSection() const override { return true; }
    // The offset yield only on the stress/strain graph of a test with a complete shape.
    std::vector<std::wstring> algorithmNames() const override;
    void applyDefaultLabel() override;
    std::wstring indexConstraintLabel() const override { return L"SectionFormatPointNumber"; }
    // A scope anchored on an intersection takes its point.
    bool usesResultPosition() const override;
    void setup(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& algorithm) override;
    // Another algorithm name leaves an unset value without scopes or limits.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    // The offset that puts the offset line through (x, y); 0.2 without an elastic slope.
    double offsetPercentForPoint(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                 const CoefficientValuePair& point) override;
    // The two points of the offset line the tool draws; both (0, 0) without an elastic slope.
    void computeOffsetLinePoints(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                 CoefficientValuePair& first, CoefficientValuePair& second);

    // The offset line's points as the offset yield last stored them.
    CoefficientValuePair firstValuePair() const override { return m_lineStart; }
    CoefficientValuePair secondValuePair() const override { return m_lineEnd; }

private:
    // The elastic line: the linked slope result's, else the linear region's; false without one.
    bool elasticLine(const ZendalDataGuid& runId, const CurveSeries& series, double& slope, SeriesPoint& mean,
                     std::int32_t& windowEnd);
    // The start scope's place and, past it, its n-th crossing, in `resultIndex`; false without one.
    bool findLimitPoint(const CoefficientSampleList& samples, const RunShapeParameters& shape,
                        const ZendalDataGuid& runId, std::int32_t direction);
    // The result type's quantity at `resultIndex` into the value; false when a channel cannot be read.
    bool reportAtResultIndex(const CoefficientSampleList& samples, const RunShapeParameters& shape, bool withMass);
    // The slope result of the id with a usable value; empty otherwise.
    KvCoefficientPtr usableSlope(const KvCoefficientPtr& slope) const;

    void computeLimit(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeOffsetYield(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeSlopeIntersection(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeLineIntersection(const ZendalDataGuid& runId, const CoefficientSampleList& samples);
    void computeEnvelope(const ZendalDataGuid& runId, const CoefficientSampleList& samples);

    CoefficientValuePair m_lineStart;
    CoefficientValuePair m_lineEnd;
};

// The offset line y = slope * (x - x0) against the series from `first`: the point after the last one
// from the first point left of the line up to count - 7 that lies left of or above it, so that every
// later point up to there lies on or below and right of it. -1 when no point is left of the line (with
// `leftFound` false), or when that point would be count - 7 or later.
std::int32_t FindOffsetYieldCrossing(const CurveSeries& series, std::int32_t first, double slope, double x0,
                                     bool& leftFound);

// One corner of a run's envelope: the distance and the upper and lower load there.
struct EnvelopeCorner {
    double x = 0.0;
    double upper = 0.0;
    double lower = 0.0;
};
// A sample (x its distance, y its load) against segment j of the corners (sorted by x: ascending for a
// pull test, descending for a push test): `aboveOk` drops to 0 once the load passes the upper line
// (below it for push), `belowOk` once it passes the lower line.
void CheckEnvelopeSample(const std::vector<EnvelopeCorner>& corners, std::size_t segment, bool push, double x,
                         double y, std::int32_t& aboveOk, std::int32_t& belowOk);
// The segment whose x range holds x (its start included, its end left out except for the last corner,
// which counts to the last segment); false outside the corners or with fewer than two.
bool FindEnvelopeSegment(const std::vector<EnvelopeCorner>& corners, bool push, double x, std::size_t& segment);
// Every sample's distance ("d") and load ("l") against the corners.
void CheckEnvelope(const std::vector<EnvelopeCorner>& corners, bool push, const CoefficientSampleList& samples,
                   std::int32_t& aboveOk, std::int32_t& belowOk);
