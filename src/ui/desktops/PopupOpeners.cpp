#include "PopupOpeners.h"

#include "LayoutBreakoutWindow.h"
#include "MainLog.h"
#include "MainWindowState.h"
#include "MakeCenteredModalWindow.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "OperatorPrompts.h"
#include "PopupWindowList.h"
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

// A prompt whose form has not landed: what would open, and where.
void LogPrompt(const wchar_t* opener, const wchar_t* form, int width, int height, const std::wstring& text) {
    WriteMainLog(std::wstring(opener) + L": " + form + L" " + std::to_wstring(width) + L" x " +
                 std::to_wstring(height) + L" is not available; not shown: \"" + text + L"\"");
}

} // namespace

void OpenPopup(SmartCountedPtr<ZendalLayoutWindow> window, SmartCountedPtr<ZendalLayoutWindow> discard,
               bool centre) {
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
    discard.reset();
}

SmartCountedPtr<ZendalLayoutWindow> OpenContentPopup(SmartCountedPtr<ZendalLayoutWindow> form, int areaWidth,
                                                     int areaHeight, bool modal, bool closesOnOutsideInput) {
    const SmartCountedPtr<ZendalLayoutWindow> frame(
        MakeCenteredModalWindow(std::move(form), areaWidth, areaHeight, modal, closesOnOutsideInput));
    frame->build();
    OpenPopup(frame, {}, true);
    return frame;
}

ImagePromptSize ImagePromptSizeFor(bool hasPicture, int pictureWidth, int pictureHeight) {
    ImagePromptSize size;
    int width = kNoPictureSide;
    int height = kNoPictureSide;
    if (hasPicture) {
        width = pictureWidth;
        height = pictureHeight;
        if (width >= kPictureFit || height >= kPictureFit) {
            // 64 bits: a huge picture's product does not overflow.
            if (width >= height) {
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
    const SmartCountedPtr<NimbralOSImage> picture = OSMainAccess::current()->newImageFromFile(pictureFile);
    const bool loaded = picture && picture->width() > 0 && picture->height() > 0;
    const ImagePromptSize size =
        ImagePromptSizeFor(loaded, loaded ? picture->width() : 0, loaded ? picture->height() : 0);
    LogPrompt(L"ShowAskImagePrompt", L"FormPromptImage", size.formWidth, size.formHeight, pictureFile);
}

void ShowSamplePrompt(const std::wstring& titlePhrase, const std::vector<std::wstring>& labels,
                      const std::vector<std::int32_t>&, const std::vector<std::wstring>&) {
    LogPrompt(L"ShowSamplePrompt", L"FormPromptMultiField", 500, 50 * static_cast<int>(labels.size()) + 130,
              titlePhrase);
}

void ShowPromptOneField(const std::wstring& promptKey, const std::wstring&, const std::wstring&, int, int, int,
                        const std::wstring&, const std::wstring&, const std::wstring&) {
    LogPrompt(L"ShowPromptOneField", L"FormPromptOneField", 500, 300, promptKey);
}

void ShowAskPromptOneField(const AskPromptField& field) {
    LogPrompt(L"ShowAskPromptOneField", L"FormPromptOneField", 500, 300, field.prompt);
}

void ShowAskTablePrompt(const std::wstring& prompt, const std::wstring&) {
    LogPrompt(L"ShowAskTablePrompt", L"FormPromptTable", 500, 300, prompt);
}

void ShowAskYesNoCancel(const AskPromptField& field) {
    LogPrompt(L"ShowAskYesNoCancel", L"FormYesNoCancel", 500, 300, field.prompt);
}

void ShowAskYesNo(const AskPromptField& field) {
    LogPrompt(L"ShowAskYesNo", L"FormYesNo", 500, 300, field.prompt);
}

void ShowAskLogin(const AskPromptField& field) {
    LogPrompt(L"ShowAskLogin", L"FormLogin", 500, 300, field.prompt);
}
