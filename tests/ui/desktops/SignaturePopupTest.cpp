// The signature popup: the login option, the system login through a PAM test service that permits or
// denies every account (root only), the session's user refused whatever its letter case or domain part,
// the order of the accepted signature's messages, cancel stopping the test once, Tab and the boxes.

#include "PromptPopupsTestSupport.h"

#include "FormLogin.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvRun.h"
#include "KvTest.h"
#include "OperatorPrompts.h"
#include "OsLoginOption.h"
#include "PopupOpeners.h"
#include "SessionUserName.h"
#include "ZendalData.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextConversion.h"

#include <unistd.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using Texts = std::vector<std::wstring>;

// The cases run as processes side by side: each names its services by its own process, so one
// case's clean-up never takes away the service another is signing through.
const std::string kPermitName = "vantrel-sign-permit-" + std::to_string(::getpid());
const std::string kDenyName = "vantrel-sign-deny-" + std::to_string(::getpid());
// These two point into the strings above, so the strings must be defined first and must not be
// changed afterwards: within one file, globals are initialised from top to bottom.
const char* const kPermit = kPermitName.c_str();
const char* const kDeny = kDenyName.c_str();

// A PAM service that permits (or denies) every account, for as long as the object lives.
class PamTestService {
public:
    // The stream is a temporary that dies at the end of the statement, so the file is flushed and
    // closed before the constructor returns and a login may use the service at once. Both the auth
    // and the account line name the same module, so one answer decides both stages. Writing under
    // /etc/pam.d needs root, so callers test rootOnly() first.
    PamTestService(const char* name, const char* module) : m_path(std::string("/etc/pam.d/") + name) {
        std::ofstream(m_path) << "auth required " << module << "\naccount required " << module << "\n";
    }
    // Runs on an early return from a failed ASSERT too, so the service file does not stay behind
    // in the system's PAM directory.
    ~PamTestService() { std::filesystem::remove(m_path); }

private:
    std::string m_path;
};

// Gives each test a running KvTest whose current run holds one comment coefficient. The popup
// finds the test through the global gKvTestPtr, and a cancel leaves its reason in that comment,
// where stopReason() reads it.
class SignaturePopupTest : public PromptPopupFixture {
protected:
    void SetUp() override {
        PromptPopupFixture::SetUp();
        m_test = MakeCounted<KvTest>();
        m_run = MakeCounted<KvRun>();
        m_comment = KvCoefficientPtr(new KvCommentDiscoveredCoefficient());
        m_run->coefficients().push_back(m_comment);
        m_test->setCurrentRun(m_run);
        m_test->setRunning(true);
        gKvTestPtr = m_test;
        // The PAM options are shared static state, so this setting outlasts any single form until
        // TearDown replaces the options.
        FormLogin::pamOptions().failDelay = false;
    }
    void TearDown() override {
        // Assigning a fresh object resets the service name chosen by a test as well as failDelay,
        // so neither carries over to the next test.
        FormLogin::pamOptions() = PamLogin::Options();
        ForgetOsLoginOption();
        gKvTestPtr.reset();
        PromptPopupFixture::TearDown();
    }
    void options(int osLogin, const std::string& domain = {}) {
        // The file is written first and the remembered option dropped after it. In the other
        // order, or without the second step, a loop over several OsLogin values could go on using
        // the value of an earlier pass.
        writeDataFile("Settings/Vantrel.ini", "[Options]\r\nOsLogin=" + std::to_string(osLogin) +
                                                  "\r\nOsDomainName=" + domain + "\r\n");
        ForgetOsLoginOption();
    }
    // The effective user id counts here, since it decides whether PamTestService may write its
    // file.
    static bool rootOnly() { return ::geteuid() == 0; }
    static SmartCountedPtr<FormLogin> popup() {
        // The fifth number, 20, is the longest text the boxes take; the layout test below reads it
        // back as maxLength of both editors.
        SmartCountedPtr<FormLogin> login(
            new FormLogin(0, 0, 500, 300, 20, L"Sign step 4", L"AskDone", L"AskCancel", L"AskDone", L""));
        login->build();
        return login;
    }
    // The boxes' values as typed and stored (no box keeps the focus, which would store its edit again).
    static void type(FormLogin& login, const std::wstring& name, const std::wstring& password) {
        login.clearFocusInTree();
        login.name()->fromWideString(name);
        login.password()->fromWideString(password);
    }
    // The signature as the accept button gives it: the messages posted.
    Texts sign(const std::wstring& name, const std::wstring& password, int* status = nullptr) {
        // Each call builds its own form, so the status handed back belongs to this signature alone
        // and not to an earlier one.
        const auto login = popup();
        type(*login, name, password);
        // Marked only after the form is built and filled, so the answer holds nothing but what the
        // press on the accept button posts.
        const std::size_t mark = postMark();
        // On the 500 by 300 form the accept button lies at the lower right, at (400, 280); the
        // cancel button is hit at (100, 280).
        play(*login, {Press(400, 280), Release(400, 280)});
        if (status)
            *status = login->status();
        EXPECT_TRUE(login->password()->toWideString().empty()) << "the password is wiped after the check";
        return answersSince(mark);
    }
    std::wstring stopReason() const { return m_comment->valueHolder()->toWideString(); }

