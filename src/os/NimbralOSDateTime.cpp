/*
 * Holds no time: setToNow changes nothing and the display text stays empty.
 */
#include "NimbralOSDateTime.h"

void NimbralOSDateTime::setToNow() {}

std::wstring NimbralOSDateTime::toDisplayText() const {
    return {};
}
