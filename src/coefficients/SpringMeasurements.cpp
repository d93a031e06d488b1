#include "SpringMeasurements.h"

#include "IniSettings.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvScope.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "LoadCellCatalogue.h"
#include "StreamMessage.h"
#include "ZendalOSServices.h"

#include <cmath>
#include <cstdio>

namespace {

std::wstring G12(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.12g", value);
    return text;
}

double Load(const CoefficientSampleList& samples, std::int32_t i) {
    return static_cast<double>(samples[static_cast<std::size_t>(i)]->m_l);
}

double Distance(const CoefficientSampleList& samples, std::int32_t i) {
    return static_cast<double>(samples[static_cast<std::size_t>(i)]->m_d);
}

void Log(const std::wstring& text) {
    ZendalOSServices::installed().writeDebugLog(text);
}

// The load and corrected distance at a resolved scope; false when it cannot be resolved or read.
bool ReadScopePoint(KvCoefficient& result, const KvScopePtr& scope, const CoefficientSampleList& samples,
                    std::int32_t startOrEnd, const ZendalDataGuid& runId, double& index, double& load,
                    double& distance) {
    KvCoefficient::ScopeCurveInfo info;
    if (!result.getScopeInfoLDT(scope, samples, info, startOrEnd, RunShapeParameters{}, runId))
        return false;
    index = info.index;
    const CoefficientTestContext& test = CoefficientTestContext::current();
    return test.sampleValueAt(samples, 2, index, load) && test.sampleValueAt(samples, 1, index, distance);
}

std::int32_t Direction() {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    return test.hasCurrentTest() ? test.loadDirection() : 0;
}

} // namespace

bool FindSpringFreeLength(const CoefficientSampleList& samples, std::int32_t first, std::int32_t last,
                          double& freeLength) {
    const std::int32_t direction = Direction();
    if (direction == 0 || last - first + 1 < 20)
        return false;
    Log(L"spring test free length function\n");
    Log(L"first relevant index: " + std::to_wstring(first) + L", last relevant index: " + std::to_wstring(last) +
        L"\n");
    Log(L"data of first index.  distance: " + G12(Distance(samples, first)) + L" load: " +
        G12(Load(samples, first)) + L"\n");
    Log(L"data of last index.  distance: " + G12(Distance(samples, last)) + L" load: " + G12(Load(samples, last)) +
        L"\n");
    const bool rising = Distance(samples, last) > Distance(samples, first);
    // A tension test starts where the distance is smaller, a compression test where it is larger.
    if (rising == (direction == -1)) {
        CoefficientSampleList reversed(samples.rbegin() + (static_cast<std::int32_t>(samples.size()) - 1 - last),
                                       samples.rbegin() + (static_cast<std::int32_t>(samples.size()) - first));
        return ScanForLoadThreshold(reversed, 0, static_cast<std::int32_t>(reversed.size()) - 1, freeLength);
    }
    return ScanForLoadThreshold(samples, first, last, freeLength);
}

bool ScanForLoadThreshold(const CoefficientSampleList& samples, std::int32_t from, std::int32_t to,
                          double& freeLength) {
    const double capacity = CurrentLoadCellCapacity();
    const double percent = ReadIniDouble(IniFileName, L"FreeLength", L"PercentThreshold", L"0.1");
    const double threshold = percent == 0.1 ? capacity / 1000.0 : percent / 100.0 * capacity;
    if (samples.size() < 51)
        return false;
    for (std::int32_t i = from; i < to - 6; ++i)
        if (std::fabs(Load(samples, i)) >= threshold) {
            Log(L"index of free length: " + std::to_wstring(i) + L", dist: " + G12(Distance(samples, i)) +
                L", load: " + G12(Load(samples, i)) + L"\n");
            freeLength = Distance(samples, i);
            return true;
        }
    return false;
}

void KvFreeLengthDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                      const CoefficientSampleList& samples) {
    setRunId(runId);
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    setScopeIndexes(0.0, n - 1.0, getResultIndex());
    double freeLength = 0.0;
    if (FindSpringFreeLength(samples, 0, n - 1, freeLength))
        valueHolder()->setDouble(freeLength);
}

void KvSpringConstantDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                          const CoefficientSampleList& samples) {
    if (Direction() == 0)
        return;
    double startIndex = 0.0, endIndex = 0.0, load1 = 0.0, distance1 = 0.0, load2 = 0.0, distance2 = 0.0;
    if (!ReadScopePoint(*this, getScope(0), samples, 0, runId, startIndex, load1, distance1))
        return;
    setScopeIndexes(startIndex, getScopeEndIndex(), getResultIndex());
    if (!ReadScopePoint(*this, getScope(1), samples, 1, runId, endIndex, load2, distance2))
        return;
    const std::int32_t n = static_cast<std::int32_t>(samples.size());
    setScopeIndexes(0.0, n - 1.0, getResultIndex());
    double freeLength = 0.0;
    if (!FindSpringFreeLength(samples, 0, n - 1, freeLength) || std::fabs(freeLength - distance2) <= 5e-8)
        return;
    valueHolder()->setDouble(std::fabs(load2) / std::fabs(freeLength - distance2));
}

void KvSpringRateDiscoveredCoefficient::computeResult(const ZendalDataGuid& runId,
                                                      const CoefficientSampleList& samples) {
    if (Direction() == 0)
        return;
    double startIndex = 0.0, endIndex = 0.0, load1 = 0.0, distance1 = 0.0, load2 = 0.0, distance2 = 0.0;
    if (!ReadScopePoint(*this, getStartScope(), samples, 0, runId, startIndex, load1, distance1))
        return;
    setScopeIndexes(startIndex, getScopeEndIndex(), getResultIndex());
    if (!ReadScopePoint(*this, getEndScope(), samples, 1, runId, endIndex, load2, distance2))
        return;
    setScopeIndexes(startIndex, endIndex, getResultIndex());
    if (std::fabs(distance2 - distance1) < 5e-8)
        return;
    valueHolder()->setDouble(std::fabs((load1 - load2) / (distance2 - distance1)));
}
