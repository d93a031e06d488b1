/*
 * Shows one picture file in a popup and waits for the operator to acknowledge it. The constructor
 * loads the picture once, and painting and the size getters go through hasPicture(), so a failed
 * load ends in an error text instead of a drawing call. Mouse and Enter both lead to
 * acknowledge(), which only posts events and closes the keyboard; the popup does not remove
 * itself.
 */
#include "FormPromptImage.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "ShellPrograms.h"

#include <utility>

namespace {

using NimbralOSColors::kRed;
using NimbralOSColors::kBlack;

} // namespace

FormPromptImage::FormPromptImage(int x, int y, int width, int height, int cornerDiameter,
                                 std::wstring fileName)
    : PromptPopupWindow(x, y, width, height, cornerDiameter, {}), m_fileName(std::move(fileName)) {
    m_picture = OSMainAccess::current()->newImageFromFile(m_fileName);
}

FormPromptImage::~FormPromptImage() = default;

void FormPromptImage::build() {}

// A picture object alone is not enough: one with a zero width or height counts as no picture, so
// the size getters then give 0 by 0 and painting takes the error branch.
bool FormPromptImage::hasPicture() const {
    return m_picture && m_picture->width() > 0 && m_picture->height() > 0;
}

int FormPromptImage::pictureWidth() const {
    return hasPicture() ? m_picture->width() : 0;
}

int FormPromptImage::pictureHeight() const {
    return hasPicture() ? m_picture->height() : 0;
}

bool FormPromptImage::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    // Enter (13) is the one character taken; other keys are refused here and never reach
    // handleInput through this check.
    if (event.kind() == ZendalLayoutEvent::kCharacter)
        return event.character() == 13;
    return acceptsPointer(event);
}

void FormPromptImage::acknowledge() {
    PostAnswer(L"RemovePopups");
    PostAnswer(L"AskDone");
    CloseOnScreenKeyboard();
}

bool FormPromptImage::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() == ZendalLayoutEvent::kLeftDown) {
        // The press itself is the answer, so capture and pressed state are dropped at once instead
        // of waiting for a release.
        releaseMouse();
        setPressed(false);
        acknowledge();
        return false;
    }
    if (event.kind() == ZendalLayoutEvent::kCharacter && event.character() == 13) {
        PlayButtonPressSound();
        clearFocusInTree();
        acknowledge();
        return false;
    }
    RequestRedraw();
    return true;
}

int FormPromptImage::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                 std::wstring text3, std::wstring text4, std::wstring text5) {
    return handleKeypadEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                             std::move(text4), std::move(text5), [] { PostAnswer(L"AskDone"); });
}

void FormPromptImage::paintContent(DeviceContext dc) {
    if (hasPicture())
        dc->drawImage(m_picture, 0, 0, width(), height(), m_scaled);
    else
        dc->drawTextWrapped(10, 10, width() - 10, height() - 10, kRed, L"Cannot load image!", Style(28),
                            false);
    // Drawn last so that the outline lies over the picture's edges.
    dc->drawRoundRectSmooth(0, 0, width(), height(), kCornerDiameter, kBlack, 1);
}
