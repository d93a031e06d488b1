/*
 * Creates the operator prompts and puts popups on the desktop. The Show functions build a form and
 * hand it to OpenContentPopup, which wraps it in a modal frame and passes that to OpenPopup to be
 * centred and shown. They return without an answer; several forms are given the names of events at
 * creation instead. The prompts are opened with closing on outside input switched off. No state is
 * kept here between calls; the sample prompt's values come from SamplePromptFields.
 */
#include "PopupOpeners.h"

#include "FormLogin.h"
#include "FormPromptImage.h"
#include "FormPromptMultiField.h"
#include "FormPromptOneField.h"
#include "FormPromptTable.h"
#include "FormYesNo.h"
#include "FormYesNoCancel.h"
#include "LayoutBreakoutWindow.h"
#include "MainWindowState.h"
#include "MakeCenteredModalWindow.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "OperatorPrompts.h"
#include "PopupWindowList.h"
#include "SamplePromptFields.h"
#include "TarvishProduct.h"
#include "ZendalDataGuid.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

constexpr int kMinimisedX = 700;
constexpr int kMinimisedY = 100;
constexpr int kPictureFit = 776;
constexpr int kNoPictureSide = 800;
constexpr int kPromptAreaWidth = 1000;
constexpr int kPromptAreaHeight = 500;
constexpr int kPromptWidth = 500;
constexpr int kPromptHeight = 300;
constexpr int kCorner = 20;
constexpr int kYesNoMessageHeight = 400;
constexpr int kSampleRowHeight = 50;
constexpr int kSampleExtraHeight = 130;

// The ask step's texts by place; a missing one is empty.
std::wstring EventAt(const AskPromptField& field, std::size_t index) {
    // A short events list is allowed: with three entries, index 3 gives an empty text, so the
    // callers need no length check of their own.
    return index < field.events.size() ? field.events[index] : std::wstring();
}

// The prompts' frame: a modal window in the 1000 x 500 area, closed by its own answers only.
void OpenPromptForm(ZendalLayoutWindow* form, bool modal) {
    // The raw pointer is wrapped here, so callers pass a freshly made form and must not delete it.
    OpenContentPopup(SmartCountedPtr<ZendalLayoutWindow>(form), kPromptAreaWidth, kPromptAreaHeight, modal,
                     false);
}

} // namespace

void OpenPopup(SmartCountedPtr<ZendalLayoutWindow> window, SmartCountedPtr<ZendalLayoutWindow> discard,
               bool centre) {
    // An empty window is allowed: the cast gives null, nothing is shown and only discard is
    // released.
    if (auto* const breakout = dynamic_cast<LayoutBreakoutWindow*>(window.get()))
        breakout->endBreakout();
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (window) {
        if (centre) {
            if (IsMainWindowMinimized())
                window->setPosition(kMinimisedX, kMinimisedY);
            else
                window->setPosition((osMain->clientWidth() - window->width()) / 2,
                                    (osMain->clientHeight() - window->height()) / 2);
        }
        static_cast<void>(TarvishProduct::instance().topWindow().operator->());
        ShowPopupWindow(ZendalDataGuid(kDesktopPopupId), std::move(window));
    }
    // Released after the new window is shown; the old one goes away now only if nothing else holds
    // it.
    discard.reset();
}

SmartCountedPtr<ZendalLayoutWindow> OpenContentPopup(SmartCountedPtr<ZendalLayoutWindow> form, int areaWidth,
                                                     int areaHeight, bool modal, bool closesOnOutsideInput) {
    const SmartCountedPtr<ZendalLayoutWindow> frame(
        MakeCenteredModalWindow(std::move(form), areaWidth, areaHeight, modal, closesOnOutsideInput));
    // Built before OpenPopup, which reads the frame's width and height to centre it.
    frame->build();
    // A copy of the pointer is passed, so the frame is still there to return.
    OpenPopup(frame, {}, true);
    return frame;
}

// Fits the picture into 776 x 776 with its proportions kept, adds 24 to each side length, raises
// it to at least 400 and adds 20 more. A 1552 x 1000 picture becomes 776 x 500 in a form of 820 x
// 544; a 100 x 50 one keeps its size in a form of 420 x 420. Without a picture the form is 844 x
// 844.
ImagePromptSize ImagePromptSizeFor(bool hasPicture, int pictureWidth, int pictureHeight) {
    ImagePromptSize size;
    int width = kNoPictureSide;
    int height = kNoPictureSide;
    if (hasPicture) {
        width = pictureWidth;
        height = pictureHeight;
        // One long side is enough, and 776 itself counts: a picture whose longer side is exactly
        // 776 keeps its size but is marked scaled.
        if (width >= kPictureFit || height >= kPictureFit) {
            // 64 bits: a huge picture's product does not overflow.
            if (width >= height) {
                // The height is worked out before the width is overwritten, because the ratio
                // needs the original width; the other branch mirrors this.
                height = static_cast<int>(static_cast<std::int64_t>(kPictureFit) * height / width);
                width = kPictureFit;
            } else {
                width = static_cast<int>(static_cast<std::int64_t>(kPictureFit) * width / height);
                height = kPictureFit;
            }
            size.scaled = true;
        }
    }
    size.pictureWidth = width;
    size.pictureHeight = height;
    size.formWidth = std::max(width + 24, 400) + 20;
    size.formHeight = std::max(height + 24, 400) + 20;
    return size;
}

