/*
 * Constructs the break template step by passing true to TemplatePreTestStep.
 */
#include "KvPreTestBreakTemplateStep.h"

KvPreTestBreakTemplateStep::KvPreTestBreakTemplateStep() : TemplatePreTestStep(true) {}
