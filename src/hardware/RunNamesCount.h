#pragma once

#include "ProcessCount.h"

// The changes to what a name finds among the runs of the current test: a test, run or coefficient made,
// dropped or renamed, another run current or shown, another test put in place or none. An operand that
// keeps what its name found holds it while the count stays.
class RunNamesCount : public ProcessCount<RunNamesCount> {};
