/*
 * Puts edit boxes through focus changes, typed characters and keypad keys, and checks the stored
 * value, the editor's text, the clipboard and the messages sent. Typing changes the editor's text,
 * and the value behind the box follows on Done or, for editors that store then, on loss of focus.
 * The host double and the top window write to one shared log, so the order of posted messages and
 * of events received directly can be checked together. Tests call the box's handlers themselves
 * instead of sending events through the window, and they set the focus first where a key needs it.
 */
#include "CreateValueEditor.h"
#include "DefaultDisplayFormatSource.h"
#include "FrameworkTestSupport.h"
#include "NarrowText.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Posts go into the shared log beside what the top window receives.
class PostLogHost : public RecordingHost {
public:
    // Keeps a reference, so the log must outlive the host. Here it belongs to the fixture's base
    // class, which is destroyed after the fixture's members.
    explicit PostLogHost(std::vector<std::string>& log) : m_postLog(log) {}
    void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                     std::wstring text3, std::wstring text4, std::wstring text5) override {
        // Logs the second and fifth text and leaves out the others, giving for example "post
        // BoxKey 302 [|TypedChange]".
        m_postLog.push_back("post " + Narrow(id.text()) + " " + std::to_string(code) + " [" + Narrow(text2) +
                            "|" + Narrow(text5) + "]");
        // Passed on unchanged, so the recording of the base host keeps working as well.
        RecordingHost::postMessage(id, code, text1, text2, text3, text4, text5);
    }
    std::vector<std::string>& m_postLog;
};

// Replaces the system clipboard by a string, so tests can fill and read it without touching the
// real one.
class ClipboardOSMain : public FrameworkOSMain {
public:
    void setClipboardText(const std::wstring& text) override { m_clipboard = text; }
    std::wstring clipboardText() const override { return m_clipboard; }
    std::wstring m_clipboard;
};

// Records the edit-field update the top window receives, with its texts.
class UpdateProbe : public ProbeWindow {
public:
    using ProbeWindow::ProbeWindow;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        // Returns before the base class sees the event, so the update enters the log once, in this
        // form with its texts.
        if (key.text() == L"EditFieldUpdated") {
            m_log.push_back("top EditFieldUpdated [" + Narrow(text2) + "|" + Narrow(text3) + "|" +
                            Narrow(text5) + "]");
            return LayoutCode::kEventNotHandled;
        }
        return ProbeWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        // Answers for itself whether moving to another field is blocked; other queries go to the
        // base class.
        if (key.text() == L"BlockTab")
            return m_blocksTab ? LayoutCode::kQueryYes : LayoutCode::kQueryNo;
        return ProbeWindow::handleQuery(key, code, text1, text2, text3, text4, text5);
    }
    bool m_blocksTab = false;
};

class EditBoxes : public FrameworkTest {
protected:
    EditBoxes() : m_clipboardOS(new ClipboardOSMain), m_useClipboardOS(m_clipboardOS) {
        m_top = SmartCountedPtr<UpdateProbe>(new UpdateProbe(m_log, "top", 0, 0, 800, 600));
        // The post host needs this window as its top window, since the boxes are added to it and
        // their updates are expected there.
        m_postHost.setTopWindow(m_top);
    }

