/*
 * Gives run operands the current test, quoted log lines, number text and input-line states. An
 * input state comes from the manager's I/O word at each call, and logging does not change the
 * result.
 */
#include "FormulaRunOperand.h"

#include "BaseException.h"
#include "HardwareLog.h"
#include "HardwareManager.h"
#include "ZendiTextConversion.h"

#include <array>
#include <cstdio>

namespace FormulaRunOperand {

using Vantrel::Text::ToUtf8;

TestEngineAccess& CurrentTest() {
    TestEngineAccess& engine = TestEngineAccess::current();
    // Checked at each call, so a caller gets the engine only while it has a test.
    if (!engine.hasCurrentTest())
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "KvTest");
    return engine;
}

void LogQuoted(const std::wstring& text, const std::wstring& name, const std::string& rest) {
    HardwareLog::write(ToUtf8(text) + "\"" + ToUtf8(name) + "\"" + rest + "\n");
}

std::string NumberText(double value) {
    std::array<char, 64> buffer{};
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buffer.data(), buffer.size(), "%.12g", value);
    return buffer.data();
}

double InputLineState(std::int32_t line, const std::wstring& name, const std::wstring& key) {
    const std::int32_t word = HardwareManager::instance().ioWord();
    const double state = ((word >> (line - 3)) & 1) != 0 ? 1.0 : 0.0;
    if (HardwareLog::wanted())
        LogQuoted(L"IO formula token ", name,
                  " and \"" + ToUtf8(key) + "\" is " + std::to_string(static_cast<int>(state)));
    return state;
}

} // namespace FormulaRunOperand

FormulaNamedOperand::FormulaNamedOperand(const wchar_t* id, std::wstring name, std::wstring data2)
    : QuorbitFormulaTokenNumber4(ZendalDataGuid(id), 0.0), m_name(std::move(name)), m_data2(std::move(data2)) {}
