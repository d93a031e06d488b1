#pragma once

#include "KvParameterCoefficient.h"

// The printout after each run: "PrintGraph", "PrintData" or "PrintBoth".
class KvPrintResultsCoefficient : public KvParameterCoefficient<KvPrintResultsCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{L"KvPrintResultsCoefficient", L"CoefPrintResults",
                                                   L"CoefPrintResultsFullName",  L"No",
                                                   L"ListIdPrintResults",        0};
};
