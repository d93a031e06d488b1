#include "CurrentGraphKind.h"

namespace {

constexpr std::int32_t kLoadDistanceGraph = 2;

CurrentGraphKindQuestion gQuestion = nullptr;

} // namespace

void InstallCurrentGraphKind(CurrentGraphKindQuestion question) { gQuestion = question; }

std::int32_t CurrentGraphKind() { return gQuestion ? gQuestion() : kLoadDistanceGraph; }
