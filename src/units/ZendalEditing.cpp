#include "ZendalEditing.h"

#include "EditTextLayout.h"
#include "EditingHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSTextStyle.h"
#include "Timer.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

constexpr double kBlinkSeconds = 0.5;
constexpr int kEventCode = 300;
constexpr std::size_t kMostMaskStars = 2047;
// The text of a box is drawn from this column; the wrapped text also from this row.
constexpr int kTextLeft = 5;
constexpr int kWrappedTextTop = 3;
constexpr int kTextRightMargin = 3;

const ZendalDataGuid kAppColorFocus(L"AppColorFocus");
const ZendalDataGuid kAppColorText(L"AppColorText");
const ZendalDataGuid kAppColorCursor(L"AppColorCursor");

// Shared by every editor: one caret blink for the whole screen, and the text style of the last paint,
// with which a press lays the text out again.
struct SharedPaintState {
    Vantrel::CommonData::Timer blinkTimer;
    bool blinkOn = false;
    ZendalEditing::Style lastStyle;
};

SharedPaintState& Shared() {
    static SharedPaintState* const state = new SharedPaintState();
    return *state;
}

std::wstring MaskOf(std::size_t length) {
    return std::wstring(std::min(length, kMostMaskStars), L'*');
}

} // namespace

ZendalEditing::ZendalEditing(const ZendalDataGuid& key, bool masked) : m_key(key), m_masked(masked) {}

ZendalEditing::~ZendalEditing() = default;

// ---- conversion

std::wstring ZendalEditing::valueText() const {
    return m_text;
}

void ZendalEditing::setText(const std::wstring& valueText) {
    m_text = valueText;
}

// ---- size and shape

void ZendalEditing::setSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void ZendalEditing::setMaxLength(int length) {
    m_maxLength = length;
}

void ZendalEditing::setMultiLine(bool multiLine) {
    m_multiLine = multiLine;
}

// ---- input

// The press that moves the focus into the box only focuses it and selects everything; the next one
// places the caret.
bool ZendalEditing::acceptsEvent(const EditingEvent& event, bool focused) {
    if (focused) {
        if (event.kind == EditingEvent::kCharacter)
            return event.character != 13 && event.character != 27 && event.character != 9;
        if (event.kind == EditingEvent::kKeyDown)
            return event.keyCode == 0;
    }
    const bool inside = 0 <= event.x && event.x <= m_width && 0 <= event.y && event.y <= m_height;
    if (event.kind == EditingEvent::kLeftDown && inside) {
        if (!focused)
            m_focusClickPending = true;
        return true;
    }
    return event.kind == EditingEvent::kLeftDoubleClick && inside;
}

bool ZendalEditing::handleInput(const EditingEvent& event, int*, bool) {
    switch (event.kind) {
    case EditingEvent::kLeftDown:
        if (!m_focusClickPending)
            pressAt(event.x, event.y);
        m_focusClickPending = false;
        break;
    case EditingEvent::kLeftDoubleClick:
        selectAll();
        break;
    case EditingEvent::kKeyDown:
        moveCaret(event.keyCode);
        break;
    case EditingEvent::kCharacter:
        typeCharacter(event.character);
        break;
    default:
        break;
    }
    return true;
}

// ---- painting

void ZendalEditing::paint(DeviceContext dc, Style textStyle, bool focused) {
    SharedPaintState& shared = Shared();
    shared.lastStyle = textStyle;
    EditingHost& host = EditingHost::current();
    const bool selectionShown = isAllSelected() && !m_text.empty();
    if (selectionShown)
        dc->fillRect(3, 3, m_width - 4, m_height - 4, host.colourOf(kAppColorFocus));
    if (shared.blinkTimer.isExpired()) {
        shared.blinkOn = !shared.blinkOn;
        shared.blinkTimer.start(kBlinkSeconds);
    }
    const bool caretMayShow = shared.blinkOn && focused;
    const NimbralOSColor textColour = host.colourOf(kAppColorText);
    const int right = m_width - kTextRightMargin;
    const int bottom = m_height - 1;
    const int caret = std::clamp(m_caret, 0, length());
    int caretX = 0;
    if (m_masked) {
        const std::wstring stars = MaskOf(m_text.size());
        dc->drawText(kTextLeft, 0, right, bottom, textColour, stars, textStyle);
        caretX = dc->charsWidth(textStyle, stars.c_str(), std::min(caret, static_cast<int>(stars.size())));
    } else if (m_multiLine) {
        host.setDeviceContext(dc);
        dc->drawEditText(kTextLeft, kWrappedTextTop, right, bottom, isAllSelected() ? -1 : caret, textColour,
                         m_text, textStyle, caretMayShow);
        return;
    } else {
        dc->drawText(kTextLeft, 0, right, bottom, textColour, m_text, textStyle);
        caretX = dc->textWidth(textStyle, m_text, caret);
    }
    if (selectionShown || !caretMayShow)
        return;
    dc->drawLine(caretX + kTextLeft, 4, caretX + kTextLeft, m_height - 6, host.colourOf(kAppColorCursor));
}

