/*
 * Gives do-nothing answers: starting a document or page reports failure, and the scale is one to
 * one.
 */
#include "NimbralOSPrinting.h"

NimbralOSPrinting::~NimbralOSPrinting() = default;

double NimbralOSPrinting::printScale() const {
    return 1.0;
}

bool NimbralOSPrinting::beginDocument() {
    return false;
}

bool NimbralOSPrinting::beginPage() {
    return false;
}

void NimbralOSPrinting::endPage() {}

void NimbralOSPrinting::endDocument() {}
