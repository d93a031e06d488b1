/*
 * Exercises a button that steps through the entries of a list and keeps the current position in a
 * shared data value. The fixture's make() builds the button over a list and a fresh value; the
 * tests then feed it input, named events, paint and layout calls. Results are read back from that
 * value, from the events recorded by the top window and from the calls recorded by the device
 * context. A click sends an event with the old and new position first and only then changes the
 * value.
 */
#include "SettingsPagesTestSupport.h"

#include "ZendalLayoutOrderedListButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Button = ZendalLayoutOrderedListButton<SimpleListManager>;
using Strings = std::vector<std::string>;

class OrderedListButton : public ListButtonTest {
protected:
    SmartCountedPtr<Button> make(const SmartCountedPtr<SimpleListManager>& list, int position) {
        // The manager lists of the product outlive their buttons; these live as long as the test.
        m_lists.push_back(list);
        // Each call replaces m_value, so the tests read the position of the button made last; an
        // earlier button is no longer visible through it.
        m_value = number(position);
        return SmartCountedPtr<Button>(new Button(L"SelChannel", 0, 0, 100, 30, m_value, list.get(), L"cName", false));
    }

    std::vector<SmartCountedPtr<SimpleListManager>> m_lists;
    SmartCountedPtr<ZendalData> m_value;
};

TEST_F(OrderedListButton, AClickTellsTheTopWindowBeforeThePositionMovesOnAndWraps) {
    const SmartCountedPtr<Button> button = make(entries({L"A", L"B", L"C"}), 2);
    int valueDuringCall = -1;
    // The value is sampled while the event is being delivered. It still reads 2 there and 0 after
    // the click, which proves the order of telling and storing.
    m_top->m_onEvent = [&] { valueDuringCall = m_value->toInt(); };

    click(*button, 10, 10);
    // The recorded event holds the id, the code 300, the old position, the new position and three
    // empty texts. In a list of three, position 2 steps to 0.
    EXPECT_EQ(m_top->m_events, Strings({"SelChannel 300 [2] [0] [] [] []"}));
    EXPECT_EQ(valueDuringCall, 2);
    EXPECT_EQ(m_value->toInt(), 0);
    EXPECT_EQ(m_host.m_pressSounds, 1);
    EXPECT_TRUE(m_host.messages().empty());
    EXPECT_FALSE(button->hasMouseCapture());
    EXPECT_FALSE(button->isPressed());

    click(*button, 10, 10);
    EXPECT_EQ(m_top->m_events.back(), "SelChannel 300 [0] [1] [] [] []");
    EXPECT_EQ(m_value->toInt(), 1);
}

struct Release {
    int x;
    int y;
    bool click;
};

TEST_F(OrderedListButton, AReleaseCountsAsAClickOnlyWithinTheEnlargedArea) {
    // The area reaches 20 px past the left edge and 10 px past the top and bottom, bounds
    // included: -20, -10 and 40 still click, while -21, -11 and 41 do not. The press is at 10,10
    // each time, so only the release decides.
    const Release releases[] = {
        {-15, 10, true}, {10, 30 + 8, true}, {-20, -10, true}, {0, 40, true},
        {-21, 10, false}, {10, -11, false}, {10, 41, false},
    };
    for (const Release& release : releases) {
        SCOPED_TRACE(std::to_string(release.x) + "," + std::to_string(release.y));
        const SmartCountedPtr<Button> button = make(entries({L"A", L"B"}), 0);
        m_top->m_events.clear();
        int closeFlag = 0;
        button->handleInput(at(ZendalLayoutEvent::kLeftDown, 10, 10), &closeFlag);
        button->handleInput(at(ZendalLayoutEvent::kLeftUp, release.x, release.y), &closeFlag);
        EXPECT_EQ(m_value->toInt(), release.click ? 1 : 0);
        EXPECT_EQ(m_top->m_events.size(), release.click ? 1u : 0u);
        // The capture must end on a release outside too, or the button would go on holding the
        // mouse after a cancelled click.
        EXPECT_FALSE(button->hasMouseCapture());
    }
    // The right edge of the area is 20 px beyond the width, which the fit set to 50.
    const SmartCountedPtr<Button> button = make(entries({L"A", L"B"}), 0);
    EXPECT_EQ(button->hitRight(), button->width() + 20);
    EXPECT_EQ(button->hitBottom(), 40);
}

