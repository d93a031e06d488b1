#pragma once

#include "KvTestStep.h"

#include <cstdint>
#include <source_location>

// The key buttons of the formula pages (the main screen's key button class, which sends its key's event
// to the focused formula box). The main screen installs its maker at start-up; until then no key is made
// and the pages show only their formula box. GUI thread only.
class FormulaKeyButtons {
public:
    FormulaKeyButtons() = default;
    FormulaKeyButtons(const FormulaKeyButtons&) = delete;
    FormulaKeyButtons& operator=(const FormulaKeyButtons&) = delete;
    virtual ~FormulaKeyButtons();

    // A key showing the picture, captioned in "Segoe UI Semibold" 20; empty for no key.
    virtual KvTestStep::Page makeKey(const wchar_t* /*key*/, std::int32_t /*x*/, std::int32_t /*y*/,
                                     std::int32_t /*width*/, std::int32_t /*height*/, std::int32_t /*picture*/,
                                     bool /*textKey*/) {
        return {};
    }

    // The installed maker (a test double first, ZendalInstanceSeam), else the one that makes none.
    static FormulaKeyButtons& current();
    // Null goes back to the one that makes none. The maker must outlive its use.
    static void install(FormulaKeyButtons* maker,
                        std::source_location where = std::source_location::current());
};
