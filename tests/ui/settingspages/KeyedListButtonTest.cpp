/*
 * Exercises ZendalLayoutKeyedListButton over a SimpleListManager: what a click, a refresh event
 * and a paint do to the bound value, to the messages posted to the host and to the events the top
 * window receives. The entries are keyed E0, E1 and so on, with the given names as captions. The
 * bound value holds the key, while events and messages carry the index as text, so the
 * expectations keep switching between the two.
 */
#include "SettingsPagesTestSupport.h"

#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutKeyedListButton.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Button = ZendalLayoutKeyedListButton<SimpleListManager>;
using Strings = std::vector<std::string>;

class KeyedListButton : public ListButtonTest {
protected:
    // Replaces m_value on each call, so m_value belongs to the button made last; a test that makes
    // several has to check them one at a time.
    SmartCountedPtr<Button> make(const std::vector<std::wstring>& names, const std::wstring& value) {
        m_value = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(value));
        return SmartCountedPtr<Button>(new Button(L"cId", 0, 0, 200, 30, m_value, entries(names), L"cName", true));
    }
    std::wstring caption(Button& button) {
        m_dc->m_captions.clear();
        button.paintContent(m_dc);
        return m_dc->m_captions.empty() ? L"(none)" : m_dc->m_captions.back();
    }

    SmartCountedPtr<ZendalData> m_value;
};

struct Step {
    const wchar_t* value;
    const char* shownBefore;
    const char* after;
    Strings posted;
    const char* topEvent;
};

TEST_F(KeyedListButton, AClickStepsToTheNextEntryAndAnnouncesItInOrder) {
    // With E2 the caption before the click is C, and the step goes to index 3, so the value
    // becomes E3. E4 is the last of five entries and wraps round to E0.
    const Step steps[] = {
        {L"E2", "C", "E3",
         {"PausePainting 300 [] [] [] [] []", "ComboBoxUpdated 300 [E3] [3] [] [] [cName]",
          "AllowPainting 300 [] [] [] [] [Pause1]"},
         "cId 300 [E2] [3] [] [] []"},
        {L"E4", "E", "E0",
         {"PausePainting 300 [] [] [] [] []", "ComboBoxUpdated 300 [E0] [0] [] [] [cName]",
          "AllowPainting 300 [] [] [] [] [Pause1]"},
         "cId 300 [E4] [0] [] [] []"},
        // A value that is no entry shows its phrase and steps to the first entry.
        {L"NoSuchEntry", "Text Not Found", "E0",
         {"PausePainting 300 [] [] [] [] []", "ComboBoxUpdated 300 [E0] [0] [] [] [cName]",
          "AllowPainting 300 [] [] [] [] [Pause1]"},
         "cId 300 [NoSuchEntry] [0] [] [] []"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(step.value));
        const SmartCountedPtr<Button> button = make({L"A", L"B", L"C", L"D", L"E"}, step.value);
        // Whatever was recorded while the button was made is dropped, so the comparisons below see
        // the click alone.
        m_host.clearMessages();
        m_top->m_events.clear();
        std::wstring valueDuringCall;
        m_top->m_onEvent = [&] { valueDuringCall = m_value->toWideString(); };
        EXPECT_EQ(Vantrel::Text::ToUtf8(caption(*button)), step.shownBefore);

        click(*button, 5, 15);
        EXPECT_EQ(Vantrel::Text::ToUtf8(m_value->toWideString()), step.after);
        EXPECT_EQ(posted(), step.posted);
        EXPECT_EQ(m_top->m_events, Strings({step.topEvent}));
        // The top window is told before the value is written: during its call the value still
        // holds the old key, and the event brings that old key together with the new index.
        EXPECT_EQ(valueDuringCall, step.value);
    }
}

TEST_F(KeyedListButton, OnlyAReleaseInsideItsOwnRectangleSteps) {
    const SmartCountedPtr<Button> button = make({L"A", L"B"}, L"E0");
    const int w = button->width();
    int closeFlag = 0;
    const auto release = [&](int x, int y) {
        button->handleInput(at(ZendalLayoutEvent::kLeftDown, 5, 5), &closeFlag);
        button->handleInput(at(ZendalLayoutEvent::kPointerMove, x, y), &closeFlag);
        // Read between the move and the release, when the pressed state shows whether the pointer
        // counts as over the button.
        const bool pressed = button->isPressed();
        button->handleInput(at(ZendalLayoutEvent::kLeftUp, x, y), &closeFlag);
        return pressed;
    };
    EXPECT_FALSE(release(w + 1, 5));
    EXPECT_FALSE(release(5, -1));
    EXPECT_EQ(m_value->toWideString(), L"E0");
    EXPECT_TRUE(m_host.messages().empty());
    // The right and bottom edges belong to the button: x equal to the width and y equal to the
    // height of 30 still step, while one pixel further right does not.
    EXPECT_TRUE(release(w, 30));
    EXPECT_EQ(m_value->toWideString(), L"E1");
    EXPECT_FALSE(button->hasMouseCapture());
    EXPECT_FALSE(button->isPressed());
}

