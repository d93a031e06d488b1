/*
 * Checks, normalises and signs the texts typed into value editors and turns them into numbers. A
 * normaliser refuses a text by returning false; those that take it by non-const reference may also
 * rewrite it. Reading a number does not refuse: a text without one gives 0. The display helpers
 * read the current settings at each call, and the only state, the automatic sign's done flag,
 * belongs to the caller.
 */
#include "TypedEditorRules.h"

#include "DisplayFormatSource.h"
#include "NumberPrinting.h"
#include "ZendalDisplayFormatManager.h"

#include <algorithm>

namespace TypedEditorRules {

namespace {

const ZendalDataGuid kCurrentHeightMode(L"CurrentHeightMode");

std::size_t CountOf(const std::wstring& text, wchar_t character) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), character));
}

// A single minus sign that is not in front is moved there.
void MoveFirstMinusToFront(std::wstring& text) {
    const std::size_t minus = text.find(L'-');
    if (minus == std::wstring::npos || minus == 0)
        return;
    text.erase(minus, 1);
    text.insert(text.begin(), L'-');
}

bool NormalizeWithPoints(std::wstring& text, std::size_t mostPoints) {
    if (CountOf(text, L'.') > mostPoints)
        return false;
    // "-12-" becomes "12", so a minus typed after a negative number makes it positive.
    if (CountOf(text, L'-') >= 2) {
        // Typing a second minus takes the sign away.
        for (int removed = 0; removed < 2; ++removed)
            text.erase(text.find(L'-'), 1);
        return true;
    }
    MoveFirstMinusToFront(text);
    return true;
}

} // namespace

// An empty text passes, so a caller that needs content must test for it.
bool AllIn(const std::wstring& text, std::wstring_view set) {
    return std::all_of(text.begin(), text.end(),
                       [set](wchar_t character) { return set.find(character) != std::wstring_view::npos; });
}

bool NormalizeNumber(std::wstring& text) {
    return NormalizeWithPoints(text, 1);
}

bool NormalizePercent(std::wstring& text) {
    if (CountOf(text, L'.') > 1)
        return false;
    // No pair is cancelled here, so "1-2-3" becomes "-12-3".
    MoveFirstMinusToFront(text);
    return true;
}

bool NormalizeAngle(std::wstring& text, bool degreesMinutesSeconds) {
    return NormalizeWithPoints(text, degreesMinutesSeconds ? 2 : 1);
}

bool NormalizeTime(const std::wstring& text) {
    // Only counts are checked, not the order; two colons are as many as ParseTimeText splits on.
    return CountOf(text, L'.') <= 2 && CountOf(text, L',') <= 2 && CountOf(text, L':') <= 2;
}

bool NormalizeWhole(const std::wstring& text) {
    return CountOf(text, L'.') == 0;
}

std::wstring AutoSignText(char16_t character, bool signAllowed, int signMode, AutoSignVariant variant,
                          bool& autoSignDone) {
    const std::wstring alone(1, static_cast<wchar_t>(character));
    const bool handled =
        signMode == 1 || signMode == 2 || (variant.handlesModes4And5 && (signMode == 4 || signMode == 5));
    if (!signAllowed || !handled || character == u'-' || character == u'+' || autoSignDone)
        return alone;
    // Set before the percent test, so a lone '%' also uses up the automatic sign. A typed '+' or
    // '-' has returned earlier and leaves it open.
    autoSignDone = true;
    if (variant.percentStaysAlone && character == u'%')
        return alone;
    if (signMode == 2 || signMode == 5)
        return L"-" + alone;
    return alone;
}

std::wstring StoredNumberText(double value) {
    std::wstring text;
    Vantrel::Units::AppendFixed(text, value, 14, 12);
    return text;
}

double ReadNumber(const std::wstring& text) {
    return Vantrel::Units::ReadNumberText(text);
}

bool IsUnsetOrEmpty(const std::wstring& storedText) {
    return storedText.empty() || storedText == kUnsetText;
}

std::wstring DisplayItem(const ZendalDataGuid& key) {
    return DisplayFormatSource::current().itemText(key);
}

bool IsDisplayHeightMode() {
    const std::wstring mode = DisplayItem(kCurrentHeightMode);
    return mode == L"HeightModeButton" || mode == L"HeightModeButtonActive";
}

bool IsAngleDms() {
    return ZendalDisplayFormatManager::instance().isAngleDms();
}

double ToGrams(double value, const std::wstring& unitKey, const wchar_t* pounds, const wchar_t* kilograms,
               const wchar_t* grams, const wchar_t* ounces) {
    // GramsFactor multiplies by these same factors for display, so change both together or a typed
    // mass comes back altered. One pound gives 1 / 0.00220462, about 453.59 g.
    if (unitKey == pounds)
        return value / 0.00220462;
    if (unitKey == kilograms)
        return value * 1000.0;
    if (unitKey == grams)
        return value;
    if (unitKey == ounces)
        return value / 0.035274;
    return value;
}

} // namespace TypedEditorRules

double ParseTimeText(const std::wstring& text) {
    static constexpr std::wstring_view kStart = L"0123456789.,:";
    // Everything before the first digit, point, comma or colon is skipped. ":30" starts at the
    // colon with an empty first part and gives 30 seconds.
    std::size_t at = text.find_first_of(kStart.data(), 0, kStart.size());
    if (at == std::wstring::npos)
        return 0.0;
    const auto isDigit = [&text](std::size_t index) {
        return index < text.size() && text[index] >= L'0' && text[index] <= L'9';
    };
    const auto readWhole = [&]() {
        double whole = 0.0;
        while (isDigit(at))
            whole = whole * 10.0 + (text[at++] - L'0');
        return whole;
    };
    double parts[3] = {readWhole(), 0.0, 0.0};
    int count = 1;
    while (count < 3 && at < text.size() && text[at] == L':') {
        ++at;
        parts[count++] = readWhole();
    }
    // The number of parts decides what the first one means: "90" is seconds, "1:30" is 60 + 30 =
    // 90. Parts may exceed 59, so "0:90" gives 90 too.
    double seconds = parts[0];
    if (count == 2)
        seconds = parts[0] * 60.0 + parts[1];
    else if (count == 3)
        seconds = parts[0] * 3600.0 + parts[1] * 60.0 + parts[2];
    // The fraction counts as seconds whatever came before: "1:02:03.5" gives 3600 + 120 + 3 + 0.5
    // = 3723.5.
    if (at < text.size() && (text[at] == L'.' || text[at] == L',')) {
        ++at;
        double scale = 0.1;
        while (isDigit(at)) {
            seconds += (text[at++] - L'0') * scale;
            scale /= 10.0;
        }
    }
    return seconds;
}
