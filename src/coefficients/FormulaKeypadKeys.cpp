/*
 * Keeps the formula keypad's buttons in a constant table with static storage and hands it out as a
 * span, so nothing is allocated and the view stays valid for the whole run.
 */
#include "FormulaKeypadKeys.h"

#include <array>
#include <string_view>

namespace {

// Several rows share code 152, so only the key text tells those buttons apart. New keys go before
// the last row, which ends the walk.
constexpr std::array<FormulaKeypadKey, 30> kKeys{{
    {L"Keyboard7", 483},
    {L"Keyboard8", 484},
    {L"Keyboard9", 489},
    {L"KbAdd", 494},
    {L"KbSubtract", 493},
    {L"KeyboardBackspace", 495},
    {L"Keyboard4", 482},
    {L"Keyboard5", 485},
    {L"Keyboard6", 488},
    {L"KbMultiply", 490},
    {L"KbDivide", 491},
    {L"KeyExp", 152},
    {L"Keyboard1", 481},
    {L"Keyboard2", 486},
    {L"Keyboard3", 487},
    {L"KeyLP", 152},
    {L"KeyRP", 152},
    {L"KeyAbs", 152},
    {L"KeyMinusSign", 492},
    {L"Keyboard0", 480},
    {L"KeyboardPeriod", 479},
    {L"KeySqrt", 152},
    {L"KeyLog", 152},
    {L"KeyLn", 152},
    {L"KeySin", 152},
    {L"KeyCos", 152},
    {L"KeyTan", 152},
    {L"KeyCoef", 152},
    {L"KeyboardEnterField", 477},
    {L"", 0},
}};

} // namespace

std::span<const FormulaKeypadKey> FormulaKeypadKeys() {
    return kKeys;
}

std::int32_t FormulaKeypadKeyWidth(const FormulaKeypadKey& key) {
    // Compares the characters, not the pointers.
    return std::wstring_view(key.key) == L"KeyboardEnterField" ? 96 : 48;
}