TEST_F(KeyedListButton, ARefreshSelectsByIndexAndOutsideTheListChangesNothing) {
    struct Case {
        const wchar_t* id;
        int code;
        const wchar_t* text2;
        int answer;
        const wchar_t* value;
        std::size_t events;
    };
    // The second text is read as an index into three entries. "2" picks E2, empty or unreadable
    // text counts as 0, and 3 and -1 fall outside and leave the value alone, though the answer is
    // still 6202. Another id, or code 300, is answered with 6200.
    const Case cases[] = {
        {L"cId", 303, L"2", 6202, L"E2", 1}, {L"cId", 303, L"", 6202, L"E0", 1},
        {L"cId", 303, L"junk", 6202, L"E0", 1}, {L"cId", 303, L"3", 6202, L"start", 0},
        {L"cId", 303, L"-1", 6202, L"start", 0}, {L"other", 303, L"1", 6200, L"start", 0},
        {L"cId", 300, L"1", 6200, L"start", 0},
    };
    for (const Case& event : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(event.id) + " " + Vantrel::Text::ToUtf8(event.text2));
        const SmartCountedPtr<Button> button = make({L"A", L"B", L"C"}, L"start");
        m_top->m_events.clear();
        EXPECT_EQ(button->handleEvent(event.id, event.code, L"t1", event.text2, L"t3", L"t4", L"t5"), event.answer);
        EXPECT_EQ(m_value->toWideString(), event.value);
        EXPECT_EQ(m_top->m_events.size(), event.events);
        if (event.events == 1) {
            // The forwarded event repeats the incoming text unchanged, so "junk" stays "junk"
            // although index 0 was used.
            EXPECT_EQ(m_top->m_events[0], "cId 300 [t1] [" + Vantrel::Text::ToUtf8(event.text2) + "] [] [] []");
        }
    }
}

TEST_F(KeyedListButton, AnEmptyListIsNeverStepped) {
    const SmartCountedPtr<Button> button = make({}, L"E0");
    click(*button, 5, 5);
    EXPECT_EQ(m_value->toWideString(), L"E0");
    EXPECT_TRUE(m_host.messages().empty());
    EXPECT_TRUE(m_top->m_events.empty());
    EXPECT_EQ(m_host.m_pressSounds, 0);
    EXPECT_EQ(button->width(), 50);
}

TEST_F(KeyedListButton, DrawsLeftAlignedInAppTextAndWhiteWhileHidden) {
    m_dc->m_widths = {{L"Beta", 130}};
    const SmartCountedPtr<Button> button = make({L"Alpha", L"Beta"}, L"E1");
    // The width follows the captions and not the 200 passed in: Beta measures 130 and the button
    // comes out 40 wider.
    EXPECT_EQ(button->width(), 170);
    button->paint(m_dc);
    const DrawCall& last = m_dc->m_calls.back();
    EXPECT_EQ(last.text(), "drawTextLeft 6 0 149 29 @0,0");
    const NimbralOSColor appText = m_colours.colourOf(L"AppColorText");
    EXPECT_EQ(last.colour.m_blue, appText.m_blue);
    EXPECT_EQ(m_dc->m_captions.back(), L"Beta");
    // Background and border are the ordered button's.
    EXPECT_EQ(m_dc->m_calls.front().text(), "fillRect 0 0 150 29 @0,0");

    button->setFeatureId(L"Hidden");
    m_dc->m_calls.clear();
    button->paintContent(m_dc);
    ASSERT_EQ(m_dc->m_calls.size(), 1u);
    EXPECT_EQ(m_dc->m_calls[0].colour.m_red, 255);
    EXPECT_EQ(m_dc->m_calls[0].colour.m_green, 255);
    EXPECT_EQ(m_dc->m_calls[0].colour.m_blue, 255);
}

TEST_F(KeyedListButton, AListMadeForTheButtonGoesWithItsLastHolder) {
    SmartCountedPtr<SimpleListManager> list = entries({L"A", L"B"});
    // A raw pointer holds no reference, so it identifies the list without keeping it alive.
    SimpleListManager* const raw = list.get();
    std::vector<SmartCountedPtr<Button>> buttons;
    for (int i = 0; i < 20; ++i)
        buttons.emplace_back(new Button(L"cId", 0, 0, 200, 30, SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"E0")),
                                        list, L"cName", true));
    // The test's own reference goes first, then 19 of the 20 buttons; the one left must still hold
    // the same list and step through it.
    list = {};
    buttons.resize(1);
    EXPECT_EQ(buttons[0]->choices(), raw);
    click(*buttons[0], 5, 5);
    EXPECT_EQ(buttons[0]->boundValue()->toWideString(), L"E1");
    buttons.clear(); // the sanitizer reports the list if it outlived its last button
}

} // namespace
