/*
 * Drives text editors without a window and checks what they hold, draw and report. Tests call the
 * editing methods directly, while a scoped clock and a scoped host stand in for the system time
 * and the surrounding application. One group runs steps from tables and compares text, caret,
 * anchor and posted messages. Another paints on a cairo image through a recording surface, then
 * compares the recorded coordinates with measured widths, a separate layout or the caret that a
 * tap produces. Taps that should find a character need a paint first, because pressAt receives
 * neither surface nor style.
 */
#include "BaseException.h"
#include "EditTextLayout.h"
#include "EditingHost.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "SmartCountedPtr.h"
#include "ZendalEditing.h"
#include "ZendalInstanceSeam.h"

#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class ClockOSMain : public NimbralOSMain {
public:
    // Time stands still unless a test changes m_now, so repeated paints fall in the same blink
    // phase until the test advances the clock.
    std::uint32_t milliseconds() const override { return m_now; }
    std::uint32_t m_now = 1000;
};

// Keeps what the editors post and hand over; knows the three colours they draw in.
class RecordingEditingHost : public EditingHost {
public:
    struct Message {
        std::wstring id;
        int code;
        std::array<std::wstring, 5> texts;
    };

    // Stores the id as plain text and the five texts as one array, so a test can compare a whole
    // message in one expectation.
    void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                     std::wstring text3, std::wstring text4, std::wstring text5) override {
        m_messages.push_back({id.text(), code, {text1, text2, text3, text4, text5}});
    }
    // A key that is absent from the map goes to the base class. MissingColourThrows depends on
    // this: it erases one entry and expects the paint to throw.
    NimbralOSColor colourOf(const ZendalDataGuid& key) const override {
        const auto found = m_colours.find(key.text());
        if (found == m_colours.end())
            return EditingHost::colourOf(key);
        return found->second;
    }

    std::vector<Message> m_messages;
    std::map<std::wstring, NimbralOSColor> m_colours = {{L"AppColorFocus", {0, 255, 0, 0, false}},
                                                        {L"AppColorText", {0, 0, 0, 0, false}},
                                                        {L"AppColorCursor", {0, 0, 255, 0, false}}};
};

// A plain text editor that takes every printable character but '#', refuses texts holding '#', and
// refuses a second decimal point.
class TextEditor : public ZendalEditing {
public:
    // The default key matters to the scenario table, which expects it as the first text of each
    // posted message.
    explicit TextEditor(const ZendalDataGuid& key = L"PromptOneId") : ZendalEditing(key, false) {}
    bool acceptsCharacter(char16_t character) const override { return character >= 32 && character != u'#'; }
    bool isAllowedText(const std::wstring& text) const override {
        return text.find(L'#') == std::wstring::npos;
    }
    // False means the edited text must be refused, and the text itself is left unaltered here.
    // Typing '.' after "1.5" offers "1.5.": the first point is at 1, the search from 2 finds
    // another at 3, so the result is false and the editor keeps "1.5".
    bool normalizeText(std::wstring& text) override {
        const auto first = text.find(L'.');
        return first == std::wstring::npos || text.find(L'.', first + 1) == std::wstring::npos;
    }
};

class Editing : public ::testing::Test {
protected:
    // The paint state is shared between editors and would carry over from one test to the next, so
    // it is dropped on both sides of a test. The destructor body runs before the members go, so
    // the clock and host are still installed at that point.
    Editing() : m_clock(new ClockOSMain), m_useClock(m_clock), m_useHost(&m_host) {
        ZendalEditing::forgetSharedPaintState();
    }
    ~Editing() override { ZendalEditing::forgetSharedPaintState(); }

    // Member order matters here: the clock and the host each come before the scope that installs
    // them, so they are built earlier and destroyed later than that scope.
    SmartCountedPtr<ClockOSMain> m_clock;
    OSMainAccess::Scoped m_useClock;
    RecordingEditingHost m_host;
    ZendalInstanceSeam<EditingHost>::Scoped m_useHost;
};

// ---- typing scenarios

