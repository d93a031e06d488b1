#pragma once

#include "ProcessCount.h"

// The changes to what a phrase lookup answers: a manager made or gone, a language list stored or handed
// out, a phrase added or its text set, another current language. A text kept from a lookup holds while
// the count stays.
class PhraseCount : public ProcessCount<PhraseCount> {};
