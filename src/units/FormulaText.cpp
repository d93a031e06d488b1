/*
 * Past the two exempt texts, one character decides, so "12abc" counts as a number while "+5" and "
 * 5" count as formulas.
 */
#include "FormulaText.h"

bool IsFormulaText(const std::wstring& text) {
    if (text.empty() || text == L"1000000000000.0")
        return false;
    wchar_t first = text[0];
    if (first == L'-') {
        if (text.size() == 1)
            return true;
        first = text[1];
    }
    const bool numberStart = first == L'.' || first == L',' || (first >= L'0' && first <= L'9');
    return !numberStart;
}