struct Scenario {
    const char* name;
    const wchar_t* text;
    // Typing may fill this limit completely, but pasting stops one unit short of it. With a limit
    // of 5, pasting "XYZ" at the end of "abc" gives "abcX". The first key over a selected text is
    // taken even when the limit is 1.
    int maxLength;
    // "select" (focus in), "reset", "type:c", "bs", "del", "left", "right", "paste:...", "insert:..."
    std::vector<std::string> steps;
    const wchar_t* expectedText;
    // Caret and anchor are positions in the text, equal when the caret stands alone. They differ
    // after a whole replacement: pasting over the selection leaves 0 and 2 for "uv", while an
    // insert leaves 2 and 0 for "34".
    int expectedCaret;
    int expectedAnchor;
    // Deleting in an empty text posts at the second press and then counts afresh, so four presses
    // post twice. The press that clears a selected text does not count, and a typed character sets
    // the count back.
    int expectedPosts;
};

// From a full selection "left" goes to the start and "right" to the end. For "abc", the steps
// right, left, left therefore visit 3, 2 and 1, and typing X there gives "aXbc" with the caret at
// 2.
const Scenario kScenarios[] = {
    {"FirstKeyReplacesTheSelectedText", L"123", 10, {"select", "type:5"}, L"5", 1, 1, 0},
    {"FirstKeyAfterResetReplacesToo", L"123", 10, {"reset", "type:7"}, L"7", 1, 1, 0},
    {"FirstKeyIgnoresTheMaximumLength", L"123", 1, {"select", "type:9"}, L"9", 1, 1, 0},
    {"KeysAfterTheFirstAppend", L"123", 10, {"select", "type:4", "type:2"}, L"42", 2, 2, 0},
    {"KeyGoesInAtTheCaret", L"abc", 10, {"select", "right", "left", "left", "type:X"}, L"aXbc", 2, 2, 0},
    {"KeyGoesInFront", L"abc", 10, {"select", "left", "type:X"}, L"Xabc", 1, 1, 0},
    {"FullTextRefusesKeys", L"abc", 3, {"select", "right", "type:d"}, L"abc", 3, 3, 0},
    {"RefusedCharacterKeepsTheSelection", L"abc", 10, {"select", "type:#", "type:z"}, L"z", 1, 1, 0},
    {"RejectedNormalisationKeepsText", L"1.5", 10, {"select", "right", "type:."}, L"1.5", 3, 3, 0},
    {"BackspaceTwiceOnEmptyPostsOnce", L"", 10, {"select", "bs", "bs"}, L"", 0, 0, 1},
    {"BackspaceFourTimesOnEmptyPostsTwice", L"", 10, {"select", "bs", "bs", "bs", "bs"}, L"", 0, 0, 2},
    {"ClearingTheSelectionIsNoEmptyPress", L"abc", 10, {"select", "bs", "bs"}, L"", 0, 0, 0},
    {"ClearThenTwoEmptyPressesPost", L"abc", 10, {"select", "bs", "bs", "bs"}, L"", 0, 0, 1},
    {"TypedCharacterResetsTheCount", L"", 10, {"select", "bs", "type:a", "bs", "bs"}, L"", 0, 0, 0},
    {"ForwardDeleteTwiceOnEmptyPosts", L"", 10, {"select", "del", "del"}, L"", 0, 0, 1},
    {"ForwardDeleteAtTheEndChangesNothing", L"abc", 10, {"select", "right", "del"}, L"abc", 3, 3, 0},
    {"ForwardDeleteAtTheStart", L"abc", 10, {"select", "left", "del"}, L"bc", 0, 0, 0},
    {"BackspaceInTheMiddle", L"abc", 10, {"select", "right", "left", "bs"}, L"ac", 1, 1, 0},
    {"BackspaceAtTheStartChangesNothing", L"abc", 10, {"select", "left", "bs", "bs"}, L"abc", 0, 0, 0},
    {"DeleteWhileNotEditingDoesNothing", L"abc", 10, {"reset", "bs", "del"}, L"abc", 0, 0, 0},
    {"PasteOverTheSelectionKeepsMaxLengthLessOne", L"abc", 3, {"select", "paste:uvwxyz"}, L"uv", 0, 2, 0},
    {"PasteDropsLineFeedsAndTabs", L"", 20, {"select", "paste:a\tb\nc"}, L"abc", 0, 3, 0},
    {"PasteGoesInAtTheCaret", L"abc", 10, {"select", "right", "left", "paste:XY"}, L"abXYc", 2, 2, 0},
    {"PasteIsCutToMaxLengthLessOne", L"abc", 5, {"select", "right", "paste:XYZ"}, L"abcX", 3, 3, 0},
    {"InsertReplacesWhenNotEditing", L"12", 10, {"select", "insert:34"}, L"34", 2, 0, 0},
    {"InsertOfARefusedTextChangesNothing", L"12", 10, {"select", "insert:3#", "type:9"}, L"9", 1, 1, 0},
    {"InsertIntoAFullTextChangesNothing", L"abc", 3, {"select", "right", "insert:d"}, L"abc", 3, 3, 0},
    {"CaretMovesStopAtTheEnds",
     L"ab",
     10,
     {"select", "left", "left", "right", "right", "right"},
     L"ab",
     2,
     2,
     0},
};

