#include "StandBoardQuery.h"

namespace {
StandBoardQuery::Answer gAnswer = nullptr;
}

bool StandBoardQuery::isBoardAttached() {
    return gAnswer && gAnswer();
}

void StandBoardQuery::install(Answer answer) {
    gAnswer = answer;
}
