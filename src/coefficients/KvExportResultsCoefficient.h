#pragma once

#include "KvParameterCoefficient.h"

// The results export after each run: "ExportOverwrite", "ExportAutoNumber" and "ExportAppend" start one.
class KvExportResultsCoefficient : public KvParameterCoefficient<KvExportResultsCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{L"KvExportResultsCoefficient", L"CoefExportResults",
                                                   L"CoefExportResultsFullName",  L"No",
                                                   L"ListIdExportResults",        0};
};
