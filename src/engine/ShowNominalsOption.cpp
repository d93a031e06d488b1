/*
 * Caches one INI flag in an optional, so that a stored false still counts as read.
 */
#include "ShowNominalsOption.h"

#include "IniSettings.h"

#include <optional>

namespace {
std::optional<bool> gShowNominals;
}

bool ShowNominalsOption() {
    if (!gShowNominals)
        gShowNominals = ReadIniInt(IniFileName, L"Tests", L"ShowNominals", L"0") == 1;
    return *gShowNominals;
}

void ForgetShowNominalsOption() {
    gShowNominals.reset();
}
