/*
 * Drives the framework's buttons, check boxes and radio buttons with made-up pointer events and
 * checks what they post, sound, show as tooltips and draw. A fixture swaps in a clock, a window
 * procedure and desktop settings that the tests control, then paints once so that the controls
 * know where they are. Pointer events go in through the window, time moves when a test advances
 * the clock, and a timed press is noticed when the window is animated. Painting goes to a
 * recording device context that turns drawing calls into strings, which the painting tests compare
 * exactly or by prefix.
 */
#include "FrameworkDesktopSettings.h"
#include "FrameworkTestSupport.h"
#include "NarrowText.h"
#include "NimbralOSIcon.h"
#include "WindowProcedureAccess.h"
#include "ZendalDataNumber4.h"
#include "ZendalLayoutBackgroundButton.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutCheckBox.h"
#include "ZendalLayoutFlatButton.h"
#include "ZendalLayoutRadioButton.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Has a size but no picture, which is enough because the drawing double reads nothing but the
// width and height of an icon.
class SizedIcon : public NimbralOSIcon {
public:
    SizedIcon(int width, int height) {
        m_width = width;
        m_height = height;
    }
};

// The main object of the button tests: a clock the test moves and icons of the asked size.
class ButtonOSMain : public FrameworkOSMain {
public:
    std::uint32_t milliseconds() const override { return m_now; }
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override {
        // Logged as "596 48x48", so a test can tell which picture was asked for and at what size.
        m_icons.push_back(std::to_string(id) + " " + std::to_string(width) + "x" + std::to_string(height));
        return SmartCountedPtr<NimbralOSIcon>(new SizedIcon(width, height));
    }
    // Starts well above zero so that a test can set a touch tick earlier than now, such as 10000 -
    // 800 = 9200, without the unsigned value wrapping.
    std::uint32_t m_now = 10000;
    Strings m_icons;
};

// Stands in for the window procedure: it keeps the tooltips as "x,y text" and lets a test choose
// the touch tick and the system generation.
class RecordingProcedure : public WindowProcedureAccess {
public:
    void showTooltip(int x, int y, const std::wstring& text) override {
        // The text is narrowed one character at a time, so it compares reliably with a caption
        // only while the characters are plain ASCII.
        m_tooltips.push_back(std::to_string(x) + "," + std::to_string(y) + " " +
                             std::string(text.begin(), text.end()));
    }
    std::uint32_t touchDownStartTick() const override { return m_touchTick; }
    bool isWindows8OrLater() const override { return m_windows8; }

    Strings m_tooltips;
    std::uint32_t m_touchTick = 0;
    // True by default, so a test of the older behaviour has to clear it before it sends the touch.
    bool m_windows8 = true;
};

// Overrides the title bar setting alone; other settings keep the answers of the base class.
class DesktopDouble : public FrameworkDesktopSettings {
public:
    std::wstring showTitleBar() const override { return m_showTitleBar; }
    std::wstring m_showTitleBar = L"No";
};

// Looks at the three channels and not at m_none, so the caller has to filter out "no colour"
// first.
std::string Rgb(NimbralOSColor colour) {
    return "rgb(" + std::to_string(colour.m_red) + "," + std::to_string(colour.m_green) + "," +
           std::to_string(colour.m_blue) + ")";
}