TEST_F(Editing, ScenarioTable) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        // The host lives as long as the test, while the editor is new for each row. Without this
        // the posts of earlier rows would be counted again.
        m_host.m_messages.clear();
        TextEditor editor;
        editor.setMaxLength(s.maxLength);
        editor.setText(s.text);
        for (const std::string& step : s.steps) {
            // Takes what follows the first colon. In a step without one, find() returns npos, and
            // npos + 1 wraps to 0, so the argument is the whole step; those steps do not use it.
            const std::string argument = step.substr(step.find(':') + 1);
            const std::wstring wide(argument.begin(), argument.end());
            if (step == "select")
                editor.selectAll();
            else if (step == "reset")
                editor.resetEditing();
            else if (step == "bs")
                editor.typeCharacter(ZendalEditing::kBackspace);
            else if (step == "del")
                editor.typeCharacter(ZendalEditing::kForwardDelete);
            else if (step == "left")
                editor.moveCaret(ZendalEditing::kCaretLeft);
            else if (step == "right")
                editor.moveCaret(ZendalEditing::kCaretRight);
            else if (step.rfind("type:", 0) == 0)
                editor.typeCharacter(static_cast<char16_t>(wide.at(0)));
            else if (step.rfind("paste:", 0) == 0)
                editor.paste(wide);
            else if (step.rfind("insert:", 0) == 0)
                editor.insertText(wide);
            else
                FAIL() << "unknown step " << step;
        }
        EXPECT_EQ(editor.text(), s.expectedText);
        EXPECT_EQ(editor.caret(), s.expectedCaret);
        EXPECT_EQ(editor.anchor(), s.expectedAnchor);
        // An assertion rather than an expectation: a wrong number of posts ends the whole table at
        // this row.
        ASSERT_EQ(static_cast<int>(m_host.m_messages.size()), s.expectedPosts);
        for (const RecordingEditingHost::Message& message : m_host.m_messages) {
            EXPECT_EQ(message.id, L"BackspaceWhenEmpty");
            EXPECT_EQ(message.code, 300);
            EXPECT_EQ(message.texts, (std::array<std::wstring, 5>{L"PromptOneId", L"", L"", L"", L""}));
        }
        // The count returns to zero when it reaches two, so a finished row can leave only 0 or 1
        // behind.
        EXPECT_EQ(editor.backspaceCount() < 2, true);
    }
}

