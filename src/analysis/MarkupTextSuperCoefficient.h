#pragma once

#include "KvSuperCoefficient.h"

#include <cstdint>
#include <string>

// A note the operator writes on the graph of a test, kept as the coefficient's note and shown by the
// markup-text tool; the value carries a copy of it, refreshed by every computation whatever the run, so
// it is never the unset value. It measures nothing and reads no samples. GUI thread.
class MarkupTextSuperCoefficient final : public KvSuperCoefficient {
public:
    // The most UTF-16 units of the note the value holds.
    static constexpr std::int32_t kMaxLength = 200;

    // As read back from a test: input axis and result type 0.
    MarkupTextSuperCoefficient();
    MarkupTextSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType);

    KvCoefficient* clone() const override { return new MarkupTextSuperCoefficient; }
    std::wstring className() const override { return L"MarkupTextSuperCoefficient"; }
    bool hasInputAxis() const override { return true; }
    // Not on the mass graphs.
    bool showsInBodyPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInMarkerPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool showsInBoxPasses(std::int32_t graphKind) const override { return IsCurveGraphKind(graphKind); }
    bool hasFormat() const override { return false; }

    using KvSuperCoefficient::setup;
    void setup(std::int32_t inputAxisType, std::int32_t resultType);

    // A new value field holding the note, cut to whole characters within the maximum length; no scopes
    // and no limits. Neither argument is read.
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;

private:
    CoefficientFieldPtr makeNoteField() const;
};