// Records what the buttons draw, with their arguments and colours.
class ButtonDrawing : public NimbralOSDeviceContext {
public:
    void fillRect(int l, int t, int r, int b, NimbralOSColor c) override { add("fillRect", {l, t, r, b}, c); }
    void drawFrame(int l, int t, int r, int b, NimbralOSColor c) override {
        add("drawFrame", {l, t, r, b}, c);
    }
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor c) override {
        add("drawLine", {x1, y1, x2, y2}, c);
    }
    // The three trailing numbers are left out of the record, so no expectation can depend on them.
    void fillShadedBand(int l, int t, int r, int b, NimbralOSColor c, int, int, int) override {
        add("fillShadedBand", {l, t, r, b}, c);
    }
    void fillCircleSmooth(int x, int y, int radius, NimbralOSColor c) override {
        add("fillCircleSmooth", {x, y, radius}, c);
    }
    void drawCircleSmooth(int x, int y, int radius, NimbralOSColor c) override {
        add("drawCircleSmooth", {x, y, radius}, c);
    }
    void fillRoundRectSmooth(int l, int t, int r, int b, int d, NimbralOSColor c) override {
        add("fillRoundRectSmooth", {l, t, r, b, d}, c);
    }
    void drawRoundRectSmooth(int l, int t, int r, int b, int d, NimbralOSColor c, int pen) override {
        add("drawRoundRectSmooth", {l, t, r, b, d, pen}, c);
    }
    // Records the outer colour alone; a change to the inner colour or to the fraction would go
    // unnoticed by these tests.
    void fillRoundRectGradient(int l, int t, int r, int b, int d, NimbralOSColor outer, NimbralOSColor,
                               double) override {
        add("fillRoundRectGradient", {l, t, r, b, d}, outer);
    }
    // Bypasses add() because an icon has no colour. The size written is the icon's own, not the
    // last two arguments, and the icon must not be null.
    void drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int, int) override {
        m_calls.push_back("drawIcon " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(icon->width()) + "x" + std::to_string(icon->height()));
    }
    // The three text operations are logged as caption, label and corner, so that a test can tell
    // which way a text was drawn even when the words are the same.
    void drawFractionFittedCentred(int l, int t, int r, int b, NimbralOSColor c, const std::wstring& text,
                                   Style) override {
        add("caption '" + Narrow(text) + "'", {l, t, r, b}, c);
    }
    void drawText(int l, int t, int r, int b, NimbralOSColor c, const std::wstring& text, Style) override {
        add("label '" + Narrow(text) + "'", {l, t, r, b}, c);
    }
    void drawTextWrapped(int l, int t, int r, int b, NimbralOSColor c, const std::wstring& text, Style,
                         bool) override {
        add("corner '" + Narrow(text) + "'", {l, t, r, b}, c);
    }

    // Compares the whole string, so coordinates and colour must match as well as the operation.
    bool has(const std::string& call) const {
        return std::find(m_calls.begin(), m_calls.end(), call) != m_calls.end();
    }
    // rfind with start position 0 can match at the beginning only, so "fill" finds fillRect and
    // fillCircleSmooth but not a caption that happens to contain the word.
    bool hasPrefix(const std::string& prefix) const {
        return std::any_of(m_calls.begin(), m_calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    Strings m_calls;

private:
    // Calls in "no colour" draw nothing and are left out.
    void add(const std::string& operation, std::vector<int> arguments, NimbralOSColor colour) {
        // Returning before the call is recorded means that has() and hasPrefix() report such a
        // call as not drawn.
        if (colour.m_none)
            return;
        std::string call = operation;
        // Produces for example "fillRect 0 0 119 39 rgb(70,130,180)": operation, numbers, colour,
        // with single spaces between them.
        for (const int value : arguments)
            call += " " + std::to_string(value);
        m_calls.push_back(call + " " + Rgb(colour));
    }
};

const ZendalDataGuid kKey(L"ButtonKey");
const ZendalDataGuid kLongKey(L"ButtonLongKey");
// A click carries the button's own corner, 100 and 50, with twelve decimals. It is not the pointer
// position, which is 150,60 in most of these tests.
const std::string kX = "100.000000000000";
const std::string kY = "50.000000000000";

// Buttons at (100, 50), 120 by 40, in a top window of 800 by 600 that has been painted once, so their
// places on the drawing surface are known.
class Buttons : public FrameworkTest {
protected:
    Buttons()
        : m_buttonOS(new ButtonOSMain), m_useButtonOS(m_buttonOS), m_useProcedure(&m_procedure),
          m_useDesktop(&m_desktop) {
        // Runs after the member initialisers, so the doubles are already installed when the window
        // is made.
        m_top = topWindow();
    }

    // Adds the button to the top window; a paint then tells it its place on the drawing surface.
    template <class B> SmartCountedPtr<B> add(SmartCountedPtr<B> button) {
        // Does not paint. Tests that add a control themselves set its fields first and then call
        // paintAll().
        m_top->addChild(button);
        return button;
    }
    // Adds and paints in one step, so the button returned can take pointer events straight away.
    SmartCountedPtr<ZendalLayoutButton> button(int style = ZendalLayoutButton::kStyleShaded) {
        const auto made =
            add(SmartCountedPtr<ZendalLayoutButton>(new ZendalLayoutButton(kKey, 100, 50, 120, 40, style)));
        paintAll();
        return made;
    }
    // Paints the whole screen; answers what was drawn.
    SmartCountedPtr<ButtonDrawing> paintAll() {
        // A new context for each paint keeps calls of an earlier paint out of m_calls; an
        // expectation therefore describes one paint.
        SmartCountedPtr<ButtonDrawing> dc(new ButtonDrawing);
        m_host.paint(dc);
        return dc;
    }

    // Coordinates are those of the top window, so a point inside the button is its offset plus
    // 100,50. The answer tells whether the event was taken.
    bool send(int kind, int x, int y) { return dispatch(ZendalLayoutEvent(kind, x, y)); }
    bool pressAt(int x, int y) { return send(ZendalLayoutEvent::kLeftDown, x, y); }
    bool releaseAt(int x, int y) { return send(ZendalLayoutEvent::kLeftUp, x, y); }
    // Moves the clock and nothing else; a long press that has become due is not noticed until
    // animate() or a release follows.
    void advance(std::uint32_t ms) { m_buttonOS->m_now += ms; }

    // Each posted message as "key code text1|text2|text3|text4|text5".
    Strings posted() const {
        Strings result;
        for (const DefaultLayoutHost::Message& message : m_host.messages()) {
            std::string line = Narrow(message.id.text()) + " " + std::to_string(message.code) + " ";
            // The bar goes before every text but the first, so empty texts stay visible: a click
            // reads "ButtonKey 300 |||100.000000000000|50.000000000000".
            for (std::size_t index = 0; index < message.texts.size(); ++index)
                line += (index ? "|" : "") + Narrow(message.texts[index]);
            result.push_back(line);
        }
        return result;
    }
    // Builds the line posted() gives for a click. The first text is empty for ordinary buttons and
    // holds the chosen number for radio buttons.
    static std::string click(const ZendalDataGuid& key, const std::string& first = "") {
        return Narrow(key.text()) + " 300 " + first + "|||" + kX + "|" + kY;
    }

    // The order of these members matters: the Scoped objects are given the doubles, so the doubles
    // are declared first. Destruction runs in reverse, which removes each Scoped before the object
    // it refers to.
    SmartCountedPtr<ButtonOSMain> m_buttonOS;
    OSMainAccess::Scoped m_useButtonOS;
    RecordingProcedure m_procedure;
    DesktopDouble m_desktop;
    ZendalInstanceSeam<WindowProcedureAccess>::Scoped m_useProcedure;
    ZendalInstanceSeam<FrameworkDesktopSettings>::Scoped m_useDesktop;
    SmartCountedPtr<ProbeWindow> m_top;
};

// The release points are window coordinates. FarCorner at 220,90 is 120,40 within the button and
// still counts, while 221 gives 121 and 91 gives 41, each one pixel too far.
struct ReleaseCase {
    const char* name;
    int x;
    int y;
    bool posts;
};

// The hit bounds include the far edges (x 0..120, y 0..40 inside the button).
const ReleaseCase kReleases[] = {
    {"Inside", 150, 60, true},     {"FarCorner", 220, 90, true}, {"NearCorner", 100, 50, true},
    {"RightOfIt", 221, 60, false}, {"BelowIt", 150, 91, false},  {"FarAway", 600, 500, false},
};

TEST_F(Buttons, ReleaseInsidePostsTheClickOnceAndOutsideNothing) {
    const auto b = button();
    for (const ReleaseCase& c : kReleases) {
        SCOPED_TRACE(c.name);
        // The same button and host serve all cases, so messages and sounds of the previous case
        // have to go first.
        m_host.clearMessages();
        m_host.m_pressSounds = 0;
        ASSERT_TRUE(pressAt(150, 60));
        EXPECT_TRUE(b->isPressed());
        EXPECT_TRUE(b->hasMouseCapture());
        // Taken even far outside the button, because the press gave the button the mouse capture.
        EXPECT_TRUE(releaseAt(c.x, c.y));
        EXPECT_FALSE(b->isPressed());
        EXPECT_FALSE(b->hasMouseCapture());
        // The capture is also asked of the window class as a whole; one left behind would disturb
        // the next case.
        EXPECT_FALSE(ZendalLayoutWindow::isMouseCaptured());
        EXPECT_EQ(posted(), c.posts ? Strings{click(kKey)} : Strings{});
        EXPECT_EQ(m_host.m_pressSounds, c.posts ? 1 : 0);
    }
}

TEST_F(Buttons, MovesWhileHeldFollowWhetherThePointerIsInside) {
    const auto b = button();
    ASSERT_TRUE(pressAt(150, 60));
    // The pointer is far outside, yet the move is taken because the button still holds the
    // capture. Only the pressed look is dropped, and it returns when the pointer does.
    EXPECT_TRUE(send(ZendalLayoutEvent::kPointerMove, 400, 300));
    EXPECT_FALSE(b->isPressed());
    EXPECT_TRUE(send(ZendalLayoutEvent::kPointerMove, 160, 70));
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(releaseAt(160, 70));
    EXPECT_EQ(posted(), Strings{click(kKey)});
}

TEST_F(Buttons, DisabledOrInvisibleButtonTakesNothing) {
    for (const bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "disabled" : "invisible");
        // Removes the button of the previous round, which would otherwise lie at the same place as
        // the new one.
        m_top->removeAllChildren();
        const auto b = button();
        // With a long press set, an enabled button would take the finger touch below, so the
        // refusal can be put down to the button's state.
        b->setLongPress(kLongKey, 1.0);
        if (disabled)
            b->m_disabled = true;
        else
            b->setFeatureId(L"FeatureNobodyShows");
        EXPECT_FALSE(pressAt(150, 60));
        EXPECT_FALSE(send(ZendalLayoutEvent::kFirstFingerDown, 150, 60));
        EXPECT_FALSE(b->hasMouseCapture());
        EXPECT_FALSE(b->isPressed());
        // No press was accepted, so there is no capture that could bring the release to the
        // button.
        EXPECT_FALSE(releaseAt(150, 60));
        EXPECT_TRUE(posted().empty());
        EXPECT_EQ(m_host.m_pressSounds, 0);
    }
}

