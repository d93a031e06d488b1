#pragma once

#include "KvParameterCoefficient.h"

// The file name of the export and ask steps; it may name test variables in square brackets.
class KvFileNameCoefficient : public KvParameterCoefficient<KvFileNameCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{
        L"KvFileNameCoefficient", L"CoefFileName", L"CoefFileNameFullName", L"", nullptr, 200};
};
