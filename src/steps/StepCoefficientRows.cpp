/*
 * Makes each row's coefficient and adds it to the step, and rejects a phrase given to a class that
 * takes none.
 */
#include "StepCoefficientRows.h"

#include "BaseException.h"

void RefuseFullName(const wchar_t* fullName) {
    if (fullName)
        throw BaseException("coefficient class takes no full-name phrase", __FILE__, __LINE__);
}

// With height set, a row without a height phrase falls back to fullName, which may itself be null.
void AddCoefficientRows(KvTestStep& step, std::span<const StepCoefficientRow> rows, bool height) {
    for (const StepCoefficientRow& row : rows)
        step.addCoefficient(row.make(height && row.heightFullName ? row.heightFullName : row.fullName), 0);
}