    KvTestPtr m_test;
    KvRunPtr m_run;
    KvCoefficientPtr m_comment;
};

// Comparing with this list checks the order too: the answer goes out before the popups are
// removed. The name is the first text of AskDone and the other four are empty, so the password is
// not passed on in the message.
const Texts kSigned = {L"AskDone(alice,,,,)", L"RemovePopups"};

TEST_F(SignaturePopupTest, WithoutTheSystemLoginNoSignatureIsAccepted) {
    if (!rootOnly())
        GTEST_SKIP() << "a PAM test service needs root";
    // The service would let everybody in, so a refusal in this test can come only from the OsLogin
    // option.
    const PamTestService permit(kPermit, "pam_permit.so");
    FormLogin::pamOptions().service = kPermit;
    // The next test signs with 1, 2 and 3. These values lie outside that range on both sides, and
    // each must leave the system login off.
    for (const int osLogin : {0, 4, -1}) {
        options(osLogin);
        int status = -1;
        EXPECT_TRUE(sign(L"alice", L"pw", &status).empty()) << osLogin;
        EXPECT_EQ(status, FormLogin::kStatusRefused) << osLogin;
    }
}

TEST_F(SignaturePopupTest, AnAcceptedOtherUserPostsAskDoneThenRemovePopups) {
    if (!rootOnly())
        GTEST_SKIP() << "a PAM test service needs root";
    const PamTestService permit(kPermit, "pam_permit.so");
    const PamTestService deny(kDeny, "pam_deny.so");
    // Each pass signs twice with the same name and password, first through the permitting and then
    // through the denying service. The different outcomes show that the PAM answer decides.
    for (const int osLogin : {1, 2, 3}) {
        options(osLogin, "example.test");
        FormLogin::pamOptions().service = kPermit;
        // Emptied so that every pass starts from the case in which the popup has to add the
        // session's user by itself.
        m_test->excludedSigners().clear();
        EXPECT_EQ(sign(L"alice", L"pw"), kSigned) << osLogin;
        FormLogin::pamOptions().service = kDeny;
        int status = -1;
        EXPECT_TRUE(sign(L"alice", L"pw", &status).empty()) << osLogin;
        EXPECT_EQ(status, FormLogin::kStatusRefused) << osLogin;
    }
    // The last pass signed twice after the list was emptied, yet one entry is expected: the second
    // signature must not add the name again.
    EXPECT_EQ(m_test->excludedSigners(), Texts{Vantrel::Text::FromUtf8(SessionUserName())})
        << "the session's user is excluded once the list was found empty";
}

TEST_F(SignaturePopupTest, TheSessionsUserCannotSignInAnyLetterCaseOrDomainForm) {
    if (!rootOnly())
        GTEST_SKIP() << "a PAM test service needs root";
    const PamTestService permit(kPermit, "pam_permit.so");
    FormLogin::pamOptions().service = kPermit;
    options(2, "example.test");
    std::wstring session = Vantrel::Text::FromUtf8(SessionUserName());
    ASSERT_FALSE(session.empty());
    std::wstring upper = session;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    for (const std::wstring& name : {session, upper, session + L"@example.test", L"EXAMPLE\\" + upper}) {
        int status = -1;
        EXPECT_TRUE(sign(name, L"pw", &status).empty()) << Vantrel::Text::ToUtf8(name);
        // The service permits every account, so this status, unlike kStatusRefused, shows that the
        // exclusion list turned the name down.
        EXPECT_EQ(status, FormLogin::kStatusNotAllowed) << Vantrel::Text::ToUtf8(name);
    }
    // Another name on the test's list is refused the same way.
    m_test->excludedSigners().push_back(L"Bob");
    int status = -1;
    EXPECT_TRUE(sign(L"bob", L"pw", &status).empty());
    EXPECT_EQ(status, FormLogin::kStatusNotAllowed);
    // A name that is not on the list still signs under the same options, so the refusals above are
    // not a general block.
    EXPECT_EQ(sign(L"alice", L"pw"), kSigned);
}