// The cases separate two ways in which the wait can end: noticed by the main loop while the button
// is held, or found to be over when the button is released.
struct LongPressCase {
    const char* name;
    std::uint32_t heldMs;
    // Whether the main loop turns (animate every 100 ms) while the button is held.
    bool loopTurns;
    // False when the long press has already fired during the hold: the button has then let go of
    // the capture and the release is no longer its own.
    bool releaseTaken;
    bool postsLongKey;
};

const LongPressCase kLongPresses[] = {
    {"HeldPastTheWait", 1200, true, false, true},
    {"ReleasedBeforeTheWait", 500, true, true, false},
    {"ReleasedAfterTheWaitBeforeTheLoopTurned", 1200, false, true, true},
};

TEST_F(Buttons, LongPressPostsItsKeyOnceAndNoClickFollows) {
    for (const LongPressCase& c : kLongPresses) {
        SCOPED_TRACE(c.name);
        m_top->removeAllChildren();
        m_host.clearMessages();
        const auto b = button();
        b->setLongPress(kLongKey, 1.0);
        ASSERT_TRUE(pressAt(150, 60));
        // 1200 ms makes twelve steps and the wait of 1.0 s is reached at the tenth, so the loop
        // still turns twice after the long press is due. 500 ms ends after five steps, well before
        // it.
        for (std::uint32_t held = 0; held < c.heldMs; held += 100) {
            advance(100);
            if (c.loopTurns)
                m_top->animate();
        }
        EXPECT_EQ(releaseAt(150, 60), c.releaseTaken);
        // One more turn after the release. The list read next must hold exactly one message, so a
        // second long press or a click on top of it would fail here.
        m_top->animate();
        EXPECT_EQ(posted(), Strings{c.postsLongKey ? click(kLongKey) : click(kKey)});
        EXPECT_FALSE(b->hasMouseCapture());
        EXPECT_FALSE(b->isPressed());
    }
}

