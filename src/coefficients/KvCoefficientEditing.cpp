#include "KvCoefficient.h"

#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "ZendalOSServices.h"

namespace {

// The run's result with that label, found as the scope resolution finds an anchor. Until that search
// is reachable from here no result is found.
KvCoefficientPtr AnchorInRun(const ZendalDataGuid& /*runId*/, const std::wstring& /*label*/) {
    return {};
}

} // namespace

SmartCountedPtr<KvCoefficient> KvCoefficient::slopeId2Coefficient(const ZendalDataGuid& runId) const {
    if (!CoefficientTestContext::current().hasCurrentTest())
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__, "KvTest");
    KvCoefficientPtr slope = AnchorInRun(runId, m_slopeId2);
    if (!slope) {
        ZendalOSServices::installed().writeDebugLog(L"slope id 2 coefficient not found");
        return {};
    }
    if (slope->isUndefined()) {
        ZendalOSServices::installed().writeDebugLog(L"slope id 2 not yet executed");
        return {};
    }
    return slope;
}
