/*
 * Looks up a test's variables by name and fills them into texts with bracketed names. Names,
 * numbers and texts lie in three parallel vectors, so a slot found among the names indexes the
 * other two. A non-empty text marks a variable as textual, and the number counts only when the
 * text is empty. Two small step searches, for ask fields and calculation steps, follow at the end.
 */
#include "KvTest.h"

#include "TrimTrailingZeros.h"
#include "WideTextFormat.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::wstring Upper(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The text without blanks at either end, in place: every result of a run asks for its variable at every
// computation of the run's results.
std::wstring_view TrimmedView(std::wstring_view text) {
    // The result points into the caller's characters and must not outlive them. Text made only of
    // blanks gives an empty view.
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// The place of the trimmed name among the variable names, compared in place.
std::optional<std::size_t> VariableSlotOf(const std::vector<std::wstring>& names, std::wstring_view trimmed) {
    const auto found = std::find(names.begin(), names.end(), trimmed);
    if (found == names.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

constexpr std::wstring_view kLastRunErrorName = L"LastRunError";

} // namespace

// Copies the trimmed part, so the result may outlive `text`.
std::wstring TrimWhitespace(const std::wstring& text) {
    return std::wstring(TrimmedView(text));
}

// Returns false for a variable that holds text, and `value` is then left untouched.
bool KvTest::getVariableValue(const std::wstring& name, double& value) const {
    const std::wstring_view trimmed = TrimmedView(name);
    if (const std::optional<std::size_t> slot = VariableSlotOf(m_variableNames, trimmed)) {
        if (!m_variableTexts[*slot].empty())
            return false;
        value = m_variableValues[*slot];
        return true;
    }
    // A stored variable of this name takes precedence. Otherwise the name reads as 1 while the
    // last run has an error, and is not found at all when there is none.
    if (trimmed != kLastRunErrorName || m_runs.empty() || !m_runs.back()->error())
        return false;
    value = 1.0;
    return true;
}

// The counterpart of getVariableValue: a stored variable answers here only if it holds text.
bool KvTest::getVariableText(const std::wstring& name, std::wstring& text) const {
    const std::wstring_view trimmed = TrimmedView(name);
    if (const std::optional<std::size_t> slot = VariableSlotOf(m_variableNames, trimmed)) {
        const std::wstring& held = m_variableTexts[*slot];
        if (held.empty())
            return false;
        text = held;
        return true;
    }
    if (trimmed != kLastRunErrorName || m_runs.empty() || !m_runs.back()->error())
        return false;
    text = L"1";
    return true;
}

// Works in two passes: known variables first, then whatever brackets remain. It is not const
// because an unknown "$" name is stored on the way.
std::wstring KvTest::substituteVariables(const std::wstring& text) {
    const auto replacementOf = [this](std::size_t slot) {
        // A number goes through a fixed format first: 2.5 becomes 2.500000 before its trailing
        // zeros are trimmed.
        return m_variableTexts[slot].empty() ? TrimTrailingZeros(FormatWideText(L"%f", m_variableValues[slot]))
                                             : m_variableTexts[slot];
    };
    std::wstring result = text;
    for (std::size_t slot = 0; slot < m_variableNames.size(); ++slot) {
        const std::wstring token = L"[" + m_variableNames[slot] + L"]";
        // Both sides are raised to upper case for the search only. That changes characters one for
        // one, so the position also holds in `result`.
        const std::size_t at = Upper(result).find(Upper(token));
        if (at != std::wstring::npos)
            result.replace(at, token.size(), replacementOf(slot));
    }

    // The search goes on behind each inserted text, so an answer that holds its own bracketed name
    // is inserted once rather than without end.
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = result.find(L'[', from);
        // An opening bracket at the very end, or one that is never closed, stays in the text as it
        // is.
        if (open == std::wstring::npos || open + 1 >= result.size())
            break;
        const std::size_t close = result.find(L']', open + 1);
        if (close == std::wstring::npos)
            break;
        const std::wstring name = result.substr(open + 1, close - open - 1);
        std::wstring replacement;
        // Empty brackets vanish from the text.
        if (name.empty()) {
            replacement.clear();
        } else if (IsAskAnswerName(name)) {
            replacement = TrimTrailingZeros(AskAnswerText(name));
        } else if (name.front() == L'$') {
            const auto found = std::find(m_variableNames.begin(), m_variableNames.end(), name);
            if (found == m_variableNames.end()) {
                // Storing the name with 0 lets later mentions and later calls find it.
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
        // In "T = [$A] s" with $A unknown, positions 4 to 7 become "0" and the search resumes at
        // 5.
        from = open + replacement.size();
    }
    return result;
}

bool KvTest::isAskFieldName(const std::wstring& text) const {
    return std::any_of(m_steps.begin(), m_steps.end(), [&text](const KvTestStepPtr& step) {
        return step->className() == L"KvAskStep" && step->coefficientIs(L"CoefFieldName", text);
    });
}

// `n` counts from 0 over the calculation steps alone. A negative or too large `n` gives an empty
// pointer, which callers must check.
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
