#pragma once

#include "AverageVisualTool.h"

#include <cstdint>
#include <string>

// The average tool with the envelope coefficient ("TbEnvelope"): a per-cent result of the stretch,
// no mass-channel variant and no level line. GUI thread only.
class EnvelopeVisualTool final : public CurveMeanVisualTool {
public:
    EnvelopeVisualTool(CurvePosition first, CurvePosition second, bool addToDataStep, std::int32_t graphKind,
                       const std::wstring& toolKind);
};