TEST_F(Buttons, LongPressWaitComesFromTheDesktopSettings) {
    // The settings double does not override this wait, so the expected second is not a number set
    // by the fixture.
    EXPECT_DOUBLE_EQ(LongPressWaitSecs(), 1.0);
}

TEST_F(Buttons, TouchDownStartsALongPressCountedFromTheFingerDown) {
    // Without a long press a finger touch has nothing to start, so the button leaves it alone and
    // takes no capture.
    const auto plain = button();
    EXPECT_FALSE(send(ZendalLayoutEvent::kFirstFingerDown, 150, 60));
    EXPECT_FALSE(plain->hasMouseCapture());

    m_top->removeAllChildren();
    const auto b = button();
    b->setLongPress(kLongKey, 1.0);
    // The finger touched 800 ms before the touch event reached the button.
    m_procedure.m_touchTick = m_buttonOS->m_now - 800;
    // 20 pixels of slack below the button for a finger.
    EXPECT_FALSE(send(ZendalLayoutEvent::kFirstFingerDown, 150, 111));
    // The button ends at 50 + 40 = 90, and 20 more gives 110 as the last row accepted; 111 was
    // refused just before.
    ASSERT_TRUE(send(ZendalLayoutEvent::kFirstFingerDown, 150, 110));
    EXPECT_TRUE(b->isPressed());
    // The finger went down at 9200 and the clock now reaches 10199, which is 999 ms held. The next
    // millisecond completes the 1.0 s, so this pair of steps pins the exact limit.
    advance(199);
    m_top->animate();
    EXPECT_TRUE(posted().empty());
    advance(1);
    m_top->animate();
    EXPECT_EQ(posted(), Strings{click(kLongKey)});

    // The left press made up from that touch is dropped; the next one presses again.
    m_host.clearMessages();
    // The touch is over; from here on the events are mouse presses.
    m_procedure.m_touchTick = 0;
    // Taken but without capture, which is how the dropped press shows. Its release therefore finds
    // no owner and is not taken.
    EXPECT_TRUE(pressAt(150, 60));
    EXPECT_FALSE(b->hasMouseCapture());
    EXPECT_FALSE(releaseAt(150, 60));
    EXPECT_TRUE(pressAt(150, 60));
    EXPECT_TRUE(b->hasMouseCapture());
    EXPECT_TRUE(releaseAt(150, 60));
    EXPECT_EQ(posted(), Strings{click(kKey)});
}

