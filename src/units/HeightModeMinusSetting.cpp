/*
 * Keeps one optional answer per editor class in a function-local table: a class's first check
 * fills its slot from the INI file, and forget() empties them all.
 */
#include "HeightModeMinusSetting.h"

#include "IniSettings.h"

#include <array>
#include <cstddef>
#include <optional>

namespace {

std::array<std::optional<bool>, static_cast<std::size_t>(HeightModeMinusSetting::EditorClass::Count)>&
ReadValues() {
    static std::array<std::optional<bool>,
                      static_cast<std::size_t>(HeightModeMinusSetting::EditorClass::Count)>
        values;
    return values;
}

} // namespace

bool HeightModeMinusSetting::minusAllowed(EditorClass editorClass) {
    // A reference, so the value read below stays in the table. Count is the table's size and must
    // not be passed.
    std::optional<bool>& value = ReadValues()[static_cast<std::size_t>(editorClass)];
    if (!value)
        value = ReadIniInt(IniFileName, L"Test", L"AllowMinusSignInHeightMode", L"1") != 0;
    return *value;
}

void HeightModeMinusSetting::forget() {
    ReadValues().fill(std::nullopt);
}
