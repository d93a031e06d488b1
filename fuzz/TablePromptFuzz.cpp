// The table prompt's file parser on arbitrary bytes: it must end without reading outside its input, and
// what it gives must hang together: one key, name, number list and text list per row, numbers only
// where the text is empty, and keys numbered from 1.
#include "PromptTableParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PromptTableRows rows =
        PromptTableParser::parse(std::string(reinterpret_cast<const char*>(data), size));
    const std::size_t count = rows.keys.size();
    if (rows.names.size() != count || rows.texts.size() != count || rows.numbers.size() != count)
        __builtin_trap();
    if (!rows.hasLines && (count != 0 || !rows.columnNames.empty()))
        __builtin_trap();
    for (std::size_t row = 0; row < count; ++row) {
        if (rows.keys[row] != L"TableChoice" + std::to_wstring(row + 1))
            __builtin_trap();
        if (rows.texts[row].size() != rows.numbers[row].size())
            __builtin_trap();
        for (std::size_t cell = 0; cell < rows.texts[row].size(); ++cell)
            if (!rows.texts[row][cell].empty() && rows.numbers[row][cell] != 0.0)
                __builtin_trap();
    }
    return 0;
}
