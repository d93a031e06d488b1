/*
 * Constructs the template step, then sets its load-or-distance switch to 1.
 */
#include "KvPreTestDistanceTemplateStep.h"

KvPreTestDistanceTemplateStep::KvPreTestDistanceTemplateStep() : TemplatePreTestStep(true) {
    RequiredCoefficient(*this, L"CoefLoadOrDistance")->valueHolder()->fromWideString(L"1");
}
