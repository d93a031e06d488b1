#pragma once

#include "KvParameterCoefficient.h"

// A graph choice that only stored tests still hold; no step makes one.
class KvDisplayGraphCoefficient : public KvParameterCoefficient<KvDisplayGraphCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvDisplayGraphCoefficient",
                                                   .keyPhrase = L"CoefDisplayGraph",
                                                   .fullNamePhrase = L"CoefDisplayGraphFullName",
                                                   .defaultText = L"No",
                                                   .listId = kYesNoListId};
};