// ---- character set

bool ZendalEditing::acceptsCharacter(char16_t) const {
    return false;
}

bool ZendalEditing::isAllowedText(const std::wstring&) const {
    return true;
}

bool ZendalEditing::normalizeText(std::wstring&) {
    return true;
}

ZendalDataGuid ZendalEditing::keypadId() const {
    return ZendalDataGuid(kPlainKeypadId);
}

// ---- typing and moving the caret

char16_t ZendalEditing::typeCharacter(char16_t character) {
    if (character == kForwardDelete || character == kBackspace) {
        m_pendingHighSurrogate = 0;
        deleteCharacter(character);
        return character;
    }
    m_backspaceCount = 0;
    // A character outside the basic plane comes as its two UTF-16 halves, one message each: the first
    // waits for the second, and a half without its partner is no character at all.
    const char16_t high = std::exchange(m_pendingHighSurrogate, char16_t{0});
    if (IsHighSurrogate(character)) {
        if (acceptsCharacter(character))
            m_pendingHighSurrogate = character;
        return character;
    }
    wchar_t typed = static_cast<wchar_t>(character);
    if (IsLowSurrogate(character)) {
        if (high == 0)
            return character;
        typed = static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (character - 0xDC00));
    } else if (!acceptsCharacter(character)) {
        return character;
    }
    const std::wstring typedText = typed > 0xFFFF ? std::wstring(1, typed) : textForCharacter(character);
    if (!m_editing && m_replaceOnFirstKey) {
        m_editing = true;
        m_text = typedText;
        m_caret = m_anchor = length();
        return character;
    }
    // The cap counts UTF-16 units, as the stored value's limit does.
    if (Vantrel::Text::Utf16Length(m_text) + Vantrel::Text::Utf16Length(std::wstring(1, typed)) >
        static_cast<std::size_t>(std::max(m_maxLength, 0)))
        return character;
    const std::wstring saved = m_text;
    int advance = 1;
    if (m_text.empty()) {
        m_text = typedText;
        advance = length();
    } else if (m_caret >= length()) {
        m_text.push_back(typed);
    } else if (m_caret <= 0) {
        m_text.insert(m_text.begin(), typed);
    } else {
        m_text.insert(static_cast<std::size_t>(m_caret), 1, typed);
    }
    if (!normalizeText(m_text)) {
        m_text = saved;
        return character;
    }
    m_caret = std::min(m_caret + advance, length());
    m_anchor = m_caret;
    return character;
}

void ZendalEditing::deleteCharacter(char16_t character) {
    if (isAllSelected()) {
        m_editing = true;
        if (m_text.empty())
            countEmptyDelete();
        m_text.clear();
        m_caret = m_anchor = 0;
        return;
    }
    if (!m_editing)
        return;
    if (character == kBackspace) {
        if (!m_text.empty() && m_caret > 0) {
            const std::size_t at =
                m_caret >= length() ? m_text.size() - 1 : static_cast<std::size_t>(m_caret - 1);
            m_text.erase(at, 1);
            m_caret = std::min(m_caret - 1, length());
            m_anchor = std::clamp(m_anchor - 1, 0, length());
            return;
        }
        if (m_text.empty() && m_caret == 0)
            countEmptyDelete();
        return;
    }
    if (0 <= m_caret && m_caret < length()) {
        m_text.erase(static_cast<std::size_t>(m_caret), 1);
        return;
    }
    if (m_text.empty())
        countEmptyDelete();
}

void ZendalEditing::countEmptyDelete() {
    ++m_backspaceCount;
    if (m_backspaceCount < 2)
        return;
    m_backspaceCount = 0;
    EditingHost::current().postMessage(kBackspaceWhenEmpty, kEventCode, m_key.text(), {}, {}, {}, {});
}

void ZendalEditing::insertText(const std::wstring& text) {
    if (!isAllowedText(text))
        return;
    if (!m_editing) {
        m_editing = true;
        m_text.clear();
        m_caret = m_anchor = 0;
    }
    if (Vantrel::Text::Utf16Length(m_text) >= static_cast<std::size_t>(std::max(m_maxLength, 0)))
        return;
    if (m_caret <= 0)
        m_text.insert(0, text);
    else if (m_caret >= length())
        m_text.append(text);
    else
        m_text.insert(static_cast<std::size_t>(m_caret), text);
    m_caret += static_cast<int>(text.size());
}

