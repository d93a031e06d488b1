/*
 * Constructs the load template step by passing false to TemplatePreTestStep.
 */
#include "KvPreTestLoadTemplateStep.h"

KvPreTestLoadTemplateStep::KvPreTestLoadTemplateStep() : TemplatePreTestStep(false) {}
