/*
 * Tests the toolbar's buttons, groups, colour picker and side handles by clicking them, or
 * painting them, and looking at the result. Clicks go through dispatch() to controls placed under
 * m_top, and the messages they post are read back from m_host. Painting goes to a recording device
 * context, whose calls are compared as text. Session, theme and colour settings come from small
 * in-memory classes; the session and theme ones are put in place by a Scoped seam for the length
 * of a test.
 */
#include "FrameworkAppSettings.h"
#include "FrameworkLayoutSession.h"
#include "FrameworkTestSupport.h"
#include "LayoutCodes.h"
#include "LayoutColorPickerWindow.h"
#include "LayoutLanguageButton.h"
#include "LayoutModeButton.h"
#include "LayoutMoveableSides.h"
#include "LayoutToolbarSubgroup.h"
#include "LayoutUserButton.h"
#include "NarrowText.h"
#include "NimbralOSIcon.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class Toolbars : public FrameworkTest {
protected:
    Toolbars() { m_top = topWindow(); }

    // The button keeps no mode of its own but works on the variable behind key, so buttons given
    // the same pointer share one current mode. It covers y from 10 to 50, which is why the tests
    // click at y = 20.
    SmartCountedPtr<LayoutModeButton> modeButton(const ZendalDataGuid& id, int x, ZendalDataGuid* key) {
        SmartCountedPtr<LayoutModeButton> button(
            new LayoutModeButton(id, x, 10, 80, 40, key, ZendalLayoutButton::kStylePlain, false));
        m_top->addChild(button);
        return button;
    }
    void click(int x, int y) {
        dispatch(press(x, y));
        dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y));
    }
    // Writes each message as its id, a bar and its first text only. A message without a first text
    // ends in the bar, as in "HeightMode|".
    Strings posted() const {
        Strings result;
        for (const DefaultLayoutHost::Message& message : m_host.messages())
            result.push_back(Narrow(message.id.text()) + "|" + Narrow(message.texts[0]));
        return result;
    }

    SmartCountedPtr<ProbeWindow> m_top;
};

TEST_F(Toolbars, ModeButtonStepsThroughItsModesAndWrapsAround) {
    // Starts on the last mode so that the first click has to wrap around to "ModeA".
    ZendalDataGuid current = L"ModeC";
    const SmartCountedPtr<NimbralOSIcon> iconA(new NimbralOSIcon);
    const SmartCountedPtr<NimbralOSIcon> iconB(new NimbralOSIcon);
    SmartCountedPtr<LayoutModeButton> button(
        new LayoutModeButton(L"ModeA", 10, 10, 80, 40, iconA, &current, ZendalLayoutButton::kStylePlain));
    m_top->addChild(button);
    button->addMode(L"ModeB", iconB);
    button->addMode(L"ModeC", {});
    // Captions belong to modes by position, the button's own id being the first, so "ModeC" shows
    // "Third".
    button->m_modeCaptions = {L"First", L"Second", L"Third"};
    EXPECT_EQ(Narrow(button->captionText()), "Third");
    EXPECT_EQ(button->eventId().text(), L"ModeC");

    click(20, 20);
    EXPECT_EQ(current.text(), L"ModeA");
    EXPECT_EQ(posted(), (Strings{"ButtonActivated|ModeA"}));
    EXPECT_EQ(Narrow(button->captionText()), "First");
    EXPECT_EQ(button->icon().get(), iconA.get());

    click(20, 20);
    EXPECT_EQ(current.text(), L"ModeB");
    EXPECT_EQ(button->icon().get(), iconB.get());
}

