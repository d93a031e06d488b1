/*
 * Turns a data kind number into the keys of display-format items and reads those items from the
 * current settings. Small membership tests group the kinds into families, so a ratio kind shares
 * its resolution and first unit with the plain kinds of its family, while a separate table
 * supplies the denominator. Resolution and unit are looked up independently: kinds 38 and 39 have
 * a unit but no resolution item, and 41 the reverse, so a new kind has to be considered in both
 * paths. The closing functions forward to the current CoefficientTestContext.
 */
#include "CoefficientDisplayUnits.h"

#include "CoefficientTestContext.h"
#include "DisplayFormatSource.h"
#include "ZendalOSServices.h"

#include <algorithm>
#include <initializer_list>

namespace {

void LogUnrecognizedKind() {
    ZendalOSServices::installed().writeDebugLog(L"unrecognized type in get resolution\n");
}

std::wstring Setting(const wchar_t* key) {
    return DisplayFormatSource::current().itemText(ZendalDataGuid(key));
}

bool IsOneOf(std::int32_t kind, std::initializer_list<std::int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool IsLoadKind(std::int32_t kind) {
    return IsOneOf(kind, {1, 21, 22, 23, 24, 29, 34});
}

bool IsDistanceKind(std::int32_t kind) {
    return IsOneOf(kind, {2, 30, 33});
}

bool IsStressKind(std::int32_t kind) {
    return IsOneOf(kind, {4, 28, 31});
}

bool IsStrainKind(std::int32_t kind) {
    return IsOneOf(kind, {5, 32});
}

// The resolution item of a kind; null for a kind that has none.
const wchar_t* ResolutionKey(std::int32_t kind) {
    if (IsLoadKind(kind))
        return L"FormatLoad";
    if (IsDistanceKind(kind))
        return L"FormatDistance";
    if (kind == 3)
        return L"FormatTime";
    if (IsStressKind(kind))
        return L"FormatStress";
    if (IsStrainKind(kind))
        return L"FormatStrain";
    if (kind == 15)
        return L"FormatWork";
    if (kind == 17)
        return L"FormatArea";
    if (IsOneOf(kind, {35, 36, 37}))
        return L"FormatMass";
    if (kind == 41)
        return L"FormatThickness";
    return nullptr;
}

// The unit item of a kind with a denominator; null for a kind that has none.
const wchar_t* DenominatorKey(std::int32_t kind) {
    if (IsOneOf(kind, {24, 37}))
        return L"DistanceFlag";
    if (kind == 28)
        return L"StrainFlag";
    if (IsOneOf(kind, {29, 30, 31, 32, 36}))
        return L"RateFlag";
    return nullptr;
}

} // namespace

double KindResolution(std::int32_t kind) {
    constexpr double kDefaultResolution = 0.001;
    // Answered before the key lookup, because 13 has no key and would otherwise write the
    // debug-log line.
    if (kind == 13)
        return kDefaultResolution;
    const wchar_t* key = ResolutionKey(kind);
    if (!key) {
        LogUnrecognizedKind();
        return kDefaultResolution;
    }
    return DisplayFormatSource::current().itemNumber(ZendalDataGuid(key));
}

UnitKindTexts ResolutionTextForUnitKind(std::int32_t kind) {
    if (kind == 13)
        return {};
    if (kind == 15)
        return {Setting(L"WorkFlag"), {}};
    // The unit comes from the distance item, although the resolution of this kind has an item of
    // its own, FormatArea.
    if (kind == 17)
        return {Setting(L"DistanceFlag"), {}};
    UnitKindTexts texts;
    if (IsLoadKind(kind))
        texts.unit = Setting(L"LoadFlag");
    else if (IsDistanceKind(kind))
        texts.unit = Setting(L"DistanceFlag");
    else if (kind == 3 || kind == 38)
        texts.unit = L"RateSeconds";
    else if (IsStressKind(kind))
        texts.unit = Setting(L"StressFlag");
    else if (IsStrainKind(kind))
        texts.unit = Setting(L"StrainFlag");
    else if (IsOneOf(kind, {35, 36, 37, 39}))
        texts.unit = Setting(L"MassFlag");
    else
        LogUnrecognizedKind();
    // Each kind with a denominator also belongs to a unit group above, so a kind that was just
    // logged leaves both texts empty. Kind 24 gives LoadFlag over DistanceFlag, and kind 28
    // StressFlag over StrainFlag.
    if (const wchar_t* denominator = DenominatorKey(kind))
        texts.denominator = Setting(denominator);
    return texts;
}

bool CurrentTestHasCrossSection() {
    return CoefficientTestContext::current().sampleStepHasCrossSection();
}

bool CurrentTestHasGaugeLength() {
    return CoefficientTestContext::current().sampleStepHasGaugeLength();
}

// Combines two separate answers of the context; sampleStepHasShapeGeometry is a different question
// and is not asked here.
bool CurrentTestHasSampleGeometry() {
    return CurrentTestHasCrossSection() && CurrentTestHasGaugeLength();
}
