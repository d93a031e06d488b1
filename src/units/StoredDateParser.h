#pragma once

#include <cstdint>
#include <ctime>
#include <source_location>
#include <string>

// Turns a stored date-time text (the low and then the high 32-bit word of the seconds since 1970, each
// followed by ",") into seconds since 1970, for the date formatters. The settings subsystem that writes
// these texts installs its own parser at start-up; until then this one answers.
class StoredDateParser {
public:
    StoredDateParser() = default;
    StoredDateParser(const StoredDateParser&) = delete;
    StoredDateParser& operator=(const StoredDateParser&) = delete;
    virtual ~StoredDateParser();

    // A word that is not a number counts as 0; a text without a comma answers the present time, one with
    // a single comma replaces only the low word of it.
    virtual std::int64_t parseDateFields(const std::wstring& text) const;

    // The installed parser (a test double first, ZendalInstanceSeam), else the built-in one.
    static const StoredDateParser& current();
    static void install(const StoredDateParser* parser,
                        std::source_location where = std::source_location::current());

protected:
    virtual std::int64_t now() const { return static_cast<std::int64_t>(std::time(nullptr)); }
};
