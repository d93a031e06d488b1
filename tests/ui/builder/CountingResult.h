#pragma once

#include "KvCoefficient.h"

#include <string>
#include <vector>

// A result that counts the runs it is computed on.
class CountingResult : public KvCoefficient {
public:
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList&) override {
        computedOn.push_back(runId.text());
    }
    std::vector<std::wstring> computedOn;
};