TEST_F(OrderedListButton, APressIsTakenOnlyInsideTheAreaAndOnlyWhileVisible) {
    const SmartCountedPtr<Button> button = make(entries({L"A", L"B"}), 0);
    button->setPosition(100, 100);
    m_top->addChild(button);

    // The button lies at 100,100, so this press is 15 px above it and misses the 10 px margin. The
    // next one is 15 px to the left and exactly 10 px above, and both are within reach.
    EXPECT_FALSE(dispatch(press(110, 100 - 15)));
    EXPECT_FALSE(button->hasMouseCapture());
    EXPECT_TRUE(dispatch(press(100 - 15, 100 - 10)));
    EXPECT_TRUE(button->hasMouseCapture());
    EXPECT_TRUE(button->isPressed());

    // Moving out while held shows it unpressed, moving back in pressed again.
    int closeFlag = 0;
    // At 25 px to the left the pointer is past the 20 px margin. The button is still held, so
    // moving back in can show it pressed without a new press.
    button->handleInput(at(ZendalLayoutEvent::kPointerMove, -25, 5), &closeFlag);
    EXPECT_FALSE(button->isPressed());
    button->handleInput(at(ZendalLayoutEvent::kPointerMove, 5, 5), &closeFlag);
    EXPECT_TRUE(button->isPressed());
    button->handleInput(at(ZendalLayoutEvent::kLeftUp, 5, 5), &closeFlag);

    const SmartCountedPtr<Button> hidden = make(entries({L"A", L"B"}), 0);
    hidden->setFeatureId(L"Hidden");
    // The hidden button answers true, so the press counts as consumed, yet it starts neither a
    // capture nor a pressed state.
    EXPECT_TRUE(hidden->handleInput(press(5, 5), &closeFlag));
    EXPECT_FALSE(hidden->hasMouseCapture());
    EXPECT_FALSE(hidden->isPressed());
    // Other kinds are consumed and change nothing.
    EXPECT_TRUE(hidden->handleInput(at(ZendalLayoutEvent::kRightDown, 5, 5), &closeFlag));
    EXPECT_EQ(m_value->toInt(), 0);
}

struct NamedEvent {
    const wchar_t* id;
    int code;
    const wchar_t* text1;
    const wchar_t* text2;
    int answer;
    int position;
    Strings events;
};

TEST_F(OrderedListButton, ARefreshForItsOwnIdSelectsThePositionAndOthersAreNotTaken) {
    // The answer is 6202 when the button takes the event, even if the position lies outside the
    // list, and 6200 when the id or code is not its own. The id is compared with case. The first
    // text is passed on as it came, so "5" appears although the button stands at 2; an unreadable
    // second text selects position 0 but is forwarded as "x".
    const NamedEvent cases[] = {
        {L"SelChannel", 303, L"5", L"1", 6202, 1, {"SelChannel 300 [5] [1] [] [] []"}},
        {L"SelChannel", 303, L"0", L"x", 6202, 0, {"SelChannel 300 [0] [x] [] [] []"}},
        // Outside the list: nothing changes and nobody is told.
        {L"SelChannel", 303, L"0", L"3", 6202, 2, {}},
        {L"SelChannel", 303, L"0", L"-1", 6202, 2, {}},
        {L"SelOther", 303, L"0", L"1", 6200, 2, {}},
        {L"selchannel", 303, L"0", L"1", 6200, 2, {}},
        {L"SelChannel", 300, L"0", L"1", 6200, 2, {}},
    };
    for (const NamedEvent& event : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(event.id) + " " + std::to_string(event.code) + " " +
                     Vantrel::Text::ToUtf8(event.text2));
        const SmartCountedPtr<Button> button = make(entries({L"A", L"B", L"C"}), 2);
        m_top->m_events.clear();
        EXPECT_EQ(button->handleEvent(event.id, event.code, event.text1, event.text2, L"t3", L"t4", L"t5"),
                  event.answer);
        EXPECT_EQ(m_value->toInt(), event.position);
        EXPECT_EQ(m_top->m_events, event.events);
    }
}

TEST_F(OrderedListButton, AnEmptyListIsNeverStepped) {
    const SmartCountedPtr<Button> button = make(entries({}), 0);
    // With no entry to step to, the click must stop before the sound, the event and the change of
    // position.
    click(*button, 10, 10);
    EXPECT_TRUE(m_top->m_events.empty());
    EXPECT_EQ(m_host.m_pressSounds, 0);
    EXPECT_EQ(m_value->toInt(), 0);
}

TEST_F(OrderedListButton, ThePageMayKeepThePositionToItself) {
    const SmartCountedPtr<Button> button = make(entries({L"A", L"B", L"C"}), 1);
    // From here the button only announces the move from 1 to 2 and leaves the value to its page. A
    // refresh event with code 303 is still answered as taken, but does not move the value either.
    button->setPageSetsIndex(true);
    click(*button, 10, 10);
    EXPECT_EQ(m_top->m_events, Strings({"SelChannel 300 [1] [2] [] [] []"}));
    EXPECT_EQ(m_value->toInt(), 1);
    EXPECT_EQ(button->handleEvent(L"SelChannel", 303, L"1", L"0", L"", L"", L""), 6202);
    EXPECT_EQ(m_value->toInt(), 1);
}

