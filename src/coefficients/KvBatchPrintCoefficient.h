/*
 * Defines a yes-or-no parameter, starting at "No", by its identity record alone.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The yes-or-no choice whether a batch is printed.
class KvBatchPrintCoefficient : public KvParameterCoefficient<KvBatchPrintCoefficient> {
public:
    // The values are positional: inserting or reordering members in KvParameterIdentity would
    // shift them, so this list must change together with that struct.
    static constexpr KvParameterIdentity kIdentity{L"KvBatchPrintCoefficient",
                                                   L"CoefBatchPrint",
                                                   L"CoefBatchPrintFullName",
                                                   L"No",
                                                   L"FF26557B-8383-4E66-B422-656FFDD7EAEB",
                                                   0};
};
