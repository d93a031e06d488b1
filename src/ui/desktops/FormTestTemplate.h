#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The lower-left list of the built-in test templates while the Coordinator's view is the test builder
// ("Zodi-TestsBuilder"): one white-on-black list over the template manager's rows, reopening where the
// last one was left (one scroll position for the whole program, 0 at start). Choosing a row is the list's
// and the manager's business. GUI thread only.
class FormTestTemplate : public ZendalLayoutWindow {
public:
    FormTestTemplate() = default;
    // Built at once.
    FormTestTemplate(int x, int y, int width, int height, std::wstring name);
    ~FormTestTemplate() override;

    // The list is the only child.
    void build() override;
    // A new, unbuilt form.
    Window createInstance() override;

    static int& savedScrollPosition();
};
