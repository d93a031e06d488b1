/*
 * Picks the popups that operator steps talk to: a test double from the seam comes first, then the
 * pointer last given to install, then a built-in object that shows nothing.
 */
#include "OperatorPrompts.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

OperatorPrompts* gInstalledOperatorPrompts = nullptr;

const ZendalSeamRegistry::Declaration kOperatorPromptsSeam("OperatorPrompts", [] {
    return gInstalledOperatorPrompts != nullptr;
});

} // namespace

std::int32_t PromptTable::indexOf(const std::wstring& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return static_cast<std::int32_t>(i);
    return -1;
}

OperatorPrompts::~OperatorPrompts() = default;

// Shares one empty table, so the returned reference stays valid and a lookup in it gives -1.
const PromptTable& OperatorPrompts::askTable() const {
    static const PromptTable none;
    return none;
}

OperatorPrompts& OperatorPrompts::current() {
    if (OperatorPrompts* const fake = ZendalInstanceSeam<OperatorPrompts>::override())
        return *fake;
    if (gInstalledOperatorPrompts)
        return *gInstalledOperatorPrompts;
    static OperatorPrompts builtIn;
    return builtIn;
}

void OperatorPrompts::install(OperatorPrompts* prompts, std::source_location where) {
    // Only the pointer is kept; ownership stays with the caller.
    gInstalledOperatorPrompts = prompts;
    kOperatorPromptsSeam.recordInstall(where);
}
