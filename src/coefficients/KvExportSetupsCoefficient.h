#pragma once

#include "KvParameterCoefficient.h"

// The yes-or-no choice that no step makes; it exists only when a stored test names the class.
class KvExportSetupsCoefficient : public KvParameterCoefficient<KvExportSetupsCoefficient> {
public:
    static constexpr KvParameterIdentity kIdentity{L"KvExportSetupsCoefficient",
                                                   L"CoefExportSetups",
                                                   L"CoefExportSetupsFullName",
                                                   L"No",
                                                   L"FF26557B-8383-4E66-B422-656FFDD7EAEB",
                                                   0};
};
