#pragma once

#include "KvParameterCoefficient.h"

// The number of the next run. A run keeps it whatever its data step lists, and it is no data-view column.
class KvRunNoCoefficient : public KvParameterCoefficient<KvRunNoCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvRunNoCoefficient",
                                                   .keyPhrase = L"CoefRunNo",
                                                   .fullNamePhrase = L"CoefRunNoFullName",
                                                   .defaultText = L"1",
                                                   .maxLen = 6,
                                                   .controlType = 1,
                                                   .textType = 8,
                                                   .keepsScope = false};

    bool canBeDataViewColumn() const override { return false; }
    bool belongsToRunRecord() const override { return true; }
    // Older German tests stored a wrong label; it is mended as they are read.
    bool readExtraXml(XMLElement* element) override;
};
