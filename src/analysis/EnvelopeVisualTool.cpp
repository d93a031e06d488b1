/*
 * Sets up the shared mean tool for envelopes through a constant record of its names and
 * coefficient factory; the constructor only forwards its arguments with that record.
 */
#include "EnvelopeVisualTool.h"

#include "AverageSuperCoefficient.h"

namespace {

// A plain function, so that its address can stand in the constant record below.
KvCoefficientPtr MakeEnvelope(std::int32_t inputAxisType, std::int32_t resultType, const std::wstring& toolKind) {
    return KvCoefficientPtr(new EnvelopeSuperCoefficient(inputAxisType, resultType, toolKind));
}

const MeanToolNames kEnvelopeTool{L"CoefEnvelopeVisualToolFullName", L"EnvelopeAlgorithm", MakeEnvelope, false,
                                  false};

} // namespace

EnvelopeVisualTool::EnvelopeVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep,
                                       std::int32_t graphKind, const std::wstring& toolKind)
    : CurveMeanVisualTool(kEnvelopeTool, std::move(first), std::move(second), addToDataStep, graphKind, toolKind) {}
