#include "KvTest.h"

#include "TrimTrailingZeros.h"
#include "WideTextFormat.h"

#include <algorithm>
#include <cwctype>

namespace {

std::wstring Upper(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

} // namespace

std::wstring TrimWhitespace(const std::wstring& text) {
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), blank).base();
    return {first, last};
}

bool KvTest::getVariableValue(const std::wstring& name, double& value) const {
    const std::wstring trimmed = TrimWhitespace(name);
    const auto found = std::find(m_variableNames.begin(), m_variableNames.end(), trimmed);
    if (found != m_variableNames.end()) {
        const auto slot = static_cast<std::size_t>(found - m_variableNames.begin());
        if (!m_variableTexts[slot].empty())
            return false;
        value = m_variableValues[slot];
        return true;
    }
    if (trimmed == L"LastRunError" && !m_runs.empty() && m_runs.back()->error()) {
        value = 1.0;
        return true;
    }
    return false;
}

bool KvTest::getVariableText(const std::wstring& name, std::wstring& text) const {
    const std::wstring trimmed = TrimWhitespace(name);
    const auto found = std::find(m_variableNames.begin(), m_variableNames.end(), trimmed);
    if (found != m_variableNames.end()) {
        const std::wstring& held = m_variableTexts[static_cast<std::size_t>(found - m_variableNames.begin())];
        if (held.empty())
            return false;
        text = held;
        return true;
    }
    if (trimmed == L"LastRunError" && !m_runs.empty() && m_runs.back()->error()) {
        text = L"1";
        return true;
    }
    return false;
}

std::wstring KvTest::substituteVariables(const std::wstring& text) {
    const auto replacementOf = [this](std::size_t slot) {
        return m_variableTexts[slot].empty() ? TrimTrailingZeros(FormatWideText(L"%f", m_variableValues[slot]))
                                             : m_variableTexts[slot];
    };
    std::wstring result = text;
    for (std::size_t slot = 0; slot < m_variableNames.size(); ++slot) {
        const std::wstring token = L"[" + m_variableNames[slot] + L"]";
        const std::size_t at = Upper(result).find(Upper(token));
        if (at != std::wstring::npos)
            result.replace(at, token.size(), replacementOf(slot));
    }

    // The search goes on behind each inserted text, so an answer that holds its own bracketed name
    // is inserted once rather than without end.
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = result.find(L'[', from);
        if (open == std::wstring::npos || open + 1 >= result.size())
            break;
        const std::size_t close = result.find(L']', open + 1);
        if (close == std::wstring::npos)
            break;
        const std::wstring name = result.substr(open + 1, close - open - 1);
        std::wstring replacement;
        if (name.empty()) {
            replacement.clear();
        } else if (IsAskAnswerName(name)) {
            replacement = TrimTrailingZeros(AskAnswerText(name));
        } else if (name.front() == L'$') {
            const auto found = std::find(m_variableNames.begin(), m_variableNames.end(), name);
            if (found == m_variableNames.end()) {
                setVariableValue(name, 0.0);
                replacement = L"0";
            } else {
                // A second mention of a "$" variable reads the same value as the first.
                replacement = replacementOf(static_cast<std::size_t>(found - m_variableNames.begin()));
            }
        } else {
            replacement = L"???";
        }
        result.replace(open, close - open + 1, replacement);
        from = open + replacement.size();
    }
    return result;
}

bool KvTest::isAskFieldName(const std::wstring& text) const {
    return std::any_of(m_steps.begin(), m_steps.end(), [&text](const KvTestStepPtr& step) {
        return step->className() == L"KvAskStep" && step->coefficientIs(L"CoefFieldName", text);
    });
}

KvTestStepPtr KvTest::calcStepAt(std::int32_t n) const {
    std::int32_t counted = 0;
    for (const KvTestStepPtr& step : m_steps) {
        if (step->className() != L"KvCalcStep")
            continue;
        if (counted == n)
            return step;
        ++counted;
    }
    return {};
}
