/*
 * Answers through one replaceable function pointer, and tells the seam registry of each install.
 */
#include "StandBoardQuery.h"

#include "ZendalSeamRegistry.h"

namespace {
StandBoardQuery::Answer gAnswer = nullptr;
}

bool StandBoardQuery::isBoardAttached() {
    // The pointer is tested first, so a null answer gives false instead of a call through null.
    return gAnswer && gAnswer();
}

namespace {

const ZendalSeamRegistry::Declaration kStandBoardQuerySeam("StandBoardQuery",
                                                           [] { return gAnswer != nullptr; });

} // namespace

void StandBoardQuery::install(Answer answer, std::source_location where) {
    gAnswer = answer;
    kStandBoardQuerySeam.recordInstall(where);
}
