/*
 * Starts with an empty prompt object and rewrites that same object for each new text, dropping the
 * earlier icon and heading.
 */
#include "ManagerPrompt.h"

#include "ZendalDataUnicodeString.h"

#include <utility>

ManagerPrompt::ManagerPrompt() : prompt(new ZendalDataUnicodeString(std::wstring())) {}

void ManagerPrompt::setPrompt(std::wstring text) {
    kind = kNoIcon;
    heading.clear();
    prompt->fromWideString(std::move(text));
}
