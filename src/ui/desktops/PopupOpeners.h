#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class ZendalLayoutWindow;
struct AskPromptField;

// The process-wide openers of the main screen's popups: a window pushed on the top window's popup stack
// (centred in the main window's client area when asked), the content popups framed in a centred modal
// window, and the prompts of ask and sample steps and of the Coordinator. Closing the newest popup is
// CloseTopPopup (LayoutHost). GUI thread only.

// The popup id of every popup the desktop opens: a second popup toolbar of this id closes the open one
// and opens nothing.
inline constexpr const wchar_t* kDesktopPopupId = L"Popup1";

// Pushes the window (when there is one) on the current top window's popup stack, centred with `centre`
// (at (700, 100) while the main window is minimised); a popup toolbar stops clipping to its band first.
// The discard window, when given, is released. A missing top window throws BaseException
// "operator->() NULL PTR".
void OpenPopup(SmartCountedPtr<ZendalLayoutWindow> window, SmartCountedPtr<ZendalLayoutWindow> discard,
               bool centre);

// The content popup pattern: the form framed in a modal window centred in the area, built and opened
// centred. Answers the modal window.
SmartCountedPtr<ZendalLayoutWindow> OpenContentPopup(SmartCountedPtr<ZendalLayoutWindow> form, int areaWidth,
                                                     int areaHeight, bool modal, bool closesOnOutsideInput);

// The image prompt's form size for a picture (none: 0 by 0), and the picture's drawn size: a picture of
// 776 pixels or more on a side is scaled to fit 776.
struct ImagePromptSize {
    int formWidth = 0;
    int formHeight = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool scaled = false;
};
ImagePromptSize ImagePromptSizeFor(bool hasPicture, int pictureWidth, int pictureHeight);

// The prompts: each opens its form in a centred modal window; the forms answer by posted messages only.
void ShowAskImagePrompt(const std::wstring& pictureFile);
void ShowSamplePrompt(const std::wstring& titlePhrase, const std::vector<std::wstring>& labels,
                      const std::vector<std::int32_t>& fieldKinds,
                      const std::vector<std::wstring>& commandKeys);
// The host's one-field prompt (the Coordinator's batch and overload-code prompts, the test editor).
void ShowPromptOneField(const std::wstring& promptKey, const std::wstring& secondText,
                        const std::wstring& initialValue, int editorKind, int modal, int editChars,
                        const std::wstring& doneKey, const std::wstring& cancelKey,
                        const std::wstring& replyEvent);
void ShowAskPromptOneField(const AskPromptField& field);
void ShowAskTablePrompt(const std::wstring& prompt, const std::wstring& tableFile);
void ShowAskYesNoCancel(const AskPromptField& field);
void ShowAskYesNo(const AskPromptField& field);
// The "YesNo" message's confirmation, 500 x 400: the question, the right and left labels and events.
void ShowYesNoMessage(const std::wstring& question, const std::wstring& rightLabel,
                      const std::wstring& leftLabel, const std::wstring& rightEvent,
                      const std::wstring& leftEvent);
void ShowAskLogin(const AskPromptField& field);