TEST_F(Editing, ACharacterOutsideTheBasicPlaneIsStoredWholeAndTheCapCountsUtf16Units) {
    // The window's character messages: one UTF-16 unit each, so an emoji is two of them.
    constexpr char16_t kHigh = 0xD83D;
    constexpr char16_t kLow = 0xDE00; // with kHigh: U+1F600
    // One wchar_t has to hold the whole code point here, so the stored emoji has length 1 although
    // it arrives as two typed units.
    const std::wstring emoji(1, static_cast<wchar_t>(0x1F600));
    struct Case {
        const char* name;
        int maxLength;
        std::u16string typed; // after "select", "type:a"
        std::wstring expected;
    };
    // The cap is measured with the 'a' already typed. With a cap of 3, 1 + 2 units fit and the 'b'
    // is refused; with 2 the pair would need 3 and is dropped, which leaves room for the 'b'. In
    // the last row the backspace removes the 'a' and also ends the wait for a second half.
    const Case cases[] = {
        {"a pair is one character", 10, {kHigh, kLow, u'b'}, L"a" + emoji + L"b"},
        {"two pairs", 10, {kHigh, kLow, kHigh, kLow}, L"a" + emoji + emoji},
        {"a pair fills the cap exactly", 3, {kHigh, kLow, u'b'}, L"a" + emoji},
        {"a pair that would pass the cap is left out whole", 2, {kHigh, kLow, u'b'}, L"ab"},
        {"a lone second half is dropped", 10, {kLow, u'b'}, L"ab"},
        {"a first half followed by no second half is dropped", 10, {kHigh, u'b'}, L"ab"},
        {"a first half before a backspace is dropped", 10, {kHigh, ZendalEditing::kBackspace, kLow}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditor editor;
        editor.setMaxLength(c.maxLength);
        editor.selectAll();
        editor.typeCharacter(u'a');
        for (const char16_t unit : c.typed)
            editor.typeCharacter(unit);
        EXPECT_EQ(editor.text(), c.expected);
        // The caret counts stored characters and the cap counts UTF-16 units: after two pairs the
        // caret is at 3 while the text measures 5 units.
        EXPECT_EQ(editor.caret(), static_cast<int>(c.expected.size()));
        EXPECT_LE(Vantrel::Text::Utf16Length(editor.text()), static_cast<std::size_t>(c.maxLength));
    }

    // Pasted and inserted texts keep within the cap in UTF-16 units without cutting an emoji.
    TextEditor editor;
    // A paste may use the cap less one, here 3 units. "ab" takes 2 and the emoji would make 4, so
    // the cut falls before it, and the 'c' behind it is not moved up. With a cap of 5 the emoji
    // fits exactly and only the 'c' is lost.
    editor.setMaxLength(4);
    editor.selectAll();
    editor.paste(L"ab" + emoji + L"c");
    EXPECT_EQ(editor.text(), L"ab");
    editor.setMaxLength(5);
    editor.selectAll();
    editor.paste(L"ab" + emoji + L"c");
    EXPECT_EQ(editor.text(), L"ab" + emoji);
}

TEST_F(Editing, BaseEditorTakesNoCharacterAndKeepsTextsAsTheyAre) {
    ZendalEditing editor(L"SettingsField", false);
    editor.setMaxLength(10);
    editor.setText(L"abc");
    editor.selectAll();
    // Everything is selected, so an accepted key would replace the text; an unchanged "abc" shows
    // that the base class refused it.
    editor.typeCharacter(u'x');
    EXPECT_EQ(editor.text(), L"abc");
    EXPECT_EQ(editor.valueText(), L"abc");
    // The base class gives back the argument, not the text in the box, which is "abc" at this
    // point.
    EXPECT_EQ(editor.storedText(L"stored"), L"stored");
    EXPECT_EQ(editor.keypadId().text(), L"9138E85F-F467-4269-B01C-34D271E6E387");
    EXPECT_EQ(editor.kind(), 20);
    EXPECT_EQ(editor.maxLength(), 10);
    EXPECT_TRUE(editor.storesOnFocusLoss());
    EXPECT_TRUE(editor.signAllowed());
    EXPECT_TRUE(editor.isEditable());
}

// ---- which events the box passes on

struct AcceptCase {
    // The '#' row is accepted although TextEditor refuses that character: passing an event on is
    // decided separately from taking its character. Carriage return, escape and tab are not passed
    // on, even with the focus.
    EditingEvent event;
    bool focused;
    bool accepted;
};

EditingEvent Character(char16_t character) {
    EditingEvent event;
    event.kind = EditingEvent::kCharacter;
    event.character = character;
    return event;
}

EditingEvent KeyDown(int code) {
    EditingEvent event;
    event.kind = EditingEvent::kKeyDown;
    event.keyCode = code;
    return event;
}

// Coordinates are relative to the box, and its far edges belong to it: in a box of 100 by 30 the
// point (100, 30) is inside, while x = 101, y = 31 and y = -1 are outside.
EditingEvent Pointer(int kind, int x, int y) {
    EditingEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

TEST_F(Editing, AcceptsEventsAsTheBoxPassesThemOn) {
    const AcceptCase cases[] = {
        {Character(u'5'), true, true},
        {Character(u'#'), true, true},
        {Character(13), true, false},
        {Character(27), true, false},
        {Character(9), true, false},
        {Character(u'5'), false, false},
        {KeyDown(0), true, true},
        {KeyDown(1), true, false},
        {Pointer(EditingEvent::kLeftDown, 0, 0), true, true},
        {Pointer(EditingEvent::kLeftDown, 100, 30), true, true},
        {Pointer(EditingEvent::kLeftDown, 101, 30), true, false},
        {Pointer(EditingEvent::kLeftDown, 50, -1), false, false},
        {Pointer(EditingEvent::kLeftDoubleClick, 50, 10), false, true},
        {Pointer(EditingEvent::kLeftDoubleClick, 50, 31), false, false},
        {Pointer(5, 50, 10), true, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        TextEditor editor;
        editor.setSize(100, 30);
        EXPECT_EQ(editor.acceptsEvent(cases[index].event, cases[index].focused), cases[index].accepted);
    }
}

// ---- painting and caret placement on a real surface

// Records the caret lines and the texts drawn; draws everything as the surface would.
class RecordingSurface : public NimbralOSXPDeviceContext {
public:
    explicit RecordingSurface(cairo_surface_t* surface) : NimbralOSXPDeviceContext(surface) {}
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        // Recorded as start and end point, so element 0 is the x of a caret line and element 1 its
        // top. Lines pile up over several paints until a test clears them.
        m_lines.push_back({x1, y1, x2, y2});
        NimbralOSXPDeviceContext::drawLine(x1, y1, x2, y2, colour);
    }
    void drawText(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                  Style style) override {
        m_texts.push_back(text);
        NimbralOSXPDeviceContext::drawText(left, top, right, bottom, colour, text, style);
    }
    void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        m_fills.push_back({left, top, right, bottom});
        NimbralOSXPDeviceContext::fillRect(left, top, right, bottom, colour);
    }
    std::vector<std::array<int, 4>> m_lines;
    std::vector<std::array<int, 4>> m_fills;
    std::vector<std::wstring> m_texts;
};

class EditingOnSurface : public Editing {
protected:
    EditingOnSurface()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300)),
          m_dc(new RecordingSurface(m_surface)), m_style(new NimbralOSXPTextStyle(L"Segoe UI", 20, 0)) {
        // The host keeps the same surface that the tests paint on, so code that asks the host for
        // a device context measures with the same fonts.
        m_host.setDeviceContext(m_dc);
    }
    ~EditingOnSurface() override { cairo_surface_destroy(m_surface); }

    // Puts the caret at the index as the arrow keys would.
    static void caretTo(ZendalEditing& editor, int index) {
        // Selecting first makes the start independent of where the caret was: one step left from a
        // full selection lands on 0, and index steps right then end at index.
        editor.selectAll();
        editor.moveCaret(ZendalEditing::kCaretLeft);
        for (int step = 0; step < index; ++step)
            editor.moveCaret(ZendalEditing::kCaretRight);
    }
    // The caret line the paint draws for the caret at the index.
    std::array<int, 4> drawnCaret(ZendalEditing& editor, int index) {
        caretTo(editor, index);
        // Only the lines of the next paint may count. Exactly one is expected, so the caret must
        // be in its shown phase, which holds because the clock does not move in between.
        m_dc->m_lines.clear();
        editor.paint(m_dc, m_style, true);
        EXPECT_EQ(m_dc->m_lines.size(), 1u);
        // The expectation above does not stop the test, and back() on an empty vector is
        // undefined, so zeros are returned when nothing was drawn.
        return m_dc->m_lines.empty() ? std::array<int, 4>{} : m_dc->m_lines.back();
    }

    // Must stay in front of m_dc: members are initialised in declaration order, and m_dc is built
    // from this pointer.
    cairo_surface_t* m_surface;
    SmartCountedPtr<RecordingSurface> m_dc;
    SmartCountedPtr<NimbralOSTextStyle> m_style;
};

