/*
 * Converts coefficient results from base units to rounded display values, and builds the list of
 * input axis names a coefficient offers. Both displayValue overloads end in ToDisplayValues, which
 * rewrites a span in place; one passes a given number, the other the held value. The axis names
 * depend on whether the current test has sample geometry.
 */
#include "KvCoefficient.h"

#include "CoefficientDisplayUnits.h"
#include "CoefficientDisplayValues.h"
#include "CoefficientTestContext.h"
#include "MainLog.h"
#include "NumberText.h"
#include "UnitsTable.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>

// baseValue is a by-value copy, so the one-element span can overwrite it without touching the
// caller's number.
double KvCoefficient::displayValue(double baseValue) const {
    ToDisplayValues(m_valueHolder, std::span<double>(&baseValue, 1));
    return baseValue;
}

void ToDisplayValues(const CoefficientFieldPtr& valueField, std::span<double> values) {
    // The settings are read at the first value within range, and the resolution at the first converted.
    std::int32_t kind = 0;
    std::optional<UnitKindTexts> units;
    std::optional<double> resolution;
    bool unknownLogged = false;
    for (double& value : values) {
        // Out-of-range values are pinned to the limit and skip conversion and rounding; a NaN
        // fails both comparisons and goes on.
        if (value > kUnsetValue) {
            value = kUnsetValue;
            continue;
        }
        if (value < -kUnsetValue) {
            value = -kUnsetValue;
            continue;
        }
        if (!units) {
            kind = valueField->textType();
            units = ResolutionTextForUnitKind(kind);
        }
        const std::optional<double> converted = ConvertFromBaseUnit(value, units->unit);
        if (!converted) {
            // No number in a unit the table does not know: a tolerance check on it fails, never passes.
            if (!unknownLogged)
                WriteMainLog(L"Unit not in the units table: \"" + units->unit + L"\"");
            unknownLogged = true;
            value = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        double shown = *converted;
        // A per-second value becomes a per-minute one: 2 is shown as 120.
        if (units->denominator == L"RateMinutes")
            shown *= 60.0;
        // For this kind the denominator is a length, counted in mm: 2 per mm becomes 50.8 per inch
        // or 20 per cm.
        if (kind == 24) {
            if (units->denominator == L"Distin")
                shown *= 25.4;
            else if (units->denominator == L"Distcm")
                shown *= 10.0;
        }
        if (!resolution)
            resolution = KindResolution(kind);
        // Rounding comes last because the resolution applies to the shown unit, not the base unit.
        value = RoundToResolution(shown, *resolution);
    }
}

double KvCoefficient::displayValue() const {
    return displayValue(m_valueHolder->toDouble());
}

std::vector<std::wstring> KvCoefficient::inputAxisNames() const {
    std::vector<std::wstring> names;
    if (!hasInputAxis())
        return names;
    const bool geometry = CurrentTestHasSampleGeometry();
    // Each block appends on its own, so a coefficient that matches several gets their names in
    // this order.
    if (offersLoadPerDistanceAxis())
        names.emplace_back(geometry ? L"SperSInputAxis" : L"LperDInputAxis");
    if (offersStressPerStrainAxes() && geometry)
        names.insert(names.end(), {L"SperSInputAxis", L"LperEInputAxis"});
    if (offersLoadDistanceOrStressStrainAxes()) {
        if (geometry)
            names.insert(names.end(), {L"StressInputAxis", L"StrainInputAxis"});
        else
            names.insert(names.end(), {L"LoadInputAxis", L"DistanceInputAxis"});
    }
    if (offersRateAxes()) {
        if (geometry) {
            names.insert(names.end(), {L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis"});
            if (CoefficientTestContext::current().sampleStepHasShapeGeometry())
                names.emplace_back(L"LperEInputAxis");
        } else {
            names.insert(names.end(), {L"LperDInputAxis", L"LperTInputAxis", L"DperTInputAxis"});
        }
    }
    return names;
}
