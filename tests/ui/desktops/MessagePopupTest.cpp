// The message popup (styles, hint line, the pending event of the first paint, dismissing it) and the
// popup openers (centring, the minimised main window, the toggle of popup toolbars).

#include "DesktopsTestSupport.h"

#include "GoldenImage.h"
#include "LayoutBreakoutWindow.h"
#include "LayoutModalWindow.h"
#include "MainWindowState.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPDeviceContext.h"
#include "PopupDismissedFlag.h"
#include "PopupMessageBox.h"
#include "PopupOpeners.h"
#include "ZendalLayoutLabel.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

using Texts = std::vector<std::wstring>;

// Gives the tests a fixed client area of 1024 by 768. The expected places of centred popups are
// computed from these two numbers, so changing them here means changing those expectations too.
class ClientOSMain : public KeysOSMain {
public:
    int clientWidth() const override { return 1024; }
    int clientHeight() const override { return 768; }
};

// The dismissed flag and the minimised state are set through free functions, so they outlive a
// single test. The fixture puts both into a known state before each test, because a case that
// expects the dismissed flag to stay false would otherwise see what an earlier click left behind.
class MessagePopupTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        SetPopupDismissedFlag(false);
        SetMainWindowMinimized(false);
    }
    void TearDown() override {
        SetMainWindowMinimized(false);
        DesktopFixture::TearDown();
    }
    // The box is always 400 by 250 at the origin, and the layout and centring expectations below
    // are derived from that size. With the default arguments it has no pending event and does not
    // exit when dismissed.
    static SmartCountedPtr<PopupMessageBox> box(int style, bool exitOnDismiss = false, std::wstring pending = {}) {
        return SmartCountedPtr<PopupMessageBox>(new PopupMessageBox(0, 0, 400, 250, std::wstring(L"Fault 7"),
                                                                    std::move(pending), style, exitOnDismiss));
    }
    // Sends one event at (50, 50), a point inside the 400 by 250 box, and requires the popup to
    // report it as handled. This holds for every kind passed in, even a release that had no press
    // before it. The close value is not looked at, since these tests judge a click by its posts.
    static void input(PopupMessageBox& popup, int kind) {
        int close = 0;
        EXPECT_TRUE(popup.handleInput(ZendalLayoutEvent(kind, 50, 50), &close));
    }
    Texts posted(std::size_t mark) const { return postedSinceMark(mark); }

    // Must be declared before m_useClient, which is constructed from it. Members die in reverse
    // order, so the scoped access ends before this reference is given up. Both exist before SetUp
    // runs, since the test framework constructs the fixture first.
    SmartCountedPtr<ClientOSMain> m_client{new ClientOSMain};
    OSMainAccess::Scoped m_useClient{m_client};
};

// One click sequence and its outcome: the event kinds in the order they are sent, the posts
// expected from them, and the state of the dismissed flag at the end.
struct DismissCase {
    const char* name;
    bool exitOnDismiss;
    std::vector<int> events;
    Texts posts;
    bool dismissed;
};

// The test framework finds this function by argument type and uses it to print a parameter, so a
// failure shows the case name instead of the raw bytes of the struct.
void PrintTo(const DismissCase& c, std::ostream* out) {
    *out << c.name;
}

// Kind 4 is the press and 5 the release. A post needs both in that order: 5 alone gives nothing,
// and a 17 between them does not break the pair. The popup does not remember having posted, so 4,
// 5, 4, 5 posts twice. With exitOnDismiss the same click posts Exit instead of RemovePopups and
// leaves the dismissed flag false.
const DismissCase kDismissCases[] = {
    {"PressAndRelease", false, {4, 17, 5}, {L"RemovePopups(,,,,Pause5)"}, true},
    {"ReleaseWithoutPress", false, {5, 17}, {}, false},
    {"TwoClicksTwoPosts", false, {4, 5, 4, 5}, {L"RemovePopups(,,,,Pause5)", L"RemovePopups(,,,,Pause5)"}, true},
    {"FatalErrorExits", true, {4, 5}, {L"Exit(,,,,Pause5)"}, false},
};

class MessagePopupDismissTest : public MessagePopupTest, public testing::WithParamInterface<DismissCase> {};

