/*
 * Defines a typed-in parameter by its identity record alone, leaving the behaviour to the base
 * template.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The load drop after which a step counts the specimen as broken.
class KvBreakAfterDropCoefficient : public KvParameterCoefficient<KvBreakAfterDropCoefficient> {
public:
    // The default is the not-set mark instead of a number, so a drop nobody has entered stays
    // distinct from a drop of zero.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvBreakAfterDropCoefficient",
                                                   .keyPhrase = L"CoefBreakAfterDrop",
                                                   .fullNamePhrase = L"CoefBreakAfterDropFullName",
                                                   .defaultText = kUnsetValueText,
                                                   .maxLen = 10,
                                                   .controlType = 1,
                                                   .textType = 1};
};