TEST_F(Toolbars, ModeButtonsSharingAKeySelectExclusively) {
    ZendalDataGuid current = L"Left";
    const auto left = modeButton(L"Left", 10, &current);
    const auto right = modeButton(L"Right", 100, &current);
    // The left button now knows "Left" as index 0 and "Right" as index 1, while the right button
    // knows only "Right", as its index 0.
    left->addMode(L"Right", {});
    // The right button only knows its own mode: pressing it while another mode is current does nothing.
    click(110, 20);
    EXPECT_EQ(current.text(), L"Left");
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(left->currentModeIndex(), 0);
    // -1 means that the current mode isn't one of this button's modes.
    EXPECT_EQ(right->currentModeIndex(), -1);

    // The step from "Left" to "Right" is written to the shared variable, so the right button goes
    // from -1 to 0 without being touched.
    click(20, 20);
    EXPECT_EQ(current.text(), L"Right");
    EXPECT_EQ(left->currentModeIndex(), 1);
    EXPECT_EQ(right->currentModeIndex(), 0);
    EXPECT_EQ(posted(), (Strings{"ButtonActivated|Right"}));
}

TEST_F(Toolbars, CommandOnlyAndPopupButtonsPostTheirOwnEvents) {
    ZendalDataGuid current = L"Height1";
    const auto command = modeButton(L"HeightMode", 10, &current);
    command->addMode(L"Height1", {});
    // From here on a click posts the button's own id and leaves the current mode alone, although
    // "Height1" is one of its modes.
    command->setCommandOnly();
    click(20, 20);
    EXPECT_EQ(posted(), (Strings{"HeightMode|", "ButtonActivated|HeightMode"}));
    EXPECT_EQ(current.text(), L"Height1");

    m_host.clearMessages();
    const auto opener = modeButton(L"Height1", 100, &current);
    // The popup key takes the place of the button's id in the first message; "ButtonActivated"
    // still carries the id itself.
    opener->m_popupKey = L"OpenHeightPopup";
    click(110, 20);
    EXPECT_EQ(posted(), (Strings{"OpenHeightPopup|", "ButtonActivated|Height1"}));
}

// A group that counts how often it filled itself.
class CountingGroup : public LayoutToolbarSubgroup {
public:
    CountingGroup(int x) : LayoutToolbarSubgroup(L"Group", x, 0, 50, 50) {}
    // Adds no buttons, so a group's m_builds is all that changes when it is asked to fill itself.
    void buildButtons() override { ++m_builds; }
    int m_builds = 0;
};

TEST_F(Toolbars, GroupsRebuildOnResultsModeEventsAndPassThemOn) {
    struct Case {
        const wchar_t* id;
        int code;
        bool rebuilds;
    };
    // An id counts only together with its code: "ResultsModeMeasuring1" rebuilds on 300 but not on
    // 306, and "ResultsModeMeasuring2" the other way round. With 307, even an unrelated id
    // rebuilds.
    const Case cases[] = {{L"Anything", 307, true},
                          {L"ResultsModeMeasuring1", 300, true},
                          {L"ResultsModeNotMeasuring", 306, true},
                          {L"ResultsModeMeasuring2", 306, true},
                          {L"ResultsModeMeasuring2", 300, false},
                          {L"ResultsModeMeasuring1", 306, false}};
    for (const Case& event : cases) {
        SCOPED_TRACE(Narrow(event.id));
        // New groups for every case, so the counts start at zero and can be compared with 1 or 0.
        SmartCountedPtr<CountingGroup> first(new CountingGroup(0));
        SmartCountedPtr<CountingGroup> second(new CountingGroup(60));
        const auto row = probe("row", 0, 0, 200, 50);
        row->addChild(first);
        row->addChild(second);
        // One group has a child when the event arrives and the other is empty, so a rebuild is
        // tried on both.
        first->addChild(probe("old", 0, 0, 10, 10));
        // Sent to the parent, not to the groups, so both counts depend on the event being passed
        // down and on past the first group.
        const int answer = row->handleEvent(event.id, event.code, {}, {}, {}, {}, {});
        EXPECT_EQ(first->m_builds, event.rebuilds ? 1 : 0);
        EXPECT_EQ(second->m_builds, event.rebuilds ? 1 : 0);
        if (event.rebuilds) {
            // A group that rebuilds must not claim the event, since its neighbours need it as
            // well.
            EXPECT_EQ(answer, LayoutCode::kEventNotHandled);
        }
    }
}

