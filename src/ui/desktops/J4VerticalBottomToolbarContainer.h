#pragma once

#include "LayoutToolbarSubgroup.h"

// The group across the bottom of the working desktops into which the Coordinator puts the bottom
// toolbar of the current view. It paints the toolbars' background and only passes messages on to its
// toolbar: it never rebuilds itself. GUI thread only.
class J4VerticalBottomToolbarContainer : public LayoutToolbarSubgroup {
public:
    J4VerticalBottomToolbarContainer();
    // Id "UnknownId", an empty name.
    J4VerticalBottomToolbarContainer(int x, int y, int width, int height);
    ~J4VerticalBottomToolbarContainer() override;

    // Offered to the children, whatever the code.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;
};
