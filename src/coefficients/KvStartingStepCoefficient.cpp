/*
 * Works out the highest valid starting step from the current test at each call, keeping no copy.
 */
#include "KvStartingStepCoefficient.h"

#include "CoefficientTestContext.h"
#include "SmartCountedPtr.h"

double KvStartingStepCoefficient::upperLimit() const {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    // Checked first, so that a missing test is not mistaken for one without a data step.
    if (!test.hasCurrentTest())
        ThrowNullCountedPointer("operator->() NULL PTR", 56, "KvTest");
    const std::int32_t dataStep = test.dataStepNumber();
    // Data step 5 gives 4.0; data step 2 gives 1.0, below the lower limit of 2.0, so no step is
    // valid.
    return dataStep > 0 ? dataStep - 1.0 : 1.0;
}
