#pragma once

#include "KvParameterCoefficient.h"

// Whether a motion, hold or template step collects samples ("Yes"; the steps also take "CollectNoGraph").
// It keeps its step scope but counts none, so walks over scopes by count skip it; no data-view column.
class KvCollectDataCoefficient : public KvParameterCoefficient<KvCollectDataCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvCollectDataCoefficient",
                                                   .keyPhrase = L"CoefCollectData",
                                                   .fullNamePhrase = L"CoefCollectDataFullName",
                                                   .defaultText = L"Yes",
                                                   .listId = kYesNoListId};

    bool canBeDataViewColumn() const override { return false; }
    std::int32_t scopeCount() const override { return 0; }
};