TEST_F(Buttons, TouchDownOnOlderSystemsDoesNothing) {
    m_procedure.m_windows8 = false;
    const auto b = button();
    b->setLongPress(kLongKey, 1.0);
    // The answer is true here although nothing starts, so the missing capture and pressed state
    // are what show that the touch had no effect.
    EXPECT_TRUE(send(ZendalLayoutEvent::kFirstFingerDown, 150, 60));
    EXPECT_FALSE(b->hasMouseCapture());
    EXPECT_FALSE(b->isPressed());
}

TEST_F(Buttons, HoverOverAnIconButtonShowsTheCaptionNearItsCorner) {
    // The expected caption is read from the text manager, so the test does not depend on its
    // wording.
    const std::string caption = Narrow(ZendiTextManager::instance().phraseText(kKey));
    const auto withIcon = add(SmartCountedPtr<ZendalLayoutButton>(new ZendalLayoutButton(
        kKey, 100, 50, 120, 40, SmartCountedPtr<NimbralOSIcon>(new SizedIcon(32, 32)), 1)));
    paintAll();
    EXPECT_TRUE(send(ZendalLayoutEvent::kPointerMove, 150, 60));
    m_desktop.m_showTitleBar = L"Yes";
    EXPECT_TRUE(send(ZendalLayoutEvent::kPointerMove, 150, 60));
    // The button's far corner is at 220,90. The tooltip is expected 10 pixels before it without a
    // title bar and 30 before it with one, although the pointer stayed at 150,60.
    EXPECT_EQ(m_procedure.m_tooltips, (Strings{"210,80 " + caption, "190,60 " + caption}));

    m_procedure.m_tooltips.clear();
    withIcon->m_tooltipOnHover = false;
    EXPECT_FALSE(send(ZendalLayoutEvent::kPointerMove, 150, 60));
    m_top->removeAllChildren();
    // A button without an icon shows its caption already, so hovering over it gives no tooltip and
    // the move is not taken.
    button();
    EXPECT_FALSE(send(ZendalLayoutEvent::kPointerMove, 150, 60));
    EXPECT_TRUE(m_procedure.m_tooltips.empty());
}

TEST_F(Buttons, CheckBoxTogglesItsValueAndPostsNothing) {
    // The test keeps its own handle on the value it gives to the box, so it can read what a click
    // wrote.
    const SmartCountedPtr<ZendalData> value(new ZendalDataNumber4(0));
    const auto box =
        add(SmartCountedPtr<ZendalLayoutCheckBox>(new ZendalLayoutCheckBox(kKey, 100, 50, 200, 36, 1)));
    box->m_value = value;
    box->m_onValue = 1;
    paintAll();
    // The value starts at 0 and the box's on value is 1, so three clicks go on, off and on again.
    const std::vector<int> expected = {1, 0, 1};
    for (const int after : expected) {
        ASSERT_TRUE(pressAt(150, 60));
        ASSERT_TRUE(releaseAt(150, 60));
        EXPECT_EQ(value->toInt(), after);
    }
    // A release outside is taken but leaves the value at 1 and makes no sound, which is why three
    // sounds are expected after four presses.
    ASSERT_TRUE(pressAt(150, 60));
    ASSERT_TRUE(releaseAt(500, 60));
    EXPECT_EQ(value->toInt(), 1);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(m_host.m_pressSounds, 3);
    // A refresh is accepted under the box's own key and refused under another one.
    EXPECT_EQ(box->handleEvent(kKey, LayoutCode::kRefresh, {}, {}, {}, {}, {}),
              LayoutCode::kEventHandledUsual);
    EXPECT_EQ(box->handleEvent(L"Other", LayoutCode::kRefresh, {}, {}, {}, {}, {}),
              LayoutCode::kEventNotHandled);
}