    // The kind selects the editor, and with it how text is checked and whether loss of focus
    // stores it.
    SmartCountedPtr<ZendalLayoutEditBox> box(int kind, const std::wstring& stored,
                                             const wchar_t* key = L"BoxKey") {
        // Replaced by each call, so after making two boxes m_value belongs to the second one.
        m_value = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(stored));
        SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(kind, L"SettingsField", 0, true);
        editor->setMaxLength(20);
        // All boxes get the same place, which does not matter because these tests do not find a
        // box by pointer position.
        SmartCountedPtr<ZendalLayoutEditBox> made(
            new ZendalLayoutEditBox(key, 10, 10, 120, 30, m_value, editor, L"", false));
        m_top->addChild(made);
        return made;
    }
    // Hands the characters straight to the box one by one and ignores whether they were accepted.
    static void typeKeys(ZendalLayoutEditBox& box, const std::wstring& keys) {
        for (const wchar_t key : keys)
            box.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, static_cast<char16_t>(key)),
                            nullptr);
    }
    // Delivers a keypad or command key as an event without texts; the answer tells whether the box
    // handled it.
    int send(ZendalLayoutEditBox& box, const wchar_t* key) {
        return box.handleEvent(key, LayoutCode::kEvent, {}, {}, {}, {}, {});
    }

    SmartCountedPtr<ClipboardOSMain> m_clipboardOS;
    OSMainAccess::Scoped m_useClipboardOS;
    // Built on the log of the base class, which exists before any member here.
    PostLogHost m_postHost{m_log};
    SmartCountedPtr<UpdateProbe> m_top;
    SmartCountedPtr<ZendalData> m_value;
    DefaultDisplayFormatSource m_settings;

private:
    // Both Scoped members are declared after the objects they point to, so they are destroyed
    // first and never refer to a host or settings already gone.
    ZendalInstanceSeam<LayoutHost>::Scoped m_usePostHost{&m_postHost};
    ZendalInstanceSeam<DisplayFormatSource>::Scoped m_useSettings{&m_settings};
};

TEST_F(EditBoxes, TheFocusCyclePostsItsMessagesInOrderAndStoresTheEdit) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(2, L"5");
    edit->setFocusFlag(true);
    // The first character replaces the 5 that was there, so the result is 12 and not 512.
    typeKeys(*edit, L"12");
    edit->setFocusFlag(false);
    EXPECT_EQ(m_value->toWideString(), L"12.000000000000");
    // The keypad is asked for before GotFocus, with the old text. Each typed character posts one
    // change, the stored value is then posted and reported to the top window, and LostFocus comes
    // last, after the value is in place.
    const std::vector<std::string> expected = {
        "post Keyboard-Linear 300 [5|]",
        "post GotFocus 300 [|]",
        "post BoxKey 302 [|TypedChange]",
        "post BoxKey 302 [|TypedChange]",
        "post 627E437E-078F-4AA2-B602-D6E2AD25BA18 300 [12.000000000000|]",
        "top EditFieldUpdated [12.000000000000|0|1]",
        "post LostFocus 300 [|]",
    };
    EXPECT_EQ(m_log, expected);
}

TEST_F(EditBoxes, AnEditorThatDoesNotStoreOnFocusLossLeavesTheValue) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(10, L"name");
    edit->setFocusFlag(true);
    typeKeys(*edit, L"other");
    edit->setFocusFlag(false);
    // Both the value and the editor go back to the old text, so the typed word is not left on view
    // as if it had been stored.
    EXPECT_EQ(m_value->toWideString(), L"name");
    EXPECT_EQ(edit->editor()->text(), L"name");
}