void ShowAskImagePrompt(const std::wstring& pictureFile) {
    // Made with size zero because the final size follows from the picture the form loads; setSize
    // comes before the frame is made and built.
    auto* const form = new FormPromptImage(0, 0, 0, 0, kCorner, pictureFile);
    const bool loaded = form->hasPicture();
    const ImagePromptSize size =
        ImagePromptSizeFor(loaded, loaded ? form->pictureWidth() : 0, loaded ? form->pictureHeight() : 0);
    form->setSize(size.formWidth, size.formHeight);
    form->setScaled(size.scaled);
    OpenContentPopup(SmartCountedPtr<ZendalLayoutWindow>(form), size.formWidth + 20, size.formHeight + 20,
                     true, false);
}

void ShowSamplePrompt(const std::wstring& titlePhrase, const std::vector<std::wstring>& labels,
                      const std::vector<std::int32_t>& fieldKinds,
                      const std::vector<std::wstring>& commandKeys) {
    // The keys: the left (cancel) and right (accept) events, then the left and right labels.
    const auto key = [&commandKeys](std::size_t index) {
        return index < commandKeys.size() ? commandKeys[index] : std::wstring();
    };
    // Three labels give 50 * 3 + 130 = 280.
    const int height = kSampleRowHeight * static_cast<int>(labels.size()) + kSampleExtraHeight;
    // The keys go in reversed: right label, left label, right event, left event, the same order
    // ShowYesNoMessage passes to its form. Missing keys arrive as empty texts.
    OpenPromptForm(new FormPromptMultiField(0, 0, kPromptWidth, height, kCorner, titlePhrase, labels,
                                            SamplePromptFields::instance().values, fieldKinds, key(3), key(2),
                                            key(1), key(0)),
                   true);
}

void ShowPromptOneField(const std::wstring& promptKey, const std::wstring& secondText,
                        const std::wstring& initialValue, int editorKind, int modal, int editChars,
                        const std::wstring& doneKey, const std::wstring& cancelKey,
                        const std::wstring& replyEvent) {
    // The prompt key fills the first text argument and the next stays empty; ShowAskPromptOneField
    // does the reverse with its prompt.
    OpenPromptForm(new FormPromptOneField(0, 0, kPromptWidth, kPromptHeight, kCorner, promptKey, {},
                                          secondText, initialValue, editorKind, editChars, doneKey, cancelKey,
                                          replyEvent, {}),
                   modal != 0);
}

void ShowAskPromptOneField(const AskPromptField& field) {
    OpenPromptForm(new FormPromptOneField(0, 0, kPromptWidth, kPromptHeight, kCorner, {}, field.prompt,
                                          field.second, field.initial, field.fieldKind, field.maxLength,
                                          EventAt(field, 0), EventAt(field, 1), EventAt(field, 2),
                                          EventAt(field, 3)),
                   field.flag != 0);
}

void ShowAskTablePrompt(const std::wstring& prompt, const std::wstring& tableFile) {
    OpenPromptForm(new FormPromptTable(0, 0, kPromptWidth, kPromptHeight, kCorner, prompt, tableFile), true);
}

void ShowAskYesNoCancel(const AskPromptField& field) {
    // Places 0 to 5 of field.events go in unchanged and in order; a shorter list leaves the
    // remaining texts empty.
    OpenPromptForm(new FormYesNoCancel(0, 0, kPromptWidth, kPromptHeight, kCorner, field.prompt,
                                       EventAt(field, 0), EventAt(field, 1), EventAt(field, 2),
                                       EventAt(field, 3), EventAt(field, 4), EventAt(field, 5)),
                   field.flag != 0);
}

void ShowAskYesNo(const AskPromptField& field) {
    OpenPromptForm(new FormYesNo(0, 0, kPromptWidth, kPromptHeight, kCorner, field.prompt, EventAt(field, 0),
                                 EventAt(field, 1), EventAt(field, 2), EventAt(field, 3)),
                   field.flag != 0);
}

// Not closed by a press outside it either: the question of a paused test (remove the extensometer,
// resume or quit) would be gone with the test still paused, and a confirmation is answered, not lost.
void ShowYesNoMessage(const std::wstring& question, const std::wstring& rightLabel,
                      const std::wstring& leftLabel, const std::wstring& rightEvent,
                      const std::wstring& leftEvent) {
    OpenPromptForm(new FormYesNo(0, 0, kPromptWidth, kYesNoMessageHeight, kCorner, question, rightLabel,
                                 leftLabel, rightEvent, leftEvent),
                   true);
}

void ShowAskLogin(const AskPromptField& field) {
    // The signature names no cancel event: its cancel stops the test itself.
    OpenPromptForm(new FormLogin(0, 0, kPromptWidth, kPromptHeight, kCorner, field.prompt, EventAt(field, 0),
                                 EventAt(field, 1), EventAt(field, 2), {}),
                   field.flag != 0);
}
