#pragma once

#include "FormStandardDesktop.h"

// The desktop of the setup mode: the top toolbar across the top, a grey centre area in which the
// Coordinator shows the settings menu and the settings pages, and the bottom toolbar container across the
// bottom. Each build asks the Coordinator for the setup mode ("Setup"). Every command then reaches the
// standard desktop's handler. GUI thread only.
class SetupDesktop : public FormStandardDesktop {
public:
    SetupDesktop();
    SetupDesktop(int x, int y, int width, int height, std::wstring name);
    ~SetupDesktop() override;

    void build() override;
    // "CoordinatorModeChange" and "MajorViewModeChange" refresh the desktop parts; every message then
    // goes to the standard desktop's handler.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;
};
