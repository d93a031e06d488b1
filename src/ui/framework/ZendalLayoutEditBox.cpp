/*
 * Shows a value as text and lets the user change it through an editor that holds a working copy.
 * Gaining focus loads the value into the editor; pointer, character and keypad events then change
 * only that copy. Losing focus or a "Done" event writes it back, or restores the value's text when
 * the conversion fails. Without focus the box paints from the value itself, formatted according to
 * the editor's keypad. A file-wide pointer remembers which masked box has the focus, so that
 * keypad digits can be hidden in traced ids.
 */
#include "ZendalLayoutEditBox.h"

#include "ColorCatalogSource.h"
#include "FormulaText.h"
#include "LayoutCodes.h"
#include "LayoutEditingHost.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "ZendalData.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalEditing.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using AppColorKeys::kAppColorFocus;
using AppColorKeys::kAppColorHint;
const ZendalDataGuid kGotFocus(L"GotFocus");
const ZendalDataGuid kLostFocus(L"LostFocus");
const ZendalDataGuid kEditFieldUpdated(L"EditFieldUpdated");
const ZendalDataGuid kBlockTab(L"BlockTab");
constexpr const wchar_t* kTypedChange = L"TypedChange";
constexpr std::size_t kMostMaskStars = 255;
// Blink positions in animate ticks: the caret appears at 0, vanishes at 10, and the tick that
// reaches 20 sets the counter back to -1. The next tick is 0 again, so one cycle takes 21 ticks,
// 10 shown and 11 hidden.
constexpr int kCaretShownAt = 0;
constexpr int kCaretHiddenAt = 10;
constexpr int kBlinkRestartAt = 20;

// The masked box that has the focus, if any; it never owns.
const ZendalLayoutEditBox* gFocusedMaskedBox = nullptr;

const NimbralOSColor kReadOnlyTextColour{64, 64, 64, 0, false};
const NimbralOSColor kReadOnlyFrameColour{255, 192, 192, 0, false};
const NimbralOSColor kNotEditableFrameColour{255, 0, 0, 0, false};

void Post(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2 = {},
          std::wstring text3 = {}, std::wstring text4 = {}, std::wstring text5 = {}) {
    LayoutHost::current().postMessage(id, code, std::move(text1), std::move(text2), std::move(text3),
                                      std::move(text4), std::move(text5));
}

// How an unfocused box shows its value, chosen by the keypad of its editor.
using Formatter = std::function<std::wstring(const ZendalDisplayFormatManager&, const std::wstring&, double)>;

// Maps the keypad id's text to a formatter. Each formatter gets both the value's text and its
// number: the two that call formatTextByKind use the text, the others the number. A keypad with no
// entry here has its value shown unformatted by displayText.
const std::unordered_map<std::wstring, Formatter>& DisplayFormatters() {
    using F = const ZendalDisplayFormatManager&;
    using T = const std::wstring&;
    static const Formatter load = [](F f, T, double v) { return f.formatLoad(v, {}, -1, true); };
    static const Formatter time = [](F f, T, double v) { return f.formatTime(v); };
    static const Formatter mass = [](F f, T, double v) { return f.formatMass(v); };
    static const std::unordered_map<std::wstring, Formatter> table = {
        {L"Keyboard-Seconds", [](F f, T, double v) { return f.formatSeconds(v); }},
        {L"Keyboard-Load", load},
        {L"Keyboard-LoadAlwaysTensionType", load},
        {L"Keyboard-LoadAlwaysCompressionType", load},
        {L"Keyboard-LoadNoSymbolType", load},
        {L"Keyboard-Linear", [](F f, T, double v) { return f.formatDistance(v, {}, -1, true); }},
        {L"Keyboard-Thickness", [](F f, T, double v) { return f.formatThickness(v, {}, -1, true); }},
        {L"FFF93027-3546-4588-9A9E-DFFF206C6670",
         [](F f, T, double v) { return f.formatHighResDistance(v); }},
        {L"3FA6BE40-C5CF-41C0-8C83-6387F1300078", [](F f, T, double v) { return f.formatAngle(v, false); }},
        {L"Keyboard-Scalar", [](F f, T, double v) { return f.formatScalar(v); }},
        {L"Keyboard-DistanceOrFormula", [](F f, T text, double) { return f.formatTextByKind(text, 33); }},
        {L"Keyboard-LoadOrFormula", [](F f, T text, double) { return f.formatTextByKind(text, 34); }},
        {L"Keyboard-LoadPerDistance", [](F f, T, double v) { return f.formatLoadPerDistance(v); }},
        {L"Keyboard-MassPerDistance", [](F f, T, double v) { return f.formatMassPerDistance(v); }},
        {L"Keyboard-LoadPerTime", [](F f, T, double v) { return f.formatLoadPerTime(v); }},
        {L"Keyboard-DistancePerTime", [](F f, T, double v) { return f.formatDistancePerTime(v); }},
        {L"Keyboard-MassPerTime", [](F f, T, double v) { return f.formatMassPerTime(v); }},
        {L"Keyboard-StressPerStrain", [](F f, T, double v) { return f.formatStressPerStrain(v); }},
        {L"Keyboard-StressPerTime", [](F f, T, double v) { return f.formatStressPerTime(v); }},
        {L"Keyboard-StrainPerTime", [](F f, T, double v) { return f.formatStrainPerTime(v); }},
        {L"Keyboard-Percent", [](F f, T, double v) { return f.formatPercent(v); }},
        {L"Keyboard-Time", time},
        {L"Keyboard-TimeOrFormula", time},
        {L"Keyboard-WholeOrFormula", [](F f, T, double v) { return f.formatWhole(v); }},
        {L"Keyboard-Mass", mass},
        {L"Keyboard-MassOrFormula", mass},
        {L"Keyboard-Work", [](F f, T, double v) { return f.formatWork(v); }},
        {L"Keyboard-Stress", [](F f, T, double v) { return f.formatStress(v, {}, -1); }},
        {L"Keyboard-Strain", [](F f, T, double v) { return f.formatStrain(v, {}, -1); }},
        {L"Keyboard-Area", [](F f, T, double v) { return f.formatArea(v); }},
        {L"Keyboard-Weight", [](F f, T, double v) { return f.formatWeight(v); }},
        {L"Keyboard-Velocity", [](F f, T, double v) { return f.formatRate(v); }},
    };
    return table;
}

