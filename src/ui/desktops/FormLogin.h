#pragma once

#include "PamLogin.h"
#include "PromptPopupWindow.h"

#include <string>

class ZendalData;
class ZendalEditing;

// The popup in which someone signs a test step with an operating-system account: a name box, a
// password box (shown as "*"), and cancel and accept buttons along the bottom. The system login checks
// the name and password ([Options] OsLogin 1, 2 and 3; any other value refuses every signature); the
// accepted account may not be the session's user nor any other name on the running test's list of
// excluded signers, compared without a domain part and ignoring letter case. An accepted signature
// posts the accept event with the typed name, then "RemovePopups"; cancel posts "RemovePopups" and
// stops the test. The typed password is wiped after every check and is never logged. GUI thread only.
class FormLogin : public PromptPopupWindow {
public:
    static constexpr int kStatusNone = 0;
    static constexpr int kStatusRefused = 1;
    static constexpr int kStatusNotAllowed = 2;
    static constexpr int kMaxChars = 20;
    static constexpr const wchar_t* kCancelText = L"Digital Signature canceled. Test Aborted.";

    FormLogin(int x, int y, int width, int height, int cornerDiameter, std::wstring prompt,
              std::wstring rightLabel, std::wstring leftLabel, std::wstring rightEvent,
              std::wstring leftEvent);
    ~FormLogin() override;

    // The name and password boxes; opens the on-screen keyboard.
    void build() override;
    // A left press inside, a move or left release while captured, Enter and Tab.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // One signature attempt: true when it was accepted and the accept event posted. Without a test
    // throws BaseException "operator->() NULL PTR".
    bool verifyOsLogin();

    int status() const { return m_status; }
    const SmartCountedPtr<ZendalData>& name() const { return m_name; }
    const SmartCountedPtr<ZendalData>& password() const { return m_password; }

    // How the system login is asked (its PAM service); for tests.
    static PamLogin::Options& pamOptions();

protected:
    void answerButton(int button) override;

private:
    // The accept button and Enter: the attempt, and on acceptance the popup's close.
    void accept();
    void cancel();
    void wipePassword();

    std::wstring m_prompt;
    std::wstring m_rightEvent;
    std::wstring m_leftEvent;
    SmartCountedPtr<ZendalData> m_name;
    SmartCountedPtr<ZendalData> m_password;
    SmartCountedPtr<ZendalEditing> m_passwordEditor;
    int m_status = kStatusNone;
};
