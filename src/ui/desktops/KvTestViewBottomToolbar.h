#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The bottom toolbar of the tests view: the commands on the test library for what its filter, its
// templates listing, its selection and the user's rights allow at the last build. GUI thread only.
class KvTestViewBottomToolbar : public ZendalLayoutWindow {
public:
    KvTestViewBottomToolbar() = default;
    KvTestViewBottomToolbar(int x, int y, int width, int height, std::wstring name);
    ~KvTestViewBottomToolbar() override;

    void build() override;
    // The whole toolbar in its background colour.
    void paintBackground(DeviceContext dc) override;
    Window createInstance() override;
};