int IntegerOf(const std::wstring& text) {
    ZendalDataUnicodeString number;
    number.fromWideString(text);
    return number.toInt();
}

// The keypad keys that type one character into the editor.
const std::unordered_map<std::wstring, char16_t>& TypedKeys() {
    // Backspace travels as character 8, the ASCII control code, so it takes the same typeCharacter
    // path as the digits and the period.
    static const std::unordered_map<std::wstring, char16_t> keys = {
        {L"Keyboard1", u'1'}, {L"Keyboard2", u'2'}, {L"Keyboard3", u'3'},      {L"Keyboard4", u'4'},
        {L"Keyboard5", u'5'}, {L"Keyboard6", u'6'}, {L"Keyboard7", u'7'},      {L"Keyboard8", u'8'},
        {L"Keyboard9", u'9'}, {L"Keyboard0", u'0'}, {L"KeyboardPeriod", u'.'}, {L"KeyboardBackspace", 8},
    };
    return keys;
}

// These names are answered as not handled by a box without focus, before the base window sees
// them. The arrows, the minus sign and the typing keys are not listed, so an unfocused box passes
// those on to the base window. A new key that handleEvent acts on needs the same choice.
bool IsFocusedOnlyKey(const std::wstring& key) {
    static const wchar_t* const kKeys[] = {L"CtrlCopy",
                                           L"CtrlPaste",
                                           L"Quit",
                                           L"Done",
                                           L"MeasEnter",
                                           L"KeyboardEnterField",
                                           L"KeyboardEnterFieldBack"};
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&key](const wchar_t* k) { return key == k; });
}

} // namespace

ZendalLayoutEditBox::ZendalLayoutEditBox(const ZendalDataGuid& key, int x, int y, int width, int height,
                                         SmartCountedPtr<ZendalData> value,
                                         SmartCountedPtr<ZendalEditing> editor, const ZendalDataGuid& hintKey,
                                         bool readOnly)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_value(std::move(value)),
      m_editor(std::move(editor)), m_hintKey(hintKey), m_key(key), m_readOnly(readOnly) {
    // The parameters were moved from in the initialiser list, so the body has to go through the
    // members. Value and editor must both be present, as they are used straight away.
    const std::wstring valueText = m_value->toWideString();
    m_editor->setText(valueText);
    m_editor->setSize(width, height);
}

ZendalLayoutEditBox::~ZendalLayoutEditBox() {
    // A box can be destroyed while it still has the focus; clearing the pointer here keeps it from
    // dangling. The comparison leaves another box's entry alone.
    if (gFocusedMaskedBox == this)
        gFocusedMaskedBox = nullptr;
}