TEST_F(Toolbars, GroupClipsItsButtonsAndAnswersTheIdentityQuery) {
    LayoutToolbarSubgroup group(L"Group", 0, 0, 120, 40);
    EXPECT_EQ(group.handleQuery(L"Group", LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryYes);
    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    // The group has no buttons here, so the clip calls stand alone. The clip is saved before it is
    // narrowed to the group's 120 by 40, and restored at the end so that later painting isn't cut
    // off.
    group.paintChildren(dc);
    EXPECT_EQ(dc->texts(),
              (Strings{"saveClip @0,0", "clipToRect 0 0 120 40 @0,0", "clearClip @0,0", "restoreClip @0,0"}));
}

// A colour setting held in memory.
class MemoryColour : public FrameworkColorRecord {
public:
    std::int32_t red() const override { return m_red; }
    std::int32_t green() const override { return m_green; }
    std::int32_t blue() const override { return m_blue; }
    // The fourth value is ignored. Counting the writes lets a test tell one write from several
    // with the same colour.
    void setColour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t) override {
        m_red = red;
        m_green = green;
        m_blue = blue;
        ++m_writes;
    }
    std::int32_t m_red = 255;
    std::int32_t m_green = 0;
    std::int32_t m_blue = 0;
    int m_writes = 0;
};

TEST_F(Toolbars, ColourPickerShowsTheSwatchesAndWritesThePressedOne) {
    SmartCountedPtr<MemoryColour> colour(new MemoryColour);
    SmartCountedPtr<LayoutColorPickerWindow> picker(new LayoutColorPickerWindow(0, 100, 530, 190, colour));
    m_top->addChild(picker);
    // The swatches run down each column of three, 56 apart from a start at (10, 10). Index 1 is
    // therefore at (10, 66), and the last, index 26, is in column 8, row 2: 10 + 8 * 56 = 458 and
    // 10 + 2 * 56 = 122.
    ASSERT_EQ(picker->children().size(), 27u);
    const auto& last = picker->children().back();
    EXPECT_EQ(last->x(), 458);
    EXPECT_EQ(last->y(), 122);
    EXPECT_EQ(picker->children()[1]->x(), 10);
    EXPECT_EQ(picker->children()[1]->y(), 66);

    // (255, 0, 0) is the seventh swatch: the third column's top row.
    auto* red = dynamic_cast<LayoutColorButton*>(picker->children()[6].get());
    ASSERT_NE(red, nullptr);
    // The record starts as (255, 0, 0), so this swatch is selected before anything is pressed.
    EXPECT_TRUE(red->isSelected());
    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    red->paintBackground(dc);
    EXPECT_EQ(dc->texts(), (Strings{"drawFrame 0 0 48 48 @0,0"}));

    // Adds up the swatch's place in the picker, the picker's own y of 100 and 20 to land inside
    // the swatch. The colour is written even though it is already the current one.
    click(122 + 20, 100 + 10 + 20);
    EXPECT_EQ(colour->m_writes, 1);
    EXPECT_EQ(posted(), (Strings{"ColorPickerButton|"}));
    click(10 + 20, 100 + 66 + 20);
    EXPECT_EQ(colour->m_red, 64);
    // No one told this swatch to change: its selection follows the colour record, which now holds
    // another colour.
    EXPECT_FALSE(red->isSelected());
}

class LockedSession : public FrameworkLayoutSession {
public:
    std::wstring desktopLockWindows() const override { return m_lock; }
    std::wstring m_lock = L"No";
};

