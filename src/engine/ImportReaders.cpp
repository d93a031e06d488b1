/*
 * Reads import numbers either from a stream or from fields already split, with one shared unit
 * conversion behind both.
 */
#include "ImportReaders.h"

#include "BaseException.h"
#include "UnitsTable.h"
#include "WideTextFormat.h"

#include <sstream>
#include <string>

namespace {

struct ImportUnit {
    const wchar_t* field;
    const wchar_t* unitKey;
};

constexpr ImportUnit kImportUnits[] = {{L"N", L"LoadN"},  {L"kgf", L"LoadKGF"}, {L"lbf", L"LoadLBF"},
                                       {L"mm", L"Distmm"}, {L"cm", L"Distcm"},   {L"in", L"Distin"}};

std::wstring ReadField(std::wistream& fields) {
    std::wstring field;
    std::getline(fields, field);
    // A stream at its end also leaves the field empty, so a missing line and a blank one fail
    // alike.
    if (field.empty())
        throw BaseException("missing", __FILE__, __LINE__);
    return field;
}

// The value read in the unit field's unit, in the base unit of its kind.
float InBaseUnit(float value, const std::wstring& unit) {
    for (const ImportUnit& known : kImportUnits)
        if (unit == known.field)
            if (const std::optional<double> converted = ConvertToBaseUnit(value, known.unitKey))
                return static_cast<float>(*converted);
    return value;
}

} // namespace

float ReadImportValue(std::wistream& fields, bool withUnit) {
    std::wistringstream number(ReadField(fields));
    float value = 0.0f;
    // Text that is no number, such as "x", counts as 0 instead of failing, and the unit field is
    // still consumed after it.
    if (!(number >> value))
        value = 0.0f;
    if (!withUnit)
        return value;
    return InBaseUnit(value, ReadField(fields));
}

bool ReadPlainImportValue(std::wstring_view number, const std::wstring* unit, float& value) {
    // The stream reads a float as strtof does: rounded once, from the decimal.
    float read = 0.0f;
    if (!ReadPlainDecimal(number, false, read))
        return false;
    value = unit ? InBaseUnit(read, *unit) : read;
    return true;
}
