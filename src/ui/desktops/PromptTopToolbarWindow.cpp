/*
 * Answers for the prompt strip from ManagerPrompt, read again at each call: the text is tried as a
 * phrase key first, the icon code is passed on unchanged.
 */
#include "PromptTopToolbarWindow.h"

#include "ManagerPrompt.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "ZendiTextManager.h"

PromptTopToolbarWindow::PromptTopToolbarWindow(int x, int y, int width, int height)
    : LayoutPrompt(x, y, width, height) {
    setTextStyle(OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 48, 0));
    setTextColour(NimbralOSColor{255, 255, 255});
}

PromptTopToolbarWindow::~PromptTopToolbarWindow() = default;

bool PromptTopToolbarWindow::acceptsPointerEvent(const ZendalLayoutEvent&) {
    return false;
}

// The event's content is not looked at: whatever arrives asks for a repaint and counts as handled.
bool PromptTopToolbarWindow::handleInput(ZendalLayoutEvent, int*) {
    RequestRedraw();
    return true;
}

std::wstring PromptTopToolbarWindow::promptText() const {
    const std::wstring prompt = ManagerPrompt::instance()->text();
    if (prompt.empty())
        return {};
    const ZendiTextManager& texts = ZendiTextManager::instance();
    const ZendalDataGuid key(prompt);
    // Asking for the definition first lets plain text that is no phrase key through unchanged.
    return texts.phraseDefinition(key) ? texts.phraseText(key) : prompt;
}

int PromptTopToolbarWindow::arrowIconCode() const {
    return ManagerPrompt::instance()->kind;
}
