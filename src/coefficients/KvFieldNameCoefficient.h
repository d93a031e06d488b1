#pragma once

#include "KvParameterCoefficient.h"

// The name under which an ask step's answer is known to formulas and the data view.
class KvFieldNameCoefficient : public KvParameterCoefficient<KvFieldNameCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{
        L"KvFieldNameCoefficient", L"CoefFieldName", L"CoefFieldNameFullName", L"U", nullptr, 8};
};