// A tap just right of where the caret is drawn before a character lands on that character, on every
// line of a wrapped text.
TEST_F(EditingOnSurface, TapPutsTheCaretOnTheCharacterDrawnUnderIt) {
    const std::wstring text = L"alpha beta gamma delta epsilon zeta";
    TextEditor editor;
    editor.setMaxLength(100);
    editor.setSize(150, 150);
    editor.setMultiLine(true);
    editor.setText(text);
    std::vector<int> lineTops;
    // Stops before text.size(), because no character is drawn after the end position for a tap to
    // land on.
    for (int index = 0; index < static_cast<int>(text.size()); ++index) {
        SCOPED_TRACE(index);
        const std::array<int, 4> caret = drawnCaret(editor, index);
        if (lineTops.empty() || lineTops.back() != caret[1])
            lineTops.push_back(caret[1]);
        // Discards the caret that drawnCaret() has just set. Otherwise a press that did nothing
        // would still pass the check.
        editor.selectAll();
        editor.pressAt(caret[0] + 1, caret[1] + 4);
        EXPECT_EQ(editor.caret(), index);
        EXPECT_EQ(editor.anchor(), index);
        EXPECT_TRUE(editor.isEditing());
    }
    // The box is 150 wide: the text takes several lines, each one font size lower.
    ASSERT_GE(lineTops.size(), 3u);
    EXPECT_EQ(lineTops[1] - lineTops[0], 20);
}