bool ZendalLayoutEditBox::maskedBoxHasFocus() {
    return gFocusedMaskedBox != nullptr;
}

// Cuts the digit off a keypad key's id while a masked box has the focus: "Keyboard7" becomes
// "Keyboard". The length check demands exactly one character after the prefix, so "KeyboardPeriod"
// and "Keyboard12" come back unchanged, as does every id when no masked box is focused.
std::wstring ZendalLayoutEditBox::tracedId(const std::wstring& id) {
    constexpr std::wstring_view kKeypadDigit = L"Keyboard";
    if (id.size() == kKeypadDigit.size() + 1 && id.starts_with(kKeypadDigit) && std::iswdigit(id.back()) &&
        maskedBoxHasFocus())
        return std::wstring(kKeypadDigit);
    return id;
}

// ---- animation

void ZendalLayoutEditBox::animate() {
    if (m_readOnly)
        return;
    ++m_blinkCounter;
    if (m_blinkCounter == kCaretShownAt) {
        m_caretVisible = true;
        RequestRedraw();
    } else if (m_blinkCounter == kCaretHiddenAt) {
        m_caretVisible = false;
        RequestRedraw();
    }
    // Restarting at -1 rather than 0 matters: the counter is raised before it is compared, so a
    // restart at 0 would skip the tick that shows the caret.
    if (m_blinkCounter >= kBlinkRestartAt)
        m_blinkCounter = -1;
}

// ---- focus

bool ZendalLayoutEditBox::canTakeFocus() const {
    return !m_readOnly;
}

bool ZendalLayoutEditBox::drawsFocusFrame() const {
    return !m_readOnly;
}

void ZendalLayoutEditBox::setFocusFlag(bool focused) {
    if (m_readOnly)
        return;
    // Read before the base call changes the flag, so that loseFocus runs only for a box that
    // really had the focus and a repeated false posts no second round of notices. A repeated true
    // does run gainFocus again, which reloads the editor from the value and drops an edit in
    // progress.
    const bool wasFocused = isFocused();
    ZendalLayoutWindow::setFocusFlag(focused);
    if (focused)
        gainFocus();
    else if (wasFocused)
        loseFocus();
}

void ZendalLayoutEditBox::gainFocus() {
    if (m_editor->isMasked())
        gFocusedMaskedBox = this;
    // Loads the value afresh, since it may have changed while the box was unfocused. The editor
    // gets the value's own text, not the formatted one that displayText produces.
    const std::wstring valueText = m_value->toWideString();
    m_editor->setText(valueText);
    m_editor->selectAll();
    // A masked box never hands its text to a keypad.
    Post(m_editor->keypadId(), LayoutCode::kEvent, m_key.text(),
         m_editor->isMasked() ? std::wstring() : valueText);
    // A box without a key posts no focus notices, though its keypad message still goes out, with
    // an empty key text.
    if (!m_key.isEmpty())
        Post(kGotFocus, LayoutCode::kEvent, m_key.text());
}

void ZendalLayoutEditBox::loseFocus() {
    if (gFocusedMaskedBox == this)
        gFocusedMaskedBox = nullptr;
    // Taken before the edit is stored and the editing state reset, because the notice to the top
    // window reports whether an edit was under way when the focus left.
    const std::wstring editingFlag = m_editor->isEditing() ? L"1" : L"0";
    if (m_editor->storesOnFocusLoss())
        storeEdit(m_editor->valueText());
    else
        m_editor->setText(m_value->toWideString());
    m_editor->resetEditing();
    // A masked box's text stays in the box: its notices carry none.
    const std::wstring editText = m_editor->isMasked() ? std::wstring() : m_editor->valueText();
    // The text was read after the store or restore above, so it is what the editor holds once the
    // edit is settled. This message is posted; the next notice is a direct call on the top window,
    // skipped when there is none, and its handler runs before the lost-focus message is posted.
    Post(kEditFieldMessage, LayoutCode::kEvent, m_key.text(), editText);
    if (const Window top = LayoutHost::current().topWindow())
        top->handleEvent(kEditFieldUpdated, LayoutCode::kEvent, m_key.text(), editText, L"0", {},
                         editingFlag);
    if (!m_key.isEmpty())
        Post(kLostFocus, LayoutCode::kEvent, m_key.text());
}

