#pragma once

#include "KvCoefficient.h"

#include <span>
#include <string>

// Makes a new coefficient of a stored class; the full-name key is the row's, or null.
using CoefficientMaker = KvCoefficientPtr (*)(const wchar_t* fullNameKey);

struct CoefficientFactoryRow {
    const wchar_t* className;
    // Passed to the class's constructor; readXml later takes the stored "fullNameId" over it.
    const wchar_t* fullNameKey;
};

// A new, empty coefficient of the class that a "coefficientType" element names (compared exactly: same
// length, same UTF-16 units), for readXml to fill; an empty pointer for a name not in the table, and for
// a row whose class is not installed yet.
KvCoefficientPtr CreateCoefficientByClassName(const std::wstring& className);

// The 169 stored class names in table order.
std::span<const CoefficientFactoryRow> CoefficientFactoryRows();

// Installs the maker of a row whose class lives above this folder (the curve-analysis coefficients, at
// start-up); null empties the row again. False for a name that is not a row.
bool InstallCoefficientMaker(const std::wstring& className, CoefficientMaker maker);
// The maker a row holds now; null for an empty row or a name that is not a row.
CoefficientMaker InstalledCoefficientMaker(const std::wstring& className);
