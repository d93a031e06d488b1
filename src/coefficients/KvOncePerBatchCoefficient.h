#pragma once

#include "KvParameterCoefficient.h"

// Whether the ask step asks once per batch instead of on every run.
class KvOncePerBatchCoefficient : public KvParameterCoefficient<KvOncePerBatchCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvOncePerBatchCoefficient",
                                                   .keyPhrase = L"CoefOncePerBatch",
                                                   .fullNamePhrase = L"CoefOncePerBatchFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId};
};