TEST_F(EditingOnSurface, LayoutAgreesWithTheDrawnCaretIncludingBlankRuns) {
    const std::wstring text = L"one  two three ";
    TextEditor editor;
    editor.setMaxLength(100);
    editor.setSize(120, 150);
    editor.setMultiLine(true);
    editor.setText(text);
    // Built apart from the editor from the same text, surface and style, so a match shows that
    // both wrap alike. The caret line is drawn one pixel right of and one below the layout's
    // position.
    const EditTextLayout layout = EditTextLayout::wrapped(*m_dc, m_style, text, 5, 3, 117);
    // Includes text.size(), so the caret behind the trailing blank is compared as well.
    for (int index = 0; index <= static_cast<int>(text.size()); ++index) {
        SCOPED_TRACE(index);
        const std::array<int, 4> caret = drawnCaret(editor, index);
        EXPECT_EQ(caret[0], layout.caretX(index) + 1);
        EXPECT_EQ(caret[1], layout.caretTop(index) + 1);
    }
}

TEST_F(EditingOnSurface, TapOnASingleLineFindsTheCharacter) {
    TextEditor editor;
    editor.setMaxLength(20);
    editor.setSize(300, 40);
    editor.setText(L"abcdef");
    // Gives the editor the surface and style it needs to turn an x position into a character;
    // without a paint a press selects everything.
    editor.paint(m_dc, m_style, true);
    const int before = m_dc->textWidth(m_style, L"abcdef", 3);
    editor.selectAll();
    // 5 is the left inset of the text, so this x lies one pixel past "abc", on the 'd' with index
    // 3.
    editor.pressAt(5 + before + 1, 20);
    EXPECT_EQ(editor.caret(), 3);
    // Far right of the text with everything selected: the caret goes to the end.
    editor.selectAll();
    editor.pressAt(290, 20);
    EXPECT_EQ(editor.caret(), 6);
    EXPECT_TRUE(editor.isEditing());
    // Far right while editing: nothing changes.
    editor.pressAt(5 + before + 1, 20);
    editor.pressAt(290, 20);
    EXPECT_EQ(editor.caret(), 3);
}

TEST_F(EditingOnSurface, PressThatFocusesTheBoxOnlySelectsEverything) {
    TextEditor editor;
    editor.setMaxLength(20);
    editor.setSize(300, 40);
    editor.setText(L"abcdef");
    editor.paint(m_dc, m_style, false);
    const EditingEvent press = Pointer(EditingEvent::kLeftDown, 20, 20);
    // Not focused yet: the press moves the focus here.
    ASSERT_TRUE(editor.acceptsEvent(press, false));
    // Plays the part of the focus arriving, which selects the text. Both handleInput calls below
    // are identical; what differs is the focus flag given to acceptsEvent before them, so each
    // press has to pass through acceptsEvent first.
    editor.selectAll();
    editor.handleInput(press, nullptr, true);
    EXPECT_TRUE(editor.isAllSelected());
    EXPECT_FALSE(editor.isEditing());
    ASSERT_TRUE(editor.acceptsEvent(press, true));
    editor.handleInput(press, nullptr, true);
    EXPECT_TRUE(editor.isEditing());
    EXPECT_FALSE(editor.isAllSelected());
}