TEST_F(SignaturePopupTest, EnterAndTheKeypadsEnterSignTooTheKeypadWithoutRemovePopups) {
    if (!rootOnly())
        GTEST_SKIP() << "a PAM test service needs root";
    const PamTestService permit(kPermit, "pam_permit.so");
    FormLogin::pamOptions().service = kPermit;
    options(1);
    auto login = popup();
    type(*login, L"alice", L"pw");
    std::size_t mark = postMark();
    // Key 13 is Enter; it must give the same two messages as a press on the accept button.
    play(*login, {Key(13)});
    EXPECT_EQ(answersSince(mark), kSigned);
    // A new form is needed because the first one has finished its signature and its password box
    // was wiped after the check.
    login = popup();
    type(*login, L"alice", L"pw");
    mark = postMark();
    // The keypad's event goes straight to the form's handler. It returns 6200 and posts the answer
    // alone, without RemovePopups.
    EXPECT_EQ(login->handleEvent(ZendalDataGuid(L"KeyboardEnterField"), 300, {}, {}, {}, {}, {}), 6200);
    EXPECT_EQ(answersSince(mark), Texts{L"AskDone(alice,,,,)"});
}

TEST_F(SignaturePopupTest, CancelStopsTheTestOnceAndTheKeyboardsCancelWithoutRemovePopups) {
    // No PAM service is installed for cancelling, so this test runs without root.
    options(1);
    const auto login = popup();
    std::size_t mark = postMark();
    play(*login, {Press(100, 280), Release(100, 280)});
    // The form was given AskCancel as an event name, but the button must not post it: it stops the
    // test itself and only asks for the popups to be removed.
    EXPECT_EQ(answersSince(mark), Texts{L"RemovePopups"});
    EXPECT_FALSE(m_test->isRunning());
    EXPECT_EQ(stopReason(), FormLogin::kCancelText);

    // The test is set running again and the comment emptied, because otherwise the checks after
    // the second cancel would pass on what the first one left.
    m_test->setRunning(true);
    m_comment->setValueText(L"");
    mark = postMark();
    // The on-screen keyboard's way out stops the test with the same reason but posts nothing at
    // all.
    login->handleEvent(ZendalDataGuid(L"Quit"), 300, {}, {}, {}, {}, {});
    EXPECT_TRUE(answersSince(mark).empty());
    EXPECT_FALSE(m_test->isRunning());
    EXPECT_EQ(stopReason(), FormLogin::kCancelText);
}

TEST_F(SignaturePopupTest, TheBoxesTabAndTheRegionsAboveTheBand) {
    options(0);
    const auto login = popup();
    // An ASSERT, since the two lines below index the children: the name box comes first and the
    // password box second.
    ASSERT_EQ(login->children().size(), 2u);
    const auto& name = dynamic_cast<const ZendalLayoutEditBox&>(*login->children()[0]);
    const auto& password = dynamic_cast<const ZendalLayoutEditBox&>(*login->children()[1]);
    EXPECT_EQ(std::make_tuple(name.x(), name.y(), name.width()), std::make_tuple(154, 90, 232));
    EXPECT_EQ(std::make_tuple(password.x(), password.y()), std::make_tuple(154, 150));
    EXPECT_EQ(name.editor()->maxLength(), 20);
    EXPECT_EQ(password.editor()->maxLength(), 20);
    EXPECT_FALSE(name.editor()->isMasked());
    EXPECT_TRUE(password.editor()->isMasked());
    EXPECT_TRUE(name.isFocused());
    // Key 9 is Tab. The focus starts on the name box, so a single Tab has to reach the password
    // box.
    play(*login, {Key(9)});
    EXPECT_TRUE(password.isFocused()) << "Tab moves to the password box";
    const std::size_t mark = postMark();
    // One click falls between the tops of the two boxes, at 90 and 150, and the other near the
    // upper left corner. Neither may sign or cancel, so nothing is posted and the test keeps
    // running.
    play(*login, {Press(250, 120), Release(250, 120), Press(20, 20), Release(20, 20)});
    EXPECT_TRUE(answersSince(mark).empty());
    EXPECT_TRUE(m_test->isRunning());
}

TEST_F(SignaturePopupTest, TheAskStepsOpenerAndTheRefusedLook) {
    options(0);
    AskPromptField field;
    // The prompt contains a bare percent sign and a %s with no argument behind it, so opening the
    // form also covers text that looks like a format string.
    field.prompt = L"Approve lot 100% of %s";
    field.events = {L"AskDone", L"AskCancel", L"AskDone", L"AskCancel"};
    ShowAskLogin(field);
    FormLogin* shown = newestForm<FormLogin>();
    // An ASSERT, because the pointer is used right below and would be null if the opener had made
    // no form.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::make_pair(shown->width(), shown->height()), std::make_pair(500, 300));
    type(*shown, L"alice", L"");
    const std::size_t mark = postMark();
    play(*shown, {Press(100, 280), Release(100, 280)});
    EXPECT_EQ(answersSince(mark), Texts{L"RemovePopups"}) << "the ask step's signature has no cancel event";

    const auto login = popup();
    type(*login, L"alice", L"secret");
    play(*login, {Key(13)});
    // OsLogin is 0 here, so the signature is refused without any PAM service, and the refused look
    // can be checked without root.
    EXPECT_EQ(login->status(), FormLogin::kStatusRefused);
    EXPECT_EQ(lookOf(*login, "SignatureRefused"), "");
}

} // namespace
