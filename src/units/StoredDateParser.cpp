/*
 * Rebuilds a 64-bit time from two comma-ended 32-bit words, low word first. The words start out as
 * the present time and are overwritten one by one, so a short text keeps the rest of it. As with
 * the load-cell catalogue, a test override answers before the installed parser, and that before
 * the built-in one.
 */
#include "StoredDateParser.h"

#include "WideTextFormat.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
const StoredDateParser* gInstalledStoredDateParser = nullptr;
}

StoredDateParser::~StoredDateParser() = default;

std::int64_t StoredDateParser::parseDateFields(const std::wstring& text) const {
    const std::uint64_t present = static_cast<std::uint64_t>(now());
    std::uint32_t words[2] = {static_cast<std::uint32_t>(present), static_cast<std::uint32_t>(present >> 32)};
    std::size_t from = 0;
    for (std::uint32_t& word : words) {
        const std::size_t comma = text.find(L',', from);
        // A word counts only when a comma follows it: "5,0" sets the low word to 5 and ignores the
        // "0".
        if (comma == std::wstring::npos)
            break;
        std::int32_t number = 0;
        if (!ScanWideInt32(text.substr(from, comma - from), number))
            number = 0;
        // Kept as unsigned bits, so a low word of -1 becomes 4294967295 and does not spill into
        // the high word when the two are joined.
        word = static_cast<std::uint32_t>(number);
        from = comma + 1;
    }
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(words[1]) << 32) | words[0]);
}

const StoredDateParser& StoredDateParser::current() {
    if (const StoredDateParser* fake = ZendalInstanceSeam<StoredDateParser>::override())
        return *fake;
    if (gInstalledStoredDateParser)
        return *gInstalledStoredDateParser;
    static const StoredDateParser* const builtIn = new StoredDateParser();
    return *builtIn;
}

namespace {

const ZendalSeamRegistry::Declaration kStoredDateParserSeam("StoredDateParser", [] {
    return gInstalledStoredDateParser != nullptr;
});

} // namespace

void StoredDateParser::install(const StoredDateParser* parser, std::source_location where) {
    // The parser is not copied and must stay alive while installed; null returns to the built-in
    // one.
    gInstalledStoredDateParser = parser;
    kStoredDateParserSeam.recordInstall(where);
}
