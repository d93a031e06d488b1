#include "KvCoefficient.h"

#include "CoefficientDisplayUnits.h"
#include "CoefficientTestContext.h"
#include "MainLog.h"
#include "NumberText.h"
#include "UnitsTable.h"

#include <cmath>
#include <limits>
#include <optional>

double KvCoefficient::displayValue(double baseValue) const {
    if (baseValue > kUnsetValue)
        return kUnsetValue;
    if (baseValue < -kUnsetValue)
        return -kUnsetValue;
    const std::int32_t kind = m_valueHolder->textType();
    const UnitKindTexts units = ResolutionTextForUnitKind(kind);
    const std::optional<double> converted = ConvertFromBaseUnit(baseValue, units.unit);
    if (!converted) {
        // No number in a unit the table does not know: a tolerance check on it fails, never passes.
        WriteMainLog(L"Unit not in the units table: \"" + units.unit + L"\"");
        return std::numeric_limits<double>::quiet_NaN();
    }
    double shown = *converted;
    if (units.denominator == L"RateMinutes")
        shown *= 60.0;
    if (kind == 24) {
        if (units.denominator == L"Distin")
            shown *= 25.4;
        else if (units.denominator == L"Distcm")
            shown *= 10.0;
    }
    return RoundToResolution(shown, KindResolution(kind));
}

double KvCoefficient::displayValue() const {
    return displayValue(m_valueHolder->toDouble());
}

std::vector<std::wstring> KvCoefficient::inputAxisNames() const {
    std::vector<std::wstring> names;
    if (!hasInputAxis())
        return names;
    const bool geometry = CurrentTestHasSampleGeometry();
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
