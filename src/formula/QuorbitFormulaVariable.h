#pragma once

#include <string>

// A named value that the caller of setText and solve owns. The flags are only ever set by the formula
// language: referenced when a text was read with a token for it, used when solving read its value.
class QuorbitFormulaVariable {
public:
    QuorbitFormulaVariable(std::wstring name, double value) : m_name(std::move(name)), m_value(value) {}
    virtual ~QuorbitFormulaVariable();

    const std::wstring& name() const { return m_name; }
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    bool referenced() const { return m_referenced; }
    bool used() const { return m_used; }
    void markReferenced() { m_referenced = true; }
    void markUsed() { m_used = true; }

private:
    std::wstring m_name;
    double m_value = 0.0;
    bool m_referenced = false;
    bool m_used = false;
};
