/*
 * Looks up, within a run, the coefficient that the second slope id names, and hands it out once it
 * has a result.
 */
#include "KvCoefficient.h"

#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "ScopeResolution.h"
#include "ZendalOSServices.h"

SmartCountedPtr<KvCoefficient> KvCoefficient::slopeId2Coefficient(const ZendalDataGuid& runId) const {
    if (!CoefficientTestContext::current().hasCurrentTest())
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__, "KvTest");
    const KvCoefficientPtr slope = findAnchorCoefficient(runId, m_slopeId2);
    // An empty pointer covers both a missing and an unexecuted slope; the log line tells them
    // apart.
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
