/*
 * Constructs the cycle template step by passing true to TemplatePreTestStep.
 */
#include "KvPreTestCycleTemplateStep.h"

KvPreTestCycleTemplateStep::KvPreTestCycleTemplateStep() : TemplatePreTestStep(true) {}
