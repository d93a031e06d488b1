/*
 * Describes the choice of export content as a phrase from a list, starting with the results.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The what the export step writes: "ExportSomethingResults" or "ExportSomethingArchive".
class KvExportSomethingCoefficient : public KvParameterCoefficient<KvExportSomethingCoefficient> {
public:
    // These values are positional: swapping two neighbouring texts would still compile but fill
    // the wrong members.
    static constexpr KvParameterIdentity kIdentity{L"KvExportSomethingCoefficient", L"CoefExportSomething",
                                                   L"CoefExportSomethingFullName",  L"ExportSomethingResults",
                                                   L"ListIdExportSomething",        0};
};