TEST_F(Buttons, RadioButtonPostsItsOnValueOrZeroWhenAlreadyChosen) {
    const SmartCountedPtr<ZendalData> value(new ZendalDataNumber4(2));
    const auto chosen =
        add(SmartCountedPtr<ZendalLayoutRadioButton>(new ZendalLayoutRadioButton(kKey, 100, 50, 200, 36, 1)));
    chosen->m_value = value;
    chosen->m_onValue = 2;
    paintAll();
    ASSERT_TRUE(pressAt(150, 60));
    ASSERT_TRUE(releaseAt(150, 60));
    // Changing the on value, not the data, turns the same button into one that is not chosen: the
    // value is still 2.
    chosen->m_onValue = 3;
    ASSERT_TRUE(pressAt(150, 60));
    ASSERT_TRUE(releaseAt(150, 60));
    EXPECT_EQ(posted(), (Strings{click(kKey, "0"), click(kKey, "3")}));
    // The radio button reports the choice and does not store it; the value has to be changed by
    // whoever receives the message.
    EXPECT_EQ(value->toInt(), 2);
    EXPECT_EQ(chosen->handleEvent(kKey, LayoutCode::kRefresh, {}, {}, {}, {}, {}),
              LayoutCode::kEventHandledUsual);
}

TEST_F(Buttons, BackgroundButtonClicksWithoutPressedState) {
    const auto area = add(SmartCountedPtr<ZendalLayoutBackgroundButton>(
        new ZendalLayoutBackgroundButton(kKey, 100, 50, 120, 40, 1)));
    paintAll();
    ASSERT_TRUE(pressAt(150, 60));
    EXPECT_FALSE(area->isPressed());
    ASSERT_TRUE(releaseAt(150, 60));
    // A second press released outside adds neither a message nor a sound, so one of each is
    // expected at the end.
    ASSERT_TRUE(pressAt(150, 60));
    ASSERT_TRUE(releaseAt(400, 60));
    EXPECT_EQ(posted(), Strings{click(kKey)});
    EXPECT_EQ(m_host.m_pressSounds, 1);
    const auto dc = paintAll();
    // The complete list is compared, so any extra drawing would fail. The lines run from 10 to
    // 110, leaving out 10 pixels at both ends, half of the corner size 20.
    EXPECT_EQ(dc->m_calls,
              (Strings{"drawRoundRectSmooth 0 0 120 40 20 1 rgb(192,192,192)",
                       "drawLine 10 0 110 0 rgb(255,255,255)", "drawLine 10 40 110 40 rgb(255,255,255)"}));
}

// ---- painting

TEST_F(Buttons, ShadedButtonDrawsItsStates) {
    const std::string caption = Narrow(ZendiTextManager::instance().phraseText(kKey));
    const auto b = button();
    b->setBackgroundColour({200, 200, 200, 0, false});
    auto dc = paintAll();
    // Drawing is relative to the button, so its corner at 100,50 becomes 0,0, and 120 by 40 ends
    // at 119,39.
    EXPECT_TRUE(dc->has("fillShadedBand 0 0 119 39 rgb(200,200,200)"));
    EXPECT_TRUE(dc->has("caption '" + caption + "' 0 0 118 39 rgb(0,0,0)"));

    b->setPressed(true);
    dc = paintAll();
    EXPECT_TRUE(dc->has("fillRect 0 0 119 39 rgb(70,130,180)"));
    EXPECT_FALSE(dc->hasPrefix("fillShadedBand"));
    EXPECT_TRUE(dc->has("caption '" + caption + "' 0 0 118 39 rgb(255,255,255)"));

    // The pressed state is cleared first so that the disabled look is tested alone.
    b->setPressed(false);
    b->m_disabled = true;
    dc = paintAll();
    EXPECT_FALSE(dc->hasPrefix("fillShadedBand"));
    EXPECT_TRUE(dc->has("drawFrame 0 0 119 39 rgb(255,192,192)"));
    EXPECT_TRUE(dc->has("caption '" + caption + "' 0 0 118 39 rgb(128,128,128)"));

    // Enabled again, so the darker grey of the caption comes from the feature that is not shown
    // and not from the disabled state.
    b->m_disabled = false;
    b->setFeatureId(L"FeatureNobodyShows");
    dc = paintAll();
    EXPECT_TRUE(dc->has("caption '" + caption + "' 0 0 118 39 rgb(64,64,64)"));
}