TEST_F(EditBoxes, QuitDropsTheEditAndDoneStoresIt) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(0, L"old");
    edit->setFocusFlag(true);
    typeKeys(*edit, L"new");
    // Quit and Done do their work and still answer not handled, so that answer does not mean the
    // key was ignored.
    EXPECT_EQ(send(*edit, L"Quit"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(edit->editor()->text(), L"old");
    // Typing works again after Quit without setting the focus anew.
    typeKeys(*edit, L"new");
    EXPECT_EQ(send(*edit, L"Done"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(m_value->toWideString(), L"new");
}

TEST_F(EditBoxes, KeypadKeysTypeIntoTheFocusedBoxOnly) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(2, L"");
    // Without the focus the same key is not handled and leaves no text, which the final "7."
    // confirms: an accepted first key would have made it "77.".
    EXPECT_EQ(send(*edit, L"Keyboard7"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(send(*edit, L"Done"), LayoutCode::kEventNotHandled);
    edit->setFocusFlag(true);
    EXPECT_EQ(send(*edit, L"Keyboard7"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(send(*edit, L"KeyboardPeriod"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(send(*edit, L"Keyboard5"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(send(*edit, L"KeyboardBackspace"), LayoutCode::kEventHandledUsual);
    // 7, period and 5 make "7.5" and the backspace takes the 5. The bare period stays, so the text
    // is not tidied into a number during editing.
    EXPECT_EQ(edit->editor()->text(), L"7.");
}

TEST_F(EditBoxes, WithoutMinusAllowedAMinusIsRefusedBothWays) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(2, L"");
    edit->setMinusAllowed(false);
    edit->setFocusFlag(true);
    typeKeys(*edit, L"4");
    // The typed character is refused, while the keypad key below is answered as handled; neither
    // changes the text.
    EXPECT_FALSE(edit->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, u'-'), nullptr));
    EXPECT_EQ(send(*edit, L"KeyMinusSign"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(edit->editor()->text(), L"4");
}

TEST_F(EditBoxes, EnterMovesTheFocusUnlessTheParentBlocksTab) {
    SmartCountedPtr<ZendalLayoutEditBox> first = box(0, L"a", L"First");
    SmartCountedPtr<ZendalLayoutEditBox> second = box(0, L"b", L"Second");
    first->setFocusFlag(true);
    EXPECT_EQ(send(*first, L"KeyboardEnterField"), LayoutCode::kEventHandledUsual);
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());

    m_top->m_blocksTab = true;
    // The focus is given up even though the move is blocked, so neither box has it afterwards.
    EXPECT_EQ(send(*second, L"KeyboardEnterFieldBack"), LayoutCode::kEventHandledUsual);
    EXPECT_FALSE(second->isFocused());
    EXPECT_FALSE(first->isFocused());
}

TEST_F(EditBoxes, AMaskedBoxKeepsItsTextFromTheClipboardAndTheKeypad) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(0, L"secret");
    edit->editor()->setMasked(true);
    m_clipboardOS->m_clipboard = L"before";
    edit->setFocusFlag(true);
    // An unmasked box sends its text with the message that asks for the keypad; here that place is
    // empty.
    EXPECT_EQ(m_log.front(), "post 9138E85F-F467-4269-B01C-34D271E6E387 300 [|]");
    // The key is answered as handled, but the clipboard keeps what it held before.
    EXPECT_EQ(send(*edit, L"CtrlCopy"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(m_clipboardOS->m_clipboard, L"before");
    // Nor do the notices of its focus loss carry it; the value still takes the edit.
    typeKeys(*edit, L"pw");
    // Cleared after typing, so the loop below looks at the lines written during the loss of focus.
    m_log.clear();
    edit->setFocusFlag(false);
    EXPECT_EQ(m_value->toWideString(), L"pw");
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("pw"), std::string::npos) << line;
}

TEST_F(EditBoxes, TracesNameAKeypadDigitWithoutItWhileAMaskedBoxHasTheFocus) {
    // Asks for the traced names without passing a box, so the result has to depend on which box
    // has the focus at that moment.
    const auto traced = [] {
        std::vector<std::wstring> ids;
        for (const wchar_t* id : {L"Keyboard7", L"Keyboard0", L"KeyboardPeriod", L"Keyboard-Load", L"Done"})
            ids.push_back(ZendalLayoutEditBox::tracedId(id));
        return ids;
    };
    const std::vector<std::wstring> plain{L"Keyboard7", L"Keyboard0", L"KeyboardPeriod", L"Keyboard-Load",
                                          L"Done"};
    // Digits lose their number because it would reveal what is typed; the period and the other
    // keys keep their names.
    const std::vector<std::wstring> masked{L"Keyboard", L"Keyboard", L"KeyboardPeriod", L"Keyboard-Load",
                                           L"Done"};
    SmartCountedPtr<ZendalLayoutEditBox> pin = box(0, L"");
    pin->editor()->setMasked(true);
    SmartCountedPtr<ZendalLayoutEditBox> name = box(0, L"", L"NameKey");
    // A masked box exists already but has no focus, so nothing is hidden yet.
    EXPECT_EQ(traced(), plain);
    name->setFocusFlag(true);
    EXPECT_EQ(traced(), plain) << "an unmasked box";
    name->setFocusFlag(false);
    pin->setFocusFlag(true);
    EXPECT_EQ(traced(), masked);
    pin->setFocusFlag(false);
    EXPECT_EQ(traced(), plain);
    pin->setFocusFlag(true);
    m_top->removeAllChildren();
    // Drops the test's own handle after the window has let go of the box, while it still had the
    // focus. The names must be plain again without anything relying on the box that is gone.
    pin.reset();
    EXPECT_EQ(traced(), plain) << "a focused masked box that is gone";
}

TEST_F(EditBoxes, CopyAndPasteGoThroughTheClipboard) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(0, L"text");
    edit->setFocusFlag(true);
    // No selection is made by the test, yet the whole text is copied after the focus is set, and
    // the paste below replaces it instead of adding to it.
    EXPECT_EQ(send(*edit, L"CtrlCopy"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(m_clipboardOS->m_clipboard, L"text");
    m_clipboardOS->m_clipboard = L"pasted";
    EXPECT_EQ(send(*edit, L"CtrlPaste"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(edit->editor()->text(), L"pasted");
}

TEST_F(EditBoxes, AValueInAnUnknownUnitIsRefusedAndTheOldValueKept) {
    // A load unit that the conversion does not know, set before the box is made.
    m_settings.setItemText(L"LoadFlag", L"LoadKN");
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(1, L"12.000000000000");
    edit->setFocusFlag(true);
    typeKeys(*edit, L"1,5");
    edit->setFocusFlag(false);
    EXPECT_EQ(m_value->toWideString(), L"12.000000000000");
    edit->setFocusFlag(true);
    // The second try uses a plain digit and Done, so the refusal depends neither on the comma nor
    // on the way of storing.
    typeKeys(*edit, L"3");
    send(*edit, L"Done");
    EXPECT_EQ(m_value->toWideString(), L"12.000000000000");
}

TEST_F(EditBoxes, AReadOnlyBoxTakesNoFocusNoInputAndNoKeys) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(0, L"fixed");
    edit->setReadOnly(true);
    EXPECT_FALSE(edit->canTakeFocus());
    // Asking for the focus directly is refused too, and the empty log below shows that not even
    // GotFocus was posted.
    edit->setFocusFlag(true);
    EXPECT_FALSE(edit->isFocused());
    EXPECT_FALSE(edit->acceptsPointerEvent(press(5, 5)));
    EXPECT_FALSE(edit->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, u'x'), nullptr));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(edit->textColour().m_red, 64);
}

TEST_F(EditBoxes, TheCaretIsVisibleForTenTurnsAndHiddenForEleven) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(0, L"");
    std::string pattern;
    // 42 turns are two full cycles of 10 + 11 = 21. The state is read after each turn, so the
    // first one already counts as visible.
    for (int turn = 0; turn < 42; ++turn) {
        edit->animate();
        pattern += edit->caretVisible() ? 'v' : '.';
    }
    EXPECT_EQ(pattern,
              std::string(10, 'v') + std::string(11, '.') + std::string(10, 'v') + std::string(11, '.'));
}

TEST_F(EditBoxes, AKeypadRestoresItsEditingState) {
    SmartCountedPtr<ZendalLayoutEditBox> edit = box(0, L"");
    // The second, third and fourth texts are the text, caret and anchor. The anchor 99 is cut to
    // the length of "abcd", which is 4, while the caret 2 is kept.
    EXPECT_EQ(edit->handleEvent(L"BoxKey", LayoutCode::kRefresh, {}, L"abcd", L"2", L"99", {}),
              LayoutCode::kEventNotHandled);
    EXPECT_EQ(edit->editor()->text(), L"abcd");
    EXPECT_EQ(edit->editor()->caret(), 2);
    EXPECT_EQ(edit->editor()->anchor(), 4);
    // The box counts as being edited although nothing was typed and the focus was never set.
    EXPECT_TRUE(edit->editor()->isEditing());
}

} // namespace
