/*
 * Shows a random challenge number and opens the main screen when the typed number equals the
 * response computed from it. build() draws the challenge and keeps it in the page, and the check
 * parses the editor's text and compares it with the result for that same challenge. The parser and
 * the calculation both work in 64 bits, so large input is refused instead of wrapping round.
 */
#include "FormResetPassword.h"

#include "IniSettings.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutLabel.h"
#include "ZendalSecurityManager.h"

#include <climits>
#include <cstdlib>
#include <cwctype>
#include <optional>

namespace {

// The range starts at 1 because a modulus of 0 would make the remainder in expectedResponse
// undefined.
std::int64_t ResetNumber(const wchar_t* key, const wchar_t* defaultText) {
    return ReadIniIntInRange(IniFileName, L"Security", key, defaultText, 1, INT_MAX);
}

// A whole decimal number with an optional sign and blanks around it; nothing else.
std::optional<std::int64_t> WholeNumber(const std::wstring& text) {
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    const std::size_t digits = at;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        // Checked before the multiplication: up to this limit value * 10 + 9 still fits 64 bits,
        // above it the text counts as no number.
        if (value > (INT64_MAX - 9) / 10)
            return std::nullopt;
        value = value * 10 + (text[at] - L'0');
    }
    // Blanks or a sign alone, such as "+", have no digit and are refused rather than read as 0.
    if (at == digits)
        return std::nullopt;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    if (at != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

FormResetPassword::FormResetPassword() = default;

FormResetPassword::~FormResetPassword() = default;

std::int64_t FormResetPassword::expectedResponse(std::int32_t challenge) {
    const std::int64_t multiplier = ResetNumber(L"ResetMultiplier", L"48271");
    const std::int64_t modulus = ResetNumber(L"ResetModulus", L"999983");
    const std::int64_t responseMultiplier = ResetNumber(L"ResetResponseMultiplier", L"3571");
    // The remainder is below the modulus, so with factors up to INT_MAX the last product stays
    // below 2^62.
    return (static_cast<std::int64_t>(challenge) * multiplier % modulus) * responseMultiplier;
}

void FormResetPassword::build() {
    ZendalSecurityManager& security = ZendalSecurityManager::instance();
    security.setCurrentUser(security.findUser(ZendalDataGuid(L"UserDistributor")));
    m_challenge = kChallengeOffset + std::rand() % 32768;
    m_response = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
    m_responseEditor = makePasswordEditor();
    const Window challenge(
        new ZendalLayoutLabel(0, 0, kRowWidth, 32, std::to_wstring(m_challenge), false, false));
    challenge->setTextColour(kWhite);
    buildForm(challenge, m_response, m_responseEditor);
    addChild(cornerButton(L"Exit", kPlaceBottomRight));
    focusFirst();
}

void FormResetPassword::checkResetResponse() {
    const std::optional<std::int64_t> typed = WholeNumber(m_responseEditor->text());
    if (!typed || *typed != expectedResponse(m_challenge))
        return;
    postMainScreen();
}

ZendalLayoutWindow::Window FormResetPassword::createInstance() {
    return Window(new FormResetPassword());
}