TEST_F(Toolbars, MoveableSidesStartALayoutChangeUnlessLocked) {
    LockedSession session;
    ZendalInstanceSeam<FrameworkLayoutSession>::Scoped useSession(&session);
    SmartCountedPtr<LayoutMoveableSides> sides(new LayoutMoveableSides(0, 200, 100, 100));
    sides->m_firstSideKey = L"LeftPanel";
    m_top->addChild(sides);

    session.m_lock = L"Yes";
    // The press is in the middle of the control, so only the lock can be why it is refused.
    EXPECT_FALSE(dispatch(press(50, 250)));
    EXPECT_TRUE(posted().empty());

    session.m_lock = L"No";
    // The press alone starts the change; no release is sent.
    EXPECT_TRUE(dispatch(press(50, 250)));
    ASSERT_EQ(m_host.messages().size(), 1u);
    EXPECT_EQ(Narrow(m_host.messages()[0].id.text()), "ChangeDesktopLayoutStart");
    EXPECT_EQ(Narrow(m_host.messages()[0].texts[0]), "LeftPanel");
    EXPECT_EQ(Narrow(m_host.messages()[0].texts[1]), "1");
}

class FlatTheme : public FrameworkAppSettings {
public:
    std::wstring applicationTheme() const override { return L"ThemeFlat"; }
};

TEST_F(Toolbars, FlatThemeFillsTheGroupInTheThemeColour) {
    FlatTheme flat;
    ZendalInstanceSeam<FrameworkAppSettings>::Scoped useTheme(&flat);
    LayoutToolbarSubgroup group(L"Group", 0, 0, 120, 40);
    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    group.paintBackground(dc);
    // Exactly one call, so the flat theme draws nothing besides the fill.
    ASSERT_EQ(dc->m_calls.size(), 1u);
    EXPECT_EQ(dc->m_calls[0].text(), "fillRect 0 0 120 40 @0,0");
    // Compared with the catalog's colour and not with a fixed number, so the test still holds when
    // the theme colour changes.
    EXPECT_EQ(dc->m_calls[0].colour.m_blue, ColorCatalogSource::current().themeColor().m_blue);
}

class LoggedInSession : public FrameworkLayoutSession {
public:
    ZendalDataGuid loggedInUserKey() const override { return m_user; }
    std::wstring userDisplayName(const ZendalDataGuid& key) const override {
        // The added words show that the caption came from this lookup and not straight from the
        // key.
        return L"Name of " + key.text();
    }
    ZendalDataGuid m_user;
};

// Records the indicator dots.
class DotDrawing : public RecordingDeviceContext {
public:
    void fillCircleSmooth(int x, int y, int radius, NimbralOSColor colour) override {
        // Keeps the colour with the call, because the text form gives only the name and the
        // numbers.
        m_calls.push_back({"fillCircleSmooth", {x, y, radius}, 0, 0, colour});
    }
};

TEST_F(Toolbars, IndicatorButtonsMarkTheLoggedInUserAndTheCurrentLanguage) {
    LoggedInSession session;
    ZendalInstanceSeam<FrameworkLayoutSession>::Scoped useSession(&session);
    LayoutUserButton user(L"UserButton", 0, 0, 100, 40, L"Alice");
    EXPECT_EQ(user.captionText(), L"Name of Alice");
    // Takes the language that is current when the test runs, so the test doesn't depend on a
    // particular one.
    LayoutLanguageButton current(L"Language", 0, 0, 100, 40, ZendiTextManager::instance().currentLanguage());
    LayoutLanguageButton other(L"Language", 0, 0, 100, 40, L"xx");

    // Expects the dot to be the last thing painted, at the same place for every button, and
    // returns whether it is green.
    const auto dotGreen = [](ZendalLayoutButton& button) {
        SmartCountedPtr<DotDrawing> dc(new DotDrawing);
        button.paintContent(dc);
        const DrawCall& dot = dc->m_calls.back();
        EXPECT_EQ(dot.text(), "fillCircleSmooth 10 10 7 @0,0");
        return dot.colour.m_green == 255 && dot.colour.m_red == 0;
    };
    EXPECT_FALSE(dotGreen(user));
    // The same button object turns green on its next painting, so it asks the session each time
    // instead of remembering the answer.
    session.m_user = L"Alice";
    EXPECT_TRUE(dotGreen(user));
    EXPECT_TRUE(dotGreen(current));
    EXPECT_FALSE(dotGreen(other));
}

} // namespace
