/*
 * Puts a loader's error text in an SDL message box, or prints it with the title when SDL reports
 * failure.
 */
#include "LoadErrorBox.h"

#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <SDL.h>

#include <cstdio>

LoadErrorBox::~LoadErrorBox() = default;

void LoadErrorBox::show(const std::wstring& text) {
    const std::string narrow = Vantrel::Text::ToUtf8(text);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, narrow.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", kTitle, narrow.c_str());
}

LoadErrorBox& LoadErrorBox::instance() {
    // Asked on each call, so a double also works after the real box exists.
    if (LoadErrorBox* fake = ZendalInstanceSeam<LoadErrorBox>::override())
        return *fake;
    static LoadErrorBox box;
    return box;
}
