#include "EditedCoefficient.h"

#include <utility>

namespace {

EditedCoefficientQuery& Query() {
    static EditedCoefficientQuery query;
    return query;
}

} // namespace

void InstallEditedCoefficient(EditedCoefficientQuery query) {
    Query() = std::move(query);
}

KvCoefficientPtr EditedCoefficient() {
    return Query() ? Query()() : KvCoefficientPtr();
}

bool EditedCoefficientIsLocked() {
    const KvCoefficientPtr coefficient = EditedCoefficient();
    return coefficient && coefficient->isLockedFromEditing() != 0;
}
