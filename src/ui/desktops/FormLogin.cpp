/*
 * Runs a signature prompt from typed name and password to a posted answer. The accept button and
 * Enter both end in verifyOsLogin(), which asks the system login, wipes the password, checks the
 * name against the test's excluded signers and posts the accept event. A failed attempt only sets
 * m_status, which paintContent() turns into a red message while the popup stays open. Cancelling
 * stops the running test.
 */
#include "FormLogin.h"

#include "CreateValueEditor.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "OsLoginOption.h"
#include "SessionUserName.h"
#include "ShellPrograms.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <typeinfo>
#include <utility>

namespace {

constexpr int kBoxChars = 10;
using NimbralOSColors::kBlack;
using NimbralOSColors::kRed;

// The account name without a domain part ("DOMAIN\name" or "name@domain").
std::wstring WithoutDomain(const std::wstring& name) {
    std::wstring account = name;
    // Cuts after the last backslash, then at the first at sign of what is left, so "LAB\ann@site"
    // gives "ann".
    if (const std::size_t backslash = account.rfind(L'\\'); backslash != std::wstring::npos)
        account.erase(0, backslash + 1);
    if (const std::size_t at = account.find(L'@'); at != std::wstring::npos)
        account.erase(at);
    return account;
}

// "LAB\Ann" and "ann@site" count as the same account. The sizes must be compared first, because
// std::equal reads as many characters from the right as the left one has.
bool SameAccount(const std::wstring& a, const std::wstring& b) {
    const std::wstring left = WithoutDomain(a);
    const std::wstring right = WithoutDomain(b);
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

// explicit_bzero is used because a plain memset on a string about to be destroyed may be optimised
// away. The string keeps its length and holds zeros afterwards.
void Wipe(std::string& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
}

void Wipe(std::wstring& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size() * sizeof(wchar_t));
}

// Throws when there is no test, so whatever a caller must finish in any case has to come before
// this call.
void StopTheTest() {
    if (!gKvTestPtr)
        ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(KvTest).name());
    gKvTestPtr->stopTest(true, FormLogin::kCancelText, __FILE__, __LINE__);
}

} // namespace

FormLogin::FormLogin(int x, int y, int width, int height, int cornerDiameter, std::wstring prompt,
                     std::wstring rightLabel, std::wstring leftLabel, std::wstring rightEvent,
                     std::wstring leftEvent)
    : PromptPopupWindow(x, y, width, height, cornerDiameter, {std::move(leftLabel), std::move(rightLabel)}),
      m_prompt(std::move(prompt)), m_rightEvent(std::move(rightEvent)), m_leftEvent(std::move(leftEvent)) {}

FormLogin::~FormLogin() {
    wipePassword();
}

// One object shared by all login popups: a change made through the reference holds for later
// attempts too.
PamLogin::Options& FormLogin::pamOptions() {
    static PamLogin::Options options;
    return options;
}

void FormLogin::build() {
    const int boxWidth = std::min(EditBoxWidthForChars(kBoxChars, kBoxHeight), width() - 20);
    // The extra 20 pixels move the boxes right of centre: a 200 wide box in a 600 wide popup
    // starts at 220, clear of the labels, whose area ends at 200.
    const int boxLeft = (width() - boxWidth) / 2 + 20;
    const auto addBox = [&](const wchar_t* id, int top, SmartCountedPtr<ZendalData>& value, bool hidden) {
        const ZendalDataGuid key(id);
        const SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(0, key, 0, true);
        if (!editor)
            ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(ZendalEditing).name());
        editor->setMaxLength(kMaxChars);
        editor->setMasked(hidden);
        value = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString());
        const Window box(new ZendalLayoutEditBox(key, boxLeft, top, boxWidth, kBoxHeight, value, editor,
                                                 ZendalDataGuid(), false));
        StyleField(*box);
        addChild(box);
        return editor;
    };
    addBox(L"PromptOneId", height() / 2 - 60, m_name, false);
    // This editor is kept because it holds its own text of the password, which wipePassword() has
    // to clear along with the value.
    m_passwordEditor = addBox(L"PromptOneId2", height() / 2, m_password, true);
    focusFirst();
    ShowOnScreenKeyboard();
}

// The typed text lives in both the value and the editor, and reading either makes a further local
// copy, so all of them are overwritten. The null checks matter because the destructor also calls
// this for a popup that was never built.
void FormLogin::wipePassword() {
    if (m_password) {
        std::wstring typed = m_password->toWideString();
        // Overwrites the value's own characters before it lets them go.
        m_password->fromWideString(std::wstring(typed.size(), L'\0'));
        m_password->fromWideString(std::wstring());
        Wipe(typed);
    }
    if (m_passwordEditor) {
        std::wstring edited = m_passwordEditor->text();
        m_passwordEditor->setText(std::wstring(edited.size(), L'\0'));
        m_passwordEditor->setText(std::wstring());
        Wipe(edited);
    }
}