TEST_P(MessagePopupDismissTest, AClickPostsItsOneMessage) {
    const DismissCase& c = GetParam();
    const SmartCountedPtr<PopupMessageBox> popup = box(PopupMessageBox::kStyleError, c.exitOnDismiss);
    // Taken after the popup is constructed, so only posts caused by the events are compared.
    const std::size_t mark = postMark();
    for (const int kind : c.events)
        input(*popup, kind);
    EXPECT_EQ(posted(mark), c.posts);
    EXPECT_EQ(PopupDismissedFlag(), c.dismissed);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clicks, MessagePopupDismissTest, testing::ValuesIn(kDismissCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessagePopupTest, ThePendingEventGoesOutAtTheFirstPaintOnly) {
    TestSurface surface(400, 250);
    const ZendalLayoutWindow::DeviceContext dc(new NimbralOSXPDeviceContext(surface.surface()));
    const SmartCountedPtr<PopupMessageBox> popup = box(PopupMessageBox::kStyleNotice, false, L"Print2");
    std::size_t mark = postMark();
    // Two paints must leave a single Print2, so the popup has to forget its pending event once it
    // is posted; a repaint would otherwise post it again.
    popup->paint(dc);
    popup->paint(dc);
    EXPECT_EQ(posted(mark), Texts{L"Print2"});
    const SmartCountedPtr<PopupMessageBox> plain = box(PopupMessageBox::kStyleNotice);
    // Moves the mark forward so that the Print2 of the first popup is not counted against the one
    // without a pending event.
    mark = postMark();
    plain->paint(dc);
    EXPECT_TRUE(posted(mark).empty());
}

TEST_F(MessagePopupTest, StylesGiveTheirColoursFontAndHintLine) {
    // Looked up in the phrase table rather than written out, so the check holds whatever wording
    // the table gives for this key.
    const std::wstring hint = ZendiTextManager::instance().phraseText(ZendalDataGuid(L"PressAnywhereToContinue"));
    struct Style {
        int style;
        NimbralOSColor background;
        NimbralOSColor text;
        bool hint;
    };
    const Style styles[] = {
        {0, {255, 255, 0}, {0, 0, 0}, false},
        {1, {255, 0, 0}, {255, 255, 255}, true},
        {3, {192, 192, 192}, {0, 0, 0}, false},
        {4, {255, 255, 0}, {0, 0, 0}, true},
    };
    for (const Style& s : styles) {
        const SmartCountedPtr<PopupMessageBox> popup = box(s.style);
        const NimbralOSColor background = popup->backgroundColour();
        EXPECT_EQ(std::make_tuple(background.m_red, background.m_green, background.m_blue),
                  std::make_tuple(s.background.m_red, s.background.m_green, s.background.m_blue)) << s.style;
        const ZendalLayoutWindow& message = *popup->messageLabel();
        // The red channel is enough here, because the expected text colours are only black (0) and
        // white (255).
        EXPECT_EQ(message.textColour().m_red, s.text.m_red) << s.style;
        // The message label keeps a margin of 10 on each side: 400 - 20 = 380 wide and 250 - 20 =
        // 230 high. It has the same rectangle with and without a hint line, so the hint takes no
        // room from it.
        EXPECT_EQ(std::make_tuple(message.x(), message.y(), message.width(), message.height()),
                  std::make_tuple(10, 10, 380, 230)) << s.style;
        EXPECT_EQ(static_cast<bool>(popup->hintLabel()), s.hint) << s.style;
        if (s.hint) {
            const auto& label = dynamic_cast<const ZendalLayoutLabel&>(*popup->hintLabel());
            EXPECT_EQ(label.text(), hint);
            EXPECT_EQ(label.placementMode(), ZendalLayoutWindow::kPlaceBottomCentre);
        }
        // Compares two truth values: style 3 must use size 32, and the other styles must use some
        // other size, whichever it is.
        EXPECT_EQ(message.textStyle()->fontSize() == 32, s.style == 3) << s.style;
    }
}

TEST_F(MessagePopupTest, TheFourStylesLookAsTheyDid) {
    for (const int style : {0, 1, 3, 4}) {
        // A new surface for each style, so no pixels of the previous popup can get into the
        // comparison.
        TestSurface surface(400, 250);
        const ZendalLayoutWindow::DeviceContext dc(new NimbralOSXPDeviceContext(surface.surface()));
        const SmartCountedPtr<PopupMessageBox> popup(new PopupMessageBox(
            0, 0, 400, 250, std::wstring(L"The load cell is not connected. Check its cable and press anywhere."), {},
            style, false));
        popup->paint(dc);
        // An empty result means the picture matches. The style number is part of the image name,
        // for example MessagePopupStyle3, so each style has its own golden image.
        EXPECT_EQ(CompareWithGolden(surface, "MessagePopupStyle" + std::to_string(style)), "") << style;
    }
}

TEST_F(MessagePopupTest, AContentPopupOpensCentredOrAtTheMinimisedPlace) {
    // The frame is 5 larger than the box in both directions, 405 by 255. Centred in 1024 by 768,
    // integer division puts it at 619 / 2 = 309 and 513 / 2 = 256.
    const auto frame = OpenContentPopup(box(1), 800, 500, true, true);
    ASSERT_EQ(popupCount(), 1u);
    EXPECT_EQ(m_product.popups().newest(), frame);
    EXPECT_EQ(std::make_pair(frame->x(), frame->y()), std::make_pair((1024 - 405) / 2, (768 - 255) / 2));
    EXPECT_TRUE(frame->isModal());
    // Set only after the first popup is open, so both places are covered in one test. TearDown
    // clears it again.
    SetMainWindowMinimized(true);
    const auto minimised = OpenContentPopup(box(1), 800, 500, true, true);
    EXPECT_EQ(std::make_pair(minimised->x(), minimised->y()), std::make_pair(700, 100));
    EXPECT_EQ(popupCount(), 2u) << "content popups are always pushed";
}

TEST_F(MessagePopupTest, ASecondPopupToolbarClosesTheOpenOneAndOpensNothing) {
    // Makes a new window on each call, all with the same id. The second call to OpenPopup
    // therefore gets a different object from the open one, and the toggle cannot depend on being
    // handed the same pointer.
    const auto toolbar = [] {
        return SmartCountedPtr<ZendalLayoutWindow>(new LayoutBreakoutWindow(ZendalDataGuid(kDesktopPopupId), 30, 40, 200, 60,
                                                                            LayoutBreakoutWindow::kSlideFromAbove));
    };
    const auto first = toolbar();
    OpenPopup(first, {}, false);
    ASSERT_EQ(popupCount(), 1u);
    EXPECT_EQ(std::make_pair(first->x(), first->y()), std::make_pair(30, 40)) << "not centred";
    // The count goes 1, 0, 1: this call closes the open toolbar and drops the new one, and the
    // next call finds nothing open and opens again.
    OpenPopup(toolbar(), {}, false);
    EXPECT_EQ(popupCount(), 0u);
    OpenPopup(toolbar(), {}, false);
    EXPECT_EQ(popupCount(), 1u);
}

TEST_F(MessagePopupTest, QuickErrorShowsTheLiteralTextAndRemovePopupsClosesIt) {
    // The text contains %s on purpose: it must reach the label unchanged, which shows that it is
    // not used as a format string.
    EXPECT_EQ(send(L"QuickError", {L"Axis %s lost", L""}), 6200);
    ASSERT_EQ(popupCount(), 1u);
    const auto& frame = dynamic_cast<LayoutModalWindow&>(*m_product.popups().newest());
    // The message box is the first child of the frame's panel. A cast to a reference throws on a
    // wrong type, so a different content fails the test instead of being misread.
    const auto& shown = dynamic_cast<PopupMessageBox&>(*frame.panel()->children().at(0));
    EXPECT_EQ(dynamic_cast<const ZendalLayoutLabel&>(*shown.messageLabel()).text(), L"Axis %s lost");
    EXPECT_EQ(shown.style(), PopupMessageBox::kStyleError);
    EXPECT_EQ(send(L"RemovePopups"), 6200);
    EXPECT_EQ(popupCount(), 0u);
}

TEST_F(MessagePopupTest, TheMessageEventsChooseSizeStyleAndText) {
    struct Message {
        const wchar_t* key;
        Texts texts;
        int style;
        int width;
        std::wstring text;
        bool closesOutside;
    };
    // Gives the expected text for events that show a phrase. MeasuringFailed has a fixed key, and
    // the two temporary popups use their argument as the key, while PermanentError, FatalError and
    // TimedMessage show their argument as it is.
    const auto phrase = [](const wchar_t* key) { return ZendiTextManager::instance().phraseText(ZendalDataGuid(key)); };
    const Message messages[] = {
        {L"MeasuringFailed", {}, 1, 400, phrase(L"ErrM001_MeasFail"), true},
        {L"TemporaryPopup", {L"Printing"}, 4, 400, phrase(L"Printing"), true},
        {L"AlwaysTemporaryPopup", {L"Printing"}, 0, 400, phrase(L"Printing"), true},
        {L"PermanentError", {L"No board"}, 1, 400, L"No board", true},
        {L"FatalError", {L"Gone"}, 1, 400, L"Gone", false},
        {L"TimedMessage", {L"Hold on"}, 3, 500, L"Hold on", true},
    };
    for (const Message& m : messages) {
        // Empties the list before each event, because the popup of the previous message would
        // otherwise still be counted and the check for exactly one would fail.
        m_product.popups().clear();
        EXPECT_EQ(send(m.key, m.texts), 6200) << m.key;
        ASSERT_EQ(popupCount(), 1u) << m.key;
        auto& frame = dynamic_cast<LayoutModalWindow&>(*m_product.popups().newest());
        const auto& shown = dynamic_cast<PopupMessageBox&>(*frame.panel()->children().at(0));
        EXPECT_EQ(shown.style(), m.style) << m.key;
        EXPECT_EQ(shown.width(), m.width) << m.key;
        EXPECT_EQ(dynamic_cast<const ZendalLayoutLabel&>(*shown.messageLabel()).text(), m.text) << m.key;
        // Only FatalError must stay open when the user presses outside it.
        EXPECT_EQ(frame.closesOnOutsidePress(), m.closesOutside) << m.key;
    }
}

} // namespace
