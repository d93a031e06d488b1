#pragma once

#include "KvParameterCoefficient.h"

// Whether the test runs in height mode: "Yes" or "No", taken from the display-format settings when it
// is made and shown read-only in the step editor; the test reads its height mode from it.
class KvHeightModeCoefficient : public KvParameterCoefficient<KvHeightModeCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{.className = L"KvHeightModeCoefficient",
                                                   .keyPhrase = L"CoefHeightMode",
                                                   .fullNamePhrase = L"CoefHeightModeFullName",
                                                   .defaultText = L"No",
                                                   .maxLen = 0,
                                                   .controlType = 7,
                                                   .keepsScope = false};

    // A display-format catalogue without its current notation throws BaseException "operator->() NULL PTR".
    KvHeightModeCoefficient();
};