TEST_F(OrderedListButton, PaintsAWhiteSunkenBoxAShadedStripAndTheStoredCaption) {
    const SmartCountedPtr<Button> button = make(entries({L"Alpha", L"Beta"}), 1);
    button->setWidth(120);
    button->setTextColour({1, 2, 3, 0, false});
    button->paint(m_dc);

    // The strip is made of horizontal lines in pure greys, from x 100 to 119, the last 20 px of
    // the width of 120. Their order in the call list is the order of the shades.
    std::vector<int> greys;
    Strings lines;
    for (const DrawCall& call : m_dc->m_calls) {
        if (call.operation != "drawLine")
            continue;
        EXPECT_EQ(call.colour.m_red, call.colour.m_green);
        EXPECT_EQ(call.colour.m_red, call.colour.m_blue);
        greys.push_back(call.colour.m_red);
        EXPECT_EQ(call.arguments[0], 100);
        EXPECT_EQ(call.arguments[2], 119);
    }
    std::vector<int> expected;
    // This gives 20 shades from 255 down to 179 in steps of 4; the next loop adds 9 from 175 to
    // 159 in steps of 2. Together they make 29 lines, one less than the height of 30.
    for (int grey = 255; grey >= 179; grey -= 4)
        expected.push_back(grey);
    for (int grey = 175; grey >= 159; grey -= 2)
        expected.push_back(grey);
    EXPECT_EQ(greys, expected);

    // Returns the first call of that operation, or a default DrawCall when there was none.
    const auto find = [&](const std::string& operation) {
        for (const DrawCall& call : m_dc->m_calls)
            if (call.operation == operation)
                return call;
        return DrawCall{};
    };
    EXPECT_EQ(find("fillRect").text(), "fillRect 0 0 100 29 @0,0");
    EXPECT_EQ(find("drawSunkenFrame").text(), "drawSunkenFrame 0 0 100 29 @0,0");
    EXPECT_EQ(find("drawFrame").text(), "drawFrame 99 0 119 29 @0,0");
    const DrawCall caption = find("drawTextCentred");
    EXPECT_EQ(caption.text(), "drawTextCentred 4 0 99 29 @0,0");
    EXPECT_EQ(m_dc->m_captions, std::vector<std::wstring>({L"Beta"}));
    // "AppColorText", not the window's own text colour.
    const NimbralOSColor appText = m_colours.colourOf(L"AppColorText");
    EXPECT_EQ(caption.colour.m_red, appText.m_red);
    EXPECT_EQ(caption.colour.m_green, appText.m_green);
}

TEST_F(OrderedListButton, AHiddenButtonDrawsOnlyItsCaption) {
    const SmartCountedPtr<Button> button = make(entries({L"Alpha"}), 0);
    button->setFeatureId(L"Hidden");
    button->paint(m_dc);
    Strings operations;
    for (const DrawCall& call : m_dc->m_calls)
        operations.push_back(call.operation);
    EXPECT_EQ(operations, Strings({"drawTextCentred"}));
}

struct Fit {
    std::vector<std::wstring> names;
    std::map<std::wstring, int> widths;
    int width;
};

TEST_F(OrderedListButton, TheWidthFitsTheWidestCaptionPlusForty) {
    // The widest caption counts wherever it stands in the list: 137 + 40 = 177. Below that the
    // minimum of 50 holds, as for 9 + 40 = 49 or an empty list.
    const Fit fits[] = {
        {{}, {}, 50},
        {{L"", L""}, {}, 50},
        {{L"a", L"b"}, {{L"a", 4}, {L"b", 9}}, 50},
        {{L"short", L"widest", L"mid"}, {{L"short", 60}, {L"widest", 137}, {L"mid", 90}}, 177},
    };
    for (const Fit& fit : fits) {
        // The text widths must be in place before make(), because the button already fits itself
        // while it is constructed.
        m_dc->m_widths = fit.widths;
        const SmartCountedPtr<Button> button = make(entries(fit.names), 0);
        EXPECT_EQ(button->width(), fit.width);
        EXPECT_EQ(button->height(), 30);
        EXPECT_EQ(m_dc->m_acquired, 0);
    }
}

TEST_F(OrderedListButton, ARefitWithAParentKeepsTheRightEdge) {
    m_dc->m_widths = {{L"A", 60}};
    const SmartCountedPtr<Button> loose = make(entries({L"A"}), 0);
    loose->setPosition(200, 5);
    const SmartCountedPtr<Button> placed = make(entries({L"A"}), 0);
    placed->setPosition(200, 5);
    m_top->addChild(placed);

    // Both buttons started at 60 + 40 = 100 px and now need 112. The placed one keeps its right
    // edge at 300 and moves to 300 - 112 = 188; the loose one keeps x and grows to the right.
    m_dc->m_widths = {{L"A", 72}};
    loose->layoutAll(20);
    placed->layoutAll(20);
    EXPECT_EQ(loose->width(), 112);
    EXPECT_EQ(loose->x(), 200);
    EXPECT_EQ(placed->width(), 112);
    EXPECT_EQ(placed->x(), 188);
    EXPECT_EQ(placed->y(), 5);
}

TEST_F(OrderedListButton, MissingPartsThrowAndChangeNoGeometry) {
    const SmartCountedPtr<Button> button = make(entries({L"A"}), 0);
    m_host.setTopWindow({});
    EXPECT_THROW(click(*button, 5, 5), BaseException);
    m_host.setDeviceContext({});
    // The width is noted after the failed click, so the comparison covers only the refit without a
    // device context, which must throw before it resizes anything.
    const int width = button->width();
    EXPECT_THROW(button->layoutAll(20), BaseException);
    EXPECT_EQ(button->width(), width);
}

} // namespace
