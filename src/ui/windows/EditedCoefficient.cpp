/*
 * Keeps one replaceable query function and forwards requests for the edited coefficient to it,
 * giving an empty pointer while none is installed.
 */
#include "EditedCoefficient.h"

#include "ZendalSeamRegistry.h"

#include <utility>

namespace {

EditedCoefficientQuery& Query() {
    static EditedCoefficientQuery query;
    return query;
}

const ZendalSeamRegistry::Declaration kInstallEditedCoefficientSeam("InstallEditedCoefficient",
                                                                    [] { return Query() != nullptr; });

} // namespace

void InstallEditedCoefficient(EditedCoefficientQuery query, std::source_location where) {
    Query() = std::move(query);
    kInstallEditedCoefficientSeam.recordInstall(where);
}

KvCoefficientPtr EditedCoefficient() {
    return Query() ? Query()() : KvCoefficientPtr();
}

bool EditedCoefficientIsLocked() {
    // Asked once and kept, so the null test and the lock test see the same coefficient.
    const KvCoefficientPtr coefficient = EditedCoefficient();
    return coefficient && coefficient->isLockedFromEditing() != 0;
}