// Expects the caller to have taken the text from the editor's valueText() just before; "Done"
// keeps the same order, valueText first and valueError second. The text passes through the
// editor's storedText on its way into the value.
void ZendalLayoutEditBox::storeEdit(const std::wstring& valueText) {
    if (!m_editor->valueError().empty()) {
        // The editor could not convert the edit; the value stays and the box shows it again.
        m_editor->setText(m_value->toWideString());
        return;
    }
    m_value->fromWideString(m_editor->storedText(valueText));
}

void ZendalLayoutEditBox::moveFocus(bool forward) {
    ZendalLayoutWindow* const owner = parent();
    // With no parent, or a parent that answers yes to the "BlockTab" query, there is nowhere to
    // go, so the box just gives up the focus. That still runs loseFocus, so the edit is settled as
    // in any other loss of focus.
    if (!owner ||
        owner->handleQuery(kBlockTab, LayoutCode::kEvent, {}, {}, {}, {}, {}) == LayoutCode::kQueryYes) {
        setFocusFlag(false);
        return;
    }
    const bool moved = forward ? owner->focusNext() : owner->focusPrevious();
    // The parent found no other box to focus; letting go here makes the enter key finish the edit
    // even in a form with a single field.
    if (!moved)
        setFocusFlag(false);
}

// ---- input

bool ZendalLayoutEditBox::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (m_readOnly)
        return false;
    return m_editor->acceptsEvent(LayoutEditingHost::editingEvent(event), isFocused());
}

bool ZendalLayoutEditBox::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    if (m_readOnly)
        return false;
    // Refused before the editor sees it, and reported as not taken, so a disallowed minus neither
    // changes the text nor restarts the caret blink.
    if (event.kind() == ZendalLayoutEvent::kCharacter && event.character() == u'-' && !m_minusAllowed)
        return false;
    if (!m_editor->handleInput(LayoutEditingHost::editingEvent(event), closeFlag, isFocused()))
        return false;
    // Each accepted input shows the caret at once and restarts the cycle: the next tick brings the
    // counter to 0, and the caret stays visible until the tick that reaches 10. Without this it
    // could vanish in the middle of typing.
    m_blinkCounter = -1;
    m_caretVisible = true;
    RequestRedraw();
    if (!m_key.isEmpty())
        Post(m_key, LayoutCode::kTypingNotice, L"0", {}, {}, m_editor->text(), kTypedChange);
    return true;
}