TEST_F(Buttons, PlainStyleFillsOnlyWhilePressed) {
    const auto b = button(ZendalLayoutButton::kStylePlain);
    b->setBackgroundColour({200, 200, 200, 0, false});
    // The prefix covers all the fill operations that the context records, so no kind of background
    // may be drawn.
    EXPECT_FALSE(paintAll()->hasPrefix("fill"));
    b->setPressed(true);
    EXPECT_TRUE(paintAll()->has("fillRect 0 0 119 39 rgb(70,130,180)"));
    // The button is still pressed here; only the showing of that state is switched off.
    b->setShowsPressedState(false);
    EXPECT_FALSE(paintAll()->hasPrefix("fill"));
}

// icons holds what is asked of newIcon() during a paint; calls holds the first drawing calls of
// that paint and not the whole list.
struct ShapeCase {
    int style;
    int width;
    int height;
    Strings icons;
    Strings calls;
};

// The pairs sit on both sides of a limit: height 55 takes the 48 picture and 56 the 64 one, width
// 100 takes 96x60 and 101 takes 188x56. In style 3 the picture is centred: (120 - 48) / 2 = 36 and
// (55 - 48) / 2 = 3, while 64 in a height of 56 starts at -4.
const ShapeCase kShapes[] = {
    {3, 120, 55, {"596 48x48"}, {"drawIcon 36 3 48x48"}},
    {3, 120, 56, {"596 64x64"}, {"drawIcon 28 -4 64x64"}},
    {2, 100, 70, {"317 96x60"}, {"fillRoundRectSmooth 2 11 96 64 14 rgb(255,255,255)", "drawIcon 2 9 96x60"}},
    {2,
     101,
     70,
     {"317 188x56"},
     {"fillRoundRectSmooth 2 11 97 68 10 rgb(255,255,255)", "drawIcon 2 12 188x56"}},
};

TEST_F(Buttons, TileAndBarStylesPickTheirPicturesBySize) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        m_top->removeAllChildren();
        const auto b = add(SmartCountedPtr<ZendalLayoutButton>(
            new ZendalLayoutButton(kKey, 100, 50, c.width, c.height, c.style)));
        // The log is emptied after the button is made, so the expected request must come from the
        // paint itself.
        m_buttonOS->m_icons.clear();
        const auto dc = paintAll();
        EXPECT_EQ(m_buttonOS->m_icons, c.icons);
        // Cuts the list to the length of the expectation, because the caption and other drawing
        // may follow the background.
        Strings background(dc->m_calls.begin(), dc->m_calls.begin() + static_cast<long>(c.calls.size()));
        EXPECT_EQ(background, c.calls);
        // A disabled bar or tile still draws it.
        b->m_disabled = true;
        m_buttonOS->m_icons.clear();
        paintAll();
        EXPECT_EQ(m_buttonOS->m_icons, c.icons);
    }
}

TEST_F(Buttons, StatusLightShowsTheIndicator) {
    const auto b = button();
    bool on = true;
    // The button keeps a pointer and reads it at each paint, so changing the variable is enough to
    // change the light. The variable has to stay alive while the button can be painted.
    b->m_indicator = &on;
    EXPECT_TRUE(paintAll()->has("fillCircleSmooth 112 10 5 rgb(0,255,0)"));
    on = false;
    EXPECT_TRUE(paintAll()->has("fillCircleSmooth 112 10 5 rgb(196,196,196)"));
}

