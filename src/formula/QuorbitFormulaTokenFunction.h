#pragma once

#include "QuorbitFormulaToken.h"

// The base of every named function: precedence 12 (the level of "*" and "/"), left-associative. A
// function waiting on the operator stack applies to the operand that follows it, or to its
// parenthesised arguments.
class QuorbitFormulaTokenFunction : public QuorbitFormulaToken {
public:
    explicit QuorbitFormulaTokenFunction(const ZendalDataGuid& idPhrase);
    ~QuorbitFormulaTokenFunction() override;

    bool isFunction() const override;
    std::int32_t arity() const override;
    bool isLeftAssociative() const override;
    bool isRightAssociative() const override;
    std::int32_t precedence() const override;
};
