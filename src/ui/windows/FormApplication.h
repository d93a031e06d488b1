#pragma once

#include "ZendalLayoutWindow.h"

class ZendalStateMachine;

// The top window of the main program: it holds nothing but the current desktop or full-window page,
// which the one application state machine puts into it, handles the commands and function keys that
// work whatever desktop shows, and hands every other message to that desktop. Built once. GUI thread
// only.
class FormApplication : public ZendalLayoutWindow {
public:
    // The ids of the three login pages, between which alone a user who was only chosen may move.
    static constexpr const wchar_t* kStartupLogin = L"StartupLogin";
    static constexpr const wchar_t* kNewPasswordPrompt = L"NewPasswordPrompt";
    static constexpr const wchar_t* kResetPassword = L"ResetPassword";

    FormApplication();
    FormApplication(int x, int y, int width, int height, std::wstring name);
    ~FormApplication() override;

    // Fills the application state machine with the ten desktop states, the empty desktop first (shown
    // at once). A second call on the same window is refused: the states are already there. The build of
    // another window drops the states of the first one, and a window's states go with it.
    void build() override;
    void animate() override;
    void setHeight(int height) override;
    // Key-down events of the mapped keys (codes 1 to 14 and 16 to 20: every one but F7).
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // The function and cursor keys.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // The application commands, the desktop switches first; the rest goes to the desktop.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;

    // The one machine of the application.
    static ZendalStateMachine& stateMachine();
    static bool isLoginPage(const ZendalDataGuid& stateId);

private:
    // A desktop switch; while a login page shows to a user who is only chosen, only the login pages.
    bool switchDesktop(const ZendalDataGuid& key);
    bool handleKey(int keyCode);
};

// Steps the display-format field through the cycle of values; a value outside the cycle stays.
void StepDisplayFormatCycle(const wchar_t* field, std::initializer_list<const wchar_t*> cycle);
