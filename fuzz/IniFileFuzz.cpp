#include "IniFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whatever the bytes, the parser keeps them byte for byte, and a value it accepts reads back as written
// without disturbing a value elsewhere.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const IniFile original(bytes);
    if (original.bytes() != bytes)
        __builtin_trap();

    const std::optional<std::wstring> untouched = original.value(L"Display", L"ToolTips");
    (void)original.value(L"Main", L"UpdateSpeed");

    static const wchar_t* const kValues[] = {L"0.05", L" padded ", L"\"quoted\"", L"", L"\u00fc\u03a9"};
    const std::wstring value = kValues[size % (sizeof kValues / sizeof kValues[0])];
    IniFile changed(bytes);
    if (!changed.setValue(L"Main", L"UpdateSpeed", value))
        return 0;
    const IniFile reread(changed.bytes());
    if (reread.bytes() != changed.bytes() || reread.encoding() != original.encoding())
        __builtin_trap();
    if (reread.value(L"main", L"updatespeed") != value)
        __builtin_trap();
    if (reread.value(L"Display", L"ToolTips") != untouched)
        __builtin_trap();
    return 0;
}
