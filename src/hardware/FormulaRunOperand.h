#pragma once

#include "QuorbitFormulaTokenNumber4.h"
#include "TestEngineAccess.h"

#include <cstdint>
#include <string>

// What the operands that read the current test, its runs and the controller's lines share: the test
// that must exist, the debug-log lines, and the state of an input line.
namespace FormulaRunOperand {

// The engine with its current test; without one BaseException "operator->() NULL PTR" naming the test.
TestEngineAccess& CurrentTest();

// `text` + the quoted `name` (+ the rest) as one debug-log line.
void LogQuoted(const std::wstring& text, const std::wstring& name, const std::string& rest = std::string());
// "%.12g" in the "C" locale.
std::string NumberText(double value);

// 1.0 when bit line-3 of the controller's input and output word is set, else 0.0; logs
// "IO formula token "<name>" and "<key>" is <0|1>".
double InputLineState(std::int32_t line, const std::wstring& name, const std::wstring& key);

} // namespace FormulaRunOperand

// The base of the operands made by the formula box and the stored form: a display name and a second
// stored text, both kept as given. Sourced; the value is the stored one.
class FormulaNamedOperand : public QuorbitFormulaTokenNumber4 {
public:
    FormulaNamedOperand(const wchar_t* id, std::wstring name, std::wstring data2);

    bool isSourced() const override { return true; }
    std::wstring text() const override { return m_name; }
    std::wstring data2Text() const override { return m_data2; }

protected:
    const std::wstring& name() const { return m_name; }
    void rename(std::wstring name) { m_name = std::move(name); }

private:
    std::wstring m_name;
    std::wstring m_data2;
};
