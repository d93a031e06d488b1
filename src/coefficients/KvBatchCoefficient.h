#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' check box for batch handling; a run keeps it whatever its data step lists.
class KvBatchCoefficient : public KvParameterCoefficient<KvBatchCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvBatchCoefficient",
                                                   .keyPhrase = L"CoefBatch",
                                                   .fullNamePhrase = L"CoefBatchFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 18,
                                                   .textType = 8,
                                                   .keepsScope = false};

    bool belongsToRunRecord() const override { return true; }
};
