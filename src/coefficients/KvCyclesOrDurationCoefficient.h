/*
 * Describes the pre-test option as a short numeric text that keeps no scope.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The pre-test templates' option of cycling by count or by time.
class KvCyclesOrDurationCoefficient : public KvParameterCoefficient<KvCyclesOrDurationCoefficient> {
public:
    // Unlike KvCycleMethodCoefficient, this option names no choice list: its state is held as a
    // text starting at 0, and controlType 17 sets it apart from the typed counts, which use 1.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvCyclesOrDurationCoefficient",
                                                   .keyPhrase = L"CoefCyclesOrDuration",
                                                   .fullNamePhrase = L"CoefCyclesOrDurationFullName",
                                                   .defaultText = L"0",
                                                   .maxLen = 5,
                                                   .controlType = 17,
                                                   .textType = 8,
                                                   .keepsScope = false};
};
