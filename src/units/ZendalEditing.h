#pragma once

#include "EditingEvent.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

class NimbralOSDeviceContext;
class NimbralOSTextStyle;

// The text-editing engine behind every edit box: the edit text, the caret, a whole-text selection, which
// characters may be typed, the drawing of the text with its blinking caret, and the conversion between
// the edit text and the text stored in the field's value. The base is a plain text editor that takes no
// typed character; the typed editors override the conversion, the character set and the keypad. While
// not editing (after a reset or a whole selection) the next accepted character replaces the whole text.
// The edit box shares the editor through a counted pointer. GUI thread only; the caret blink and the
// text style of the last paint are shared by all editors.
class ZendalEditing {
public:
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;
    using Style = SmartCountedPtr<NimbralOSTextStyle>;

    // The keypad of an editor that has no keypad of its own.
    static constexpr const wchar_t* kPlainKeypadId = L"9138E85F-F467-4269-B01C-34D271E6E387";
    static constexpr const wchar_t* kBackspaceWhenEmpty = L"BackspaceWhenEmpty";
    // Characters with a meaning of their own in typeCharacter.
    static constexpr char16_t kForwardDelete = 7;
    static constexpr char16_t kBackspace = 8;
    // Directions of moveCaret.
    static constexpr int kCaretLeft = 1;
    static constexpr int kCaretRight = 2;

    // An empty text, caret and anchor 0, size 0 by 0, maximum length 1 (the owner sets it), kind 20.
    ZendalEditing(const ZendalDataGuid& key, bool masked);
    ZendalEditing(const ZendalEditing&) = delete;
    ZendalEditing& operator=(const ZendalEditing&) = delete;

    // The operations below are in the editor's slot order.
    virtual ~ZendalEditing();

    // Conversion between the edit text and the stored value text
    virtual std::wstring valueText() const;
    virtual void setText(const std::wstring& valueText);

    // Size and shape of the box
    virtual void setSize(int width, int height);
    virtual void setMaxLength(int length);
    virtual void setMultiLine(bool multiLine);

    // Input: which events the box passes on, and what they do. Always answers true.
    virtual bool acceptsEvent(const EditingEvent& event, bool focused);
    virtual bool handleInput(const EditingEvent& event, int* closeFlag, bool focused);

    // The text, the whole-text selection and the blinking caret.
    virtual void paint(DeviceContext dc, Style textStyle, bool focused);

    // Character set and normalisation of the typed editors
    virtual bool acceptsCharacter(char16_t character) const;
    virtual bool isAllowedText(const std::wstring& text) const;
    virtual bool normalizeText(std::wstring& text);
    virtual ZendalDataGuid keypadId() const;

    // Typing and moving the caret. A character comes as the window's character messages do, one UTF-16
    // unit each: the two halves of a character outside the basic plane are joined into one character,
    // a half without its partner is dropped, and the maximum length counts UTF-16 units.
    virtual char16_t typeCharacter(char16_t character);
    virtual void insertText(const std::wstring& text);
    virtual void moveCaret(int direction);
    virtual void pressAt(int x, int y);
    virtual void selectAll();
    virtual void resetEditing();
    virtual bool isAllSelected() const;
    virtual std::wstring text() const;

    // What the typed editors are and how they store
    virtual bool isAngleEditor() const;
    virtual bool isGeneralEditor() const;
    virtual bool storesOnFocusLoss() const;
    virtual std::wstring storedText(const std::wstring& valueText) const;
    virtual bool isMultiLine() const;
    virtual std::wstring textForCharacter(char16_t character) const;
    virtual bool appliesSignMode() const;
    virtual bool isEditable() const;
    virtual void setEditable(bool editable);
    virtual bool signAllowed() const;
    virtual void setSignAllowed(bool allowed);
    virtual int backspaceCount() const;
    virtual void setBackspaceCount(int count);
    // Why the last valueText refused the edit text (a display unit the units table does not know), in
    // which case it answered the stored text unchanged; empty when it was taken.
    virtual std::wstring valueError() const;

    // Puts the caret on the character shown under the point (box coordinates), laid out as the last
    // paint drew the text, measured with the product's device context. True when a character was found.
    bool placeCaretAt(int x, int y);
    // Pastes without line feeds and tabs, within the maximum length less one (in UTF-16 units, never
    // cutting a character).
    void paste(const std::wstring& text);
    // Puts back an editing state that a keypad sent back: caret and anchor (kept within the text) and
    // the editing flag set.
    void restoreEditingState(int caret, int anchor);

    // The caret blink and the remembered text style as at start-up. For tests.
    static void forgetSharedPaintState();

    // Plain accessors
    bool isEditing() const { return m_editing; }
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    const ZendalDataGuid& key() const { return m_key; }
    int maxLength() const { return m_maxLength; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isMasked() const { return m_masked; }
    void setMasked(bool masked) { m_masked = masked; }
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

protected:
    // For the typed editors, which replace the text and caret after their own rules.
    void setEditText(std::wstring text) { m_text = std::move(text); }
    void setCaretAndAnchor(int caret, int anchor) {
        m_caret = caret;
        m_anchor = anchor;
    }
    void setEditing(bool editing) { m_editing = editing; }

private:
    void deleteCharacter(char16_t character);
    // Counts a delete that found nothing to delete; the second in a row posts "BackspaceWhenEmpty".
    void countEmptyDelete();
    int length() const { return static_cast<int>(m_text.size()); }

    std::wstring m_text;
    bool m_editing = false;
    std::int32_t m_caret = 0;
    std::int32_t m_anchor = 0;
    ZendalDataGuid m_key;
    std::int32_t m_maxLength = 1;
    // The first half of a character outside the basic plane, until its second half is typed.
    char16_t m_pendingHighSurrogate = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_masked = false;
    bool m_multiLine = false;
    bool m_focusClickPending = false;
    bool m_signAllowed = true;
    std::int32_t m_backspaceCount = 0;
    bool m_replaceOnFirstKey = true;
    bool m_editable = true;
    std::int32_t m_kind = 20;
};
