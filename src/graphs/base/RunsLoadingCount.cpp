/*
 * Defines the loading counter, which starts at zero.
 */
#include "RunsLoadingCount.h"

std::atomic<int> RunsLoadingCount{0};