int ZendalLayoutEditBox::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                     std::wstring text2, std::wstring text3, std::wstring text4,
                                     std::wstring text5) {
    if (m_readOnly)
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    // Puts back an editor state: text2 is the text, text3 and text4 the two integers of the
    // editing state. The value is not touched, and since an unfocused box paints from the value,
    // the restored text is seen only while the box has the focus. The answer is "not handled"
    // although the event was used.
    if (code == LayoutCode::kRefresh && key == m_key) {
        m_editor->setText(text2);
        m_editor->restoreEditingState(IntegerOf(text3), IntegerOf(text4));
        return LayoutCode::kEventNotHandled;
    }
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    const std::wstring& name = key.text();
    if (!isFocused()) {
        if (IsFocusedOnlyKey(name))
            return LayoutCode::kEventNotHandled;
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    if (name == L"CtrlCopy") {
        // A masked box keeps its text off the clipboard.
        if (!m_editor->isMasked())
            OSMainAccess::current()->setClipboardText(m_editor->text());
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"CtrlPaste") {
        m_editor->paste(OSMainAccess::current()->clipboardText());
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"Quit") {
        // Abandons the edit. The value's text goes back into the editor, so a later loss of focus
        // finds no discarded text to store.
        m_editor->setText(m_value->toWideString());
        m_editor->resetEditing();
        return LayoutCode::kEventNotHandled;
    }
    // Commits the edit without giving up the focus. Unlike storeEdit, it writes the converted text
    // directly, without storedText. Like "Quit", it answers as not handled.
    if (name == L"Done") {
        const std::wstring valueText = m_editor->valueText();
        if (m_editor->valueError().empty())
            m_value->fromWideString(valueText);
        else
            m_editor->setText(m_value->toWideString());
        m_editor->resetEditing();
        return LayoutCode::kEventNotHandled;
    }
    if (name == L"MeasEnter" || name == L"KeyboardEnterField") {
        moveFocus(true);
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"KeyboardEnterFieldBack") {
        moveFocus(false);
        return LayoutCode::kEventHandledUsual;
    }
    if (name == L"VKLeftArrow" || name == L"VKRightArrow") {
        m_editor->moveCaret(name == L"VKLeftArrow" ? ZendalEditing::kCaretLeft : ZendalEditing::kCaretRight);
        return LayoutCode::kEventHandledUsual;
    }
    // The keypad's counterpart of the check in handleInput. A disallowed minus is still answered
    // as handled, so it goes no further than this box.
    if (name == L"KeyMinusSign") {
        if (m_minusAllowed)
            m_editor->typeCharacter(u'-');
        return LayoutCode::kEventHandledUsual;
    }
    // Reached only when none of the names above matched; a key that is not in the table either
    // falls through to the base window.
    const auto typed = TypedKeys().find(name);
    if (typed != TypedKeys().end()) {
        m_editor->typeCharacter(typed->second);
        return LayoutCode::kEventHandledUsual;
    }
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}

ZendalDataGuid ZendalLayoutEditBox::key() const {
    return m_key;
}

// ---- painting

NimbralOSColor ZendalLayoutEditBox::textColour() const {
    if (m_readOnly)
        return kReadOnlyTextColour;
    return ZendalLayoutWindow::textColour();
}

void ZendalLayoutEditBox::paintBorder(DeviceContext dc) {
    NimbralOSDeviceContext& surface = *dc;
    const int right = width() - 1;
    const int bottom = height() - 1;
    if (m_readOnly)
        surface.drawFrame(0, 0, right, bottom, kReadOnlyFrameColour);
    else if (m_editor->isEditable())
        surface.drawSunkenFrame(0, 0, right, bottom, borderColour());
    else
        surface.drawFrame(0, 0, right, bottom, kNotEditableFrameColour);
    // Drawn last and over the same rectangle, so the focus colour replaces whichever frame was
    // chosen above.
    if (isFocused())
        surface.drawFrame(0, 0, right, bottom, ColorCatalogSource::current().colourOf(kAppColorFocus));
}

void ZendalLayoutEditBox::paintContent(DeviceContext dc) {
    // Painting without a device context fails here, before anything is drawn.
    static_cast<void>(*dc);
    // While focused, the editor paints its working copy with the caret, and the value is not
    // consulted. The early return also means that paintExtra runs only for an unfocused box.
    if (isFocused()) {
        m_editor->paint(dc, textStyle(), m_caretVisible);
        return;
    }
    const std::wstring valueText = m_value->toWideString();
    // A formula is drawn as written; most formatters would drop the text and show only a number.
    // The hint needs an empty value, a text style and a hint key; if one is missing, the value
    // takes the ordinary formatted path.
    if (IsFormulaText(valueText)) {
        drawValueText(dc, textColour(), valueText);
    } else if (valueText.empty() && textStyle() && !m_hintKey.isEmpty()) {
        drawValueText(dc, ColorCatalogSource::current().colourOf(kAppColorHint),
                      ZendiTextManager::instance().phraseText(m_hintKey));
    } else {
        drawValueText(dc, textColour(), displayText(valueText));
    }
    paintExtra(dc);
}

std::wstring ZendalLayoutEditBox::displayText(const std::wstring& valueText) const {
    const auto found = DisplayFormatters().find(m_editor->keypadId().text());
    if (found == DisplayFormatters().end())
        return valueText;
    return found->second(ZendalDisplayFormatManager::instance(), valueText, m_value->toDouble());
}

void ZendalLayoutEditBox::drawValueText(DeviceContext dc, NimbralOSColor colour, const std::wstring& text) {
    NimbralOSDeviceContext& surface = *dc;
    std::wstring shown = text;
    // One star stands for each character, up to 255: a text of 4 shows 4 stars, a text of 300
    // shows 255. The count comes from the text passed in, so the stars reveal its length up to
    // that limit.
    if (m_editor->isMasked())
        shown = std::wstring(std::min(text.size(), kMostMaskStars), L'*');
    // The text keeps 5 pixels from the left edge and 3 from the right: in a box 100 wide it runs
    // from 5 to 97.
    const int right = width() - 3;
    const int bottom = height() - 1;
    if (m_editor->appliesSignMode())
        surface.drawSignedText(5, 0, right, bottom, colour, shown, textStyle(), m_editor->kind(), true);
    else
        surface.drawText(5, 0, right, bottom, colour, shown, textStyle());
}

// Draws nothing here. paintContent calls it after the value text, so whatever is drawn in it lands
// on top of that text.
void ZendalLayoutEditBox::paintExtra(DeviceContext) {}
