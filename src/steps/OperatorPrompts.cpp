#include "OperatorPrompts.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

OperatorPrompts* gInstalled = nullptr;

const ZendalSeamRegistry::Declaration kSeam("OperatorPrompts", [] { return gInstalled != nullptr; });

} // namespace

std::int32_t PromptTable::indexOf(const std::wstring& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return static_cast<std::int32_t>(i);
    return -1;
}

OperatorPrompts::~OperatorPrompts() = default;

const PromptTable& OperatorPrompts::askTable() const {
    static const PromptTable none;
    return none;
}

OperatorPrompts& OperatorPrompts::current() {
    if (OperatorPrompts* const fake = ZendalInstanceSeam<OperatorPrompts>::override())
        return *fake;
    if (gInstalled)
        return *gInstalled;
    static OperatorPrompts builtIn;
    return builtIn;
}

void OperatorPrompts::install(OperatorPrompts* prompts, std::source_location where) {
    gInstalled = prompts;
    kSeam.recordInstall(where);
}