TEST_F(Buttons, IconHidesTheCaptionUnlessCaptionOverIcon) {
    const auto b = add(SmartCountedPtr<ZendalLayoutButton>(new ZendalLayoutButton(
        kKey, 100, 50, 120, 40, SmartCountedPtr<NimbralOSIcon>(new SizedIcon(32, 32)), 1)));
    b->setCornerText(L"F2");
    auto dc = paintAll();
    // The icon is centred: (120 - 32) / 2 = 44 and (40 - 32) / 2 = 4.
    EXPECT_TRUE(dc->has("drawIcon 44 4 32x32"));
    EXPECT_FALSE(dc->hasPrefix("caption"));
    EXPECT_TRUE(dc->has("corner 'F2' 3 26 116 39 rgb(0,0,0)"));
    b->m_captionOverIcon = true;
    EXPECT_TRUE(paintAll()->hasPrefix("caption"));
}

TEST_F(Buttons, FlatButtonKeepsItsFaceWhilePressed) {
    const auto flat =
        add(SmartCountedPtr<ZendalLayoutFlatButton>(new ZendalLayoutFlatButton(kKey, 100, 50, 120, 40)));
    EXPECT_EQ(flat->style(), ZendalLayoutButton::kStyleShaded);
    // Pressed before the paint, so the face below is the one drawn in the pressed state.
    flat->setPressed(true);
    const auto dc = paintAll();
    // The face is the first three calls; it ends at 115,35, four short of the 119,39 reached by
    // the gradient beneath it.
    const Strings face(dc->m_calls.begin(), dc->m_calls.begin() + 3);
    EXPECT_EQ(face, (Strings{"fillRoundRectGradient 0 0 119 39 10 rgb(255,255,255)",
                             "fillRoundRectSmooth 0 0 115 35 10 rgb(196,196,196)",
                             "drawRoundRectSmooth 0 0 115 35 10 1 rgb(64,64,64)"}));
    // fillRect is how a pressed shaded button draws its solid background, and the flat one must
    // not do so despite having the same style.
    EXPECT_FALSE(dc->hasPrefix("fillRect"));
}

TEST_F(Buttons, CheckBoxAndRadioButtonDrawTheirMarks) {
    const SmartCountedPtr<ZendalData> value(new ZendalDataNumber4(1));
    const auto box =
        add(SmartCountedPtr<ZendalLayoutCheckBox>(new ZendalLayoutCheckBox(kKey, 100, 50, 200, 36, 1)));
    box->m_value = value;
    box->m_onValue = 1;
    box->m_label = L"Hold";
    // Font size 20: a box of 10 at top 13, the label from x 19.
    auto dc = paintAll();
    // The value equals the on value, so the mark is drawn, inset by 3 on every side of the box.
    // The full list also fixes the order: mark, frame, label.
    EXPECT_EQ(dc->m_calls, (Strings{"fillRect 3 16 7 20 rgb(0,0,0)", "drawFrame 0 13 10 23 rgb(0,0,0)",
                                    "label 'Hold' 19 0 200 36 rgb(0,0,0)"}));
    // The value stays 1 and no longer matches, so the whole box is filled white instead of being
    // marked.
    box->m_onValue = 2;
    EXPECT_TRUE(paintAll()->has("fillRect 0 13 10 23 rgb(255,255,255)"));

    m_top->removeAllChildren();
    const auto radio =
        add(SmartCountedPtr<ZendalLayoutRadioButton>(new ZendalLayoutRadioButton(kKey, 100, 50, 200, 36, 1)));
    radio->m_value = value;
    radio->m_onValue = 1;
    radio->m_label = L"Up";
    // A ring of 9 at top 13, radius 4.
    dc = paintAll();
    // The centre is at 13 + 4 = 17 down and 4 across; the mark is a dot of radius 1 inside the
    // ring.
    EXPECT_EQ(dc->m_calls,
              (Strings{"fillCircleSmooth 4 17 1 rgb(0,0,0)", "drawCircleSmooth 4 17 4 rgb(0,0,0)",
                       "label 'Up' 19 0 200 36 rgb(0,0,0)"}));
    radio->m_onValue = 2;
    EXPECT_TRUE(paintAll()->has("fillCircleSmooth 4 17 4 rgb(255,255,255)"));
}

TEST_F(Buttons, CheckBoxWithoutValueThrowsWhenClicked) {
    // m_value is left unset on purpose. The press still works because the value is first needed
    // when the release toggles it.
    add(SmartCountedPtr<ZendalLayoutCheckBox>(new ZendalLayoutCheckBox(kKey, 100, 50, 200, 36, 1)));
    ASSERT_TRUE(pressAt(150, 60));
    EXPECT_THROW(releaseAt(150, 60), BaseException);
}

} // namespace