bool FormLogin::verifyOsLogin() {
    const std::wstring domain = ReadIniString(IniFileName, L"Options", L"OsDomainName", L"");
    clearFocusInTree();
    const std::wstring typedName = m_name->toWideString();
    // Starts as refused, so an option outside 1 to 3 fails without the login being asked.
    int result = PamLogin::kRefused;
    const int option = OsLoginOption();
    if (option >= 1 && option <= 3) {
        std::string password = Vantrel::Text::ToUtf8(m_password->toWideString());
        // 2 and 3 check the domain's account, 1 the local one.
        const std::string accountDomain = option == 1 ? std::string() : Vantrel::Text::ToUtf8(domain);
        result = PamLogin::login(Vantrel::Text::ToUtf8(typedName), password, accountDomain, pamOptions());
        Wipe(password);
    }
    // Done before the result is looked at, so after a refusal the password has to be typed again.
    wipePassword();
    if (result != PamLogin::kAccepted) {
        m_status = kStatusRefused;
        return false;
    }
    if (!gKvTestPtr)
        ThrowNullCountedPointer("operator->() NULL PTR", __LINE__, typeid(KvTest).name());
    // Taken by reference: the session user added to an empty list stays on the test's list for
    // later signatures.
    std::vector<std::wstring>& excluded = gKvTestPtr->excludedSigners();
    if (excluded.empty())
        excluded.push_back(Vantrel::Text::FromUtf8(SessionUserName()));
    // The name is tested only after the login accepted it, so a wrong password for a listed name
    // shows the refused message, not this one.
    if (std::any_of(excluded.begin(), excluded.end(),
                    [&typedName](const std::wstring& listed) { return SameAccount(typedName, listed); })) {
        m_status = kStatusNotAllowed;
        return false;
    }
    m_status = kStatusNone;
    PostAnswer(m_rightEvent, typedName);
    return true;
}

// Of the characters only Enter (13) and Tab are taken; pointer events follow the base rule.
bool FormLogin::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (event.kind() == ZendalLayoutEvent::kCharacter)
        return event.character() == 13 || event.character() == ZendalLayoutEvent::kCharacterTab;
    return acceptsPointer(event);
}

// verifyOsLogin() has already posted the accept event when "RemovePopups" goes out, so the
// signature precedes the close. The pressed state is reset after a refusal too, leaving the
// buttons ready for another try.
void FormLogin::accept() {
    if (verifyOsLogin()) {
        PlayButtonPressSound();
        clearFocusInTree();
        PostAnswer(L"RemovePopups");
        CloseOnScreenKeyboard();
    }
    setPressed(false);
    setPressedButton(kNoButton);
}

void FormLogin::cancel() {
    PlayButtonPressSound();
    PostAnswer(L"RemovePopups");
    if (!m_leftEvent.empty())
        PostAnswer(m_leftEvent, m_name ? m_name->toWideString() : std::wstring());
    // Closed before the test is stopped, because StopTheTest() may throw and would skip the call
    // below it.
    CloseOnScreenKeyboard();
    StopTheTest();
    CloseOnScreenKeyboard();
}

// Any button other than the left one counts as accept.
void FormLogin::answerButton(int button) {
    if (button == kLeftButton)
        cancel();
    else
        accept();
}

bool FormLogin::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() == ZendalLayoutEvent::kCharacter && event.character() == 13) {
        accept();
        return false;
    }
    if (event.kind() == ZendalLayoutEvent::kCharacter &&
        event.character() == ZendalLayoutEvent::kCharacterTab) {
        focusNext();
        return false;
    }
    return handleButtonInput(event, false);
}

int FormLogin::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                           std::wstring text3, std::wstring text4, std::wstring text5) {
    const KeypadKey keypad = KeypadKeyOf(key, code);
    // The keypad's Enter makes the same attempt as accept() but posts no "RemovePopups" here, and
    // the event is reported as not handled whatever the outcome.
    if (keypad == KeypadKey::kEnter) {
        if (verifyOsLogin()) {
            clearFocusInTree();
            CloseOnScreenKeyboard();
        }
        setPressed(false);
        setPressedButton(kNoButton);
        return LayoutCode::kEventNotHandled;
    }
    // After the test is stopped the event still goes on to the base class.
    if (keypad == KeypadKey::kCancel) {
        StopTheTest();
        CloseOnScreenKeyboard();
    }
    return PromptPopupWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                          std::move(text4), std::move(text5));
}

void FormLogin::paintContent(DeviceContext dc) {
    // The label tops repeat the box tops set in build(), for example 140 and 200 at a height of
    // 400, so both places must change together.
    const int h = height();
    paintPanel(dc);
    paintButtons(dc);
    // Level with their boxes, left of them.
    dc->drawText(10, h / 2 - 60, 200, h / 2 - 20, kBlack, L"Name", Style(32));
    dc->drawText(10, h / 2, 200, h / 2 + 40, kBlack, L"Password", Style(32));
    // The message stays until a later attempt changes the status.
    if (m_status != kStatusNone) {
        const wchar_t* message = m_status == kStatusRefused ? L"PasswordError" : L"DuplicateNameError";
        dc->drawText(10, h - 35, 600, h, kRed,
                     ZendiTextManager::instance().phraseText(ZendalDataGuid(message)), Style(24));
    }
    dc->drawTextBlock(10, 10, width() - 20, 120, kBlack, m_prompt, Style(32));
    paintSeparators(dc);
    finishPanel(dc);
}