void ZendalEditing::moveCaret(int direction) {
    if (direction == kCaretLeft) {
        if (!m_editing)
            m_caret = 0;
        else if (m_caret > 0)
            --m_caret;
    } else if (direction == kCaretRight) {
        if (!m_editing)
            m_caret = length();
        else if (m_caret < length())
            ++m_caret;
    } else {
        return;
    }
    m_editing = true;
    m_anchor = m_caret;
}

void ZendalEditing::pressAt(int x, int y) {
    if ((!m_editing && !isAllSelected()) || !Shared().lastStyle) {
        selectAll();
        return;
    }
    if (placeCaretAt(x, y) || !isAllSelected())
        return;
    m_editing = true;
    m_caret = m_anchor = length();
}

void ZendalEditing::selectAll() {
    m_editing = false;
    m_caret = 0;
    m_anchor = length();
}

void ZendalEditing::resetEditing() {
    m_editing = false;
    m_caret = 0;
    m_anchor = 0;
}

bool ZendalEditing::isAllSelected() const {
    return m_anchor - m_caret >= length();
}

std::wstring ZendalEditing::text() const {
    return m_text;
}

// ---- kinds of editor

bool ZendalEditing::isAngleEditor() const {
    return false;
}

bool ZendalEditing::isGeneralEditor() const {
    return false;
}

bool ZendalEditing::storesOnFocusLoss() const {
    return true;
}

std::wstring ZendalEditing::storedText(const std::wstring& valueText) const {
    return valueText;
}

bool ZendalEditing::isMultiLine() const {
    return m_multiLine;
}

std::wstring ZendalEditing::textForCharacter(char16_t character) const {
    return std::wstring(1, static_cast<wchar_t>(character));
}

bool ZendalEditing::appliesSignMode() const {
    return false;
}

bool ZendalEditing::isEditable() const {
    return m_editable;
}

void ZendalEditing::setEditable(bool editable) {
    m_editable = editable;
}

bool ZendalEditing::signAllowed() const {
    return m_signAllowed;
}

void ZendalEditing::setSignAllowed(bool allowed) {
    m_signAllowed = allowed;
}

int ZendalEditing::backspaceCount() const {
    return m_backspaceCount;
}

void ZendalEditing::setBackspaceCount(int count) {
    m_backspaceCount = count;
}

std::wstring ZendalEditing::valueError() const {
    return {};
}

// ---- caret placement and paste

// The text is laid out as paint draws it: word-wrapped from (5, 3) in a multi-line box, on one line from
// column 5 otherwise (the stars of a masked box).
bool ZendalEditing::placeCaretAt(int x, int y) {
    const Style style = Shared().lastStyle;
    if (!style)
        return false;
    const DeviceContext dc = EditingHost::current().deviceContext();
    NimbralOSDeviceContext& measuring = *dc;
    std::optional<int> index;
    if (m_masked)
        index = EditTextLayout::singleLine(measuring, style, MaskOf(m_text.size()), kTextLeft, 0, m_height)
                    .indexAt(x, y);
    else if (m_multiLine)
        index = EditTextLayout::wrapped(measuring, style, m_text, kTextLeft, kWrappedTextTop,
                                        m_width - kTextRightMargin)
                    .indexAt(x, y);
    else
        index = EditTextLayout::singleLine(measuring, style, m_text, kTextLeft, 0, m_height).indexAt(x, y);
    if (!index)
        return false;
    m_caret = m_anchor = std::min(*index, length());
    m_editing = true;
    return true;
}

void ZendalEditing::forgetSharedPaintState() {
    Shared() = SharedPaintState();
}

void ZendalEditing::paste(const std::wstring& text) {
    std::wstring pasted;
    pasted.reserve(text.size());
    for (const wchar_t unit : text) {
        if (unit != L'\n' && unit != L'\t')
            pasted.push_back(unit);
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(m_maxLength - 1, 0));
    if (isAllSelected()) {
        m_text = Vantrel::Text::CutToUtf16Units(pasted, limit);
        m_caret = 0;
        m_anchor = length();
        return;
    }
    const std::size_t at = static_cast<std::size_t>(std::clamp(m_caret, 0, length()));
    m_text.insert(at, pasted);
    m_text = Vantrel::Text::CutToUtf16Units(m_text, limit);
}

void ZendalEditing::restoreEditingState(int caret, int anchor) {
    m_caret = std::clamp(caret, 0, length());
    m_anchor = std::clamp(anchor, 0, length());
    m_editing = true;
}
