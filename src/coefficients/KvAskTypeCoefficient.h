/*
 * Defines a parameter coefficient by its identity record alone, with the base template supplying
 * the behaviour.
 */
#pragma once

#include "KvParameterCoefficient.h"

// The kind of answer the ask step asks for.
class KvAskTypeCoefficient : public KvParameterCoefficient<KvAskTypeCoefficient> {
public:
    // The default is a phrase-like key, not display text, and must stay spelled exactly so.
    static constexpr KvParameterIdentity kIdentity{.className = L"KvAskTypeCoefficient",
                                                   .keyPhrase = L"CoefAskType",
                                                   .fullNamePhrase = L"CoefAskTypeFullName",
                                                   .defaultText = L"AskIsAlphanumeric",
                                                   .listId = L"ListAskType"};
};
