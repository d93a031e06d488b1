#pragma once

#include "LayoutPrompt.h"

// The prompt strip at the left end of the vertical desktop's top toolbar: it shows the prompt that the
// pages and panels put into the prompt manager, translated when it is a phrase key, with the manager's
// direction icon. It keeps no state. GUI thread only.
class PromptTopToolbarWindow : public LayoutPrompt {
public:
    // "Segoe UI Semibold" 48 in white; the top toolbar sets the background.
    PromptTopToolbarWindow(int x, int y, int width, int height);
    ~PromptTopToolbarWindow() override;

    // Takes no pointer event; a touch only asks for a repaint.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // The manager's prompt: the phrase of a defined key, else the text as it is.
    std::wstring promptText() const override;
    // The manager's kind (23 no icon, 21 and 22 a direction).
    int arrowIconCode() const override;
};
