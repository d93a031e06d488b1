/*
 * Walks the data step's coefficients backwards and stops at the first slope result, skipping empty
 * entries. A missing link on the way gives an empty text instead of an error.
 */
#include "LastSlopeCoefficientKey.h"

#include "KvTest.h"
#include "KvTestStep.h"

std::wstring LastSlopeCoefficientKey() {
    if (!gKvTestPtr)
        return {};
    KvTestStep* const dataStep = gKvTestPtr->findDataStep();
    if (!dataStep || !dataStep->dataCoefficients())
        return {};
    const KvTestStep::CoefficientList& coefficients = *dataStep->dataCoefficients();
    for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it)
        if (*it && (*it)->isSlopeResult())
            return (*it)->label();
    return {};
}