TEST_F(Editing, PressBeforeAnyPaintSelectsEverything) {
    TextEditor editor;
    editor.setMaxLength(20);
    editor.setSize(300, 40);
    editor.setText(L"abcdef");
    // Ends any full selection, so that the one found below can only come from the press.
    editor.moveCaret(ZendalEditing::kCaretRight);
    editor.pressAt(20, 20);
    EXPECT_TRUE(editor.isAllSelected());
}

TEST_F(EditingOnSurface, MaskedEditorDrawsStarsWithTheCaretAfterThem) {
    ZendalEditing editor(L"PasswordId", true);
    editor.setMaxLength(20);
    editor.setSize(300, 40);
    editor.setText(L"abc");
    caretTo(editor, 3);
    editor.paint(m_dc, m_style, true);
    ASSERT_EQ(m_dc->m_texts.size(), 1u);
    EXPECT_EQ(m_dc->m_texts[0], L"***");
    // The caret has to follow the width of the drawn stars, not that of the hidden letters, so the
    // stars are measured and the inset of 5 is added.
    const int stars = m_dc->charsWidth(m_style, L"***", 3);
    ASSERT_EQ(m_dc->m_lines.size(), 1u);
    EXPECT_EQ(m_dc->m_lines[0], (std::array<int, 4>{stars + 5, 4, stars + 5, 34}));
}

TEST_F(EditingOnSurface, SelectionIsFilledAndTheCaretBlinks) {
    TextEditor editor;
    editor.setMaxLength(20);
    editor.setSize(300, 40);
    editor.setText(L"abc");
    editor.selectAll();
    editor.paint(m_dc, m_style, true);
    // The selection covers the inside of the 300 by 40 box, not just the width of the text, and is
    // the only fill recorded. No caret line is drawn while it shows.
    EXPECT_EQ(m_dc->m_fills, (std::vector<std::array<int, 4>>{{3, 3, 296, 36}}));
    EXPECT_TRUE(m_dc->m_lines.empty());

    caretTo(editor, 1);
    const int caretX = m_dc->textWidth(m_style, L"abc", 1) + 5;
    // The blink flag turns at the first paint after each half second.
    const std::array<std::pair<std::uint32_t, bool>, 4> frames = {
        {{100, true}, {450, false}, {100, false}, {500, true}}};
    for (const auto& [advance, shown] : frames) {
        // Starting from the paint at 1000, the frames fall at 1100, 1550, 1650 and 2150. The caret
        // goes out at 1550, is still out 100 later, and returns at 2150, 600 after it went out.
        m_clock->m_now += advance;
        m_dc->m_lines.clear();
        editor.paint(m_dc, m_style, true);
        EXPECT_EQ(m_dc->m_lines.size(), shown ? 1u : 0u) << m_clock->m_now;
        if (shown && !m_dc->m_lines.empty()) {
            EXPECT_EQ(m_dc->m_lines[0][0], caretX);
        }
    }
    // An unfocused box shows no caret.
    m_dc->m_lines.clear();
    editor.paint(m_dc, m_style, false);
    EXPECT_TRUE(m_dc->m_lines.empty());
}

TEST_F(EditingOnSurface, MultiLinePaintHandsTheSurfaceToTheProduct) {
    // Empties what the fixture stored, so the surface found at the end must have been put there by
    // the paint.
    m_host.setDeviceContext({});
    TextEditor editor;
    editor.setMultiLine(true);
    editor.setSize(200, 100);
    editor.paint(m_dc, m_style, true);
    EXPECT_EQ(m_host.deviceContext().get(), m_dc.get());
}

TEST_F(EditingOnSurface, MissingColourThrows) {
    // Leaves the other colours in place, so this one key alone makes the paint fail.
    m_host.m_colours.erase(L"AppColorText");
    TextEditor editor;
    editor.setSize(200, 40);
    EXPECT_THROW(editor.paint(m_dc, m_style, true), BaseException);
}

} // namespace
