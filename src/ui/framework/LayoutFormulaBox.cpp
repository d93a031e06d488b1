/*
 * Edits a formula as a row of tokens with a cursor between them. Typed characters are turned into
 * the same key ids that the key pad sends, so both routes meet in handleKeyTable, which changes
 * the formula at m_cursor. After an edit the formula is solved again to learn whether it is valid,
 * and a focused box posts FormulaChanged. Painting records where the tokens lie, and a later click
 * uses those boxes to place the cursor, so a click depends on the last paint.
 */
#include "LayoutFormulaBox.h"

#include "ColorCatalogSource.h"
#include "FormulaFunctionCos.h"
#include "FormulaFunctionSin.h"
#include "FormulaFunctionTan.h"
#include "FormulaTokenFactory.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaToken.h"
#include "QuorbitFormulaTokenConditionalAnd.h"
#include "QuorbitFormulaTokenConditionalEqual.h"
#include "QuorbitFormulaTokenConditionalGreater.h"
#include "QuorbitFormulaTokenConditionalGreaterThanOrEqual.h"
#include "QuorbitFormulaTokenConditionalLess.h"
#include "QuorbitFormulaTokenConditionalLessThanOrEqual.h"
#include "QuorbitFormulaTokenConditionalNotEqual.h"
#include "QuorbitFormulaTokenConditionalOr.h"
#include "QuorbitFormulaTokenFunctionAbs.h"
#include "QuorbitFormulaTokenFunctionLn.h"
#include "QuorbitFormulaTokenFunctionLog10.h"
#include "QuorbitFormulaTokenFunctionNegate.h"
#include "QuorbitFormulaTokenFunctionSqrt.h"
#include "QuorbitFormulaTokenLeftParenthesis.h"
#include "QuorbitFormulaTokenOperatorAddition.h"
#include "QuorbitFormulaTokenOperatorDivision.h"
#include "QuorbitFormulaTokenOperatorExp.h"
#include "QuorbitFormulaTokenOperatorMultiplication.h"
#include "QuorbitFormulaTokenOperatorSubtraction.h"
#include "QuorbitFormulaTokenRightParenthesis.h"
#include "RequestRedraw.h"

#include <functional>
#include <map>

const std::array<FormulaKey, 10> FormulaKeyTable = {{
    {L"KeyNE", 152},
    {L"KeyEQ", 152},
    {L"KeyL", 152},
    {L"KeyLE", 152},
    {L"KeyG", 152},
    {L"KeyGE", 152},
    {L"KeyOr", 152},
    {L"KeyAnd", 152},
    {L"KeyNot", 152},
    {L"KeyTol", 152},
}};

namespace {

using Token = LayoutFormulaBox::Token;

using NimbralOSColors::kBlack;
constexpr NimbralOSColor kCursorBlue{0, 0, 255, 0, false};
constexpr NimbralOSColor kTokenFrameGrey{208, 208, 208, 0, false};
constexpr NimbralOSColor kReadOnlyPink{255, 192, 192, 0, false};
constexpr NimbralOSColor kInvalidRed{255, 0, 0, 0, false};
constexpr int kFormulaMargin = 5;
constexpr int kTokenHeight = 22;
// Tokens are 22 high, so wrapped lines stand 4 apart.
constexpr int kLineHeight = 26;

void PostFormulaEvent(const wchar_t* id) {
    LayoutHost::current().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

// Operand kinds and TOL live above the formula language; their owners register makers with the factory.
Token MakeRegistered(const wchar_t* id, const std::wstring& data, const std::wstring& data2) {
    return FormulaTokenFactory::instance().makeToken(ZendalDataGuid(id), data, data2);
}

// The key tables store this as a function and not a finished token, so each press inserts an
// object of its own.
template <class T> Token Make() {
    return Token(new T());
}

// The keys that insert one plain token.
const std::map<std::wstring, std::function<Token()>>& PlainTokenKeys() {
    static const std::map<std::wstring, std::function<Token()>> keys = {
        {L"KeyAdd", Make<QuorbitFormulaTokenOperatorAddition>},
        {L"KbAdd", Make<QuorbitFormulaTokenOperatorAddition>},
        {L"KeySub", Make<QuorbitFormulaTokenOperatorSubtraction>},
        {L"KbSubtract", Make<QuorbitFormulaTokenOperatorSubtraction>},
        {L"KeyMul", Make<QuorbitFormulaTokenOperatorMultiplication>},
        {L"KbMultiply", Make<QuorbitFormulaTokenOperatorMultiplication>},
        {L"KeyDiv", Make<QuorbitFormulaTokenOperatorDivision>},
        {L"KbDivide", Make<QuorbitFormulaTokenOperatorDivision>},
        {L"KeyLP", Make<QuorbitFormulaTokenLeftParenthesis>},
        {L"KeyRP", Make<QuorbitFormulaTokenRightParenthesis>},
        {L"KeyEQ", Make<QuorbitFormulaTokenConditionalEqual>},
        {L"KeyNE", Make<QuorbitFormulaTokenConditionalNotEqual>},
        {L"KeyL", Make<QuorbitFormulaTokenConditionalLess>},
        {L"KeyLE", Make<QuorbitFormulaTokenConditionalLessThanOrEqual>},
        {L"KeyG", Make<QuorbitFormulaTokenConditionalGreater>},
        {L"KeyGE", Make<QuorbitFormulaTokenConditionalGreaterThanOrEqual>},
        {L"KeyNot", Make<QuorbitFormulaTokenFunctionNegate>},
        {L"KeyAnd", Make<QuorbitFormulaTokenConditionalAnd>},
        {L"KeyOr", Make<QuorbitFormulaTokenConditionalOr>},
        {L"KeyExp", Make<QuorbitFormulaTokenOperatorExp>},
    };
    return keys;
}

// The keys that insert a function with its parentheses.
const std::map<std::wstring, std::function<Token()>>& FunctionKeys() {
    static const std::map<std::wstring, std::function<Token()>> keys = {
        {L"KeyAbs", Make<QuorbitFormulaTokenFunctionAbs>},
        {L"KeySin", Make<FormulaFunctionSin>},
        {L"KeyCos", Make<FormulaFunctionCos>},
        {L"KeyTan", Make<FormulaFunctionTan>},
        {L"KeySqrt", Make<QuorbitFormulaTokenFunctionSqrt>},
        {L"KeyLog", Make<QuorbitFormulaTokenFunctionLog10>},
        {L"KeyLn", Make<QuorbitFormulaTokenFunctionLn>},
    };
    return keys;
}

// The number keys and the text each enters.
const std::map<std::wstring, std::wstring>& NumberKeys() {
    static const std::map<std::wstring, std::wstring> keys = [] {
        std::map<std::wstring, std::wstring> result = {{L"KeyMinusSign", L"-"}, {L"KeyboardPeriod", L"."}};
        // Adds Keyboard0 to Keyboard9; Keyboard7, for example, enters "7".
        for (wchar_t digit = L'0'; digit <= L'9'; ++digit)
            result[std::wstring(L"Keyboard") + digit] = std::wstring(1, digit);
        return result;
    }();
    return keys;
}

} // namespace

LayoutFormulaBox::LayoutFormulaBox(int x, int y, int width, int height, Formula formula, bool readOnly)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_readOnly(readOnly),
      m_formula(std::move(formula)) {
    // A formula that arrives with tokens is checked at once, so the first focused paint already
    // has the right frame colour.
    if (m_formula && m_formula->tokenCount() > 0)
        validate();
}

LayoutFormulaBox::~LayoutFormulaBox() = default;

void LayoutFormulaBox::validate() {
    // Nothing entered counts as valid, so an empty box is not framed in red.
    if (!m_formula || m_formula->tokenCount() == 0) {
        m_valid = true;
        return;
    }
    // Only whether solve succeeds is kept; the number and the error are dropped.
    double result = 0.0;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    m_valid = m_formula->solve(result, error, nullptr, true, ZendalDataGuid());
}

// Key-pad keys also act on a box without the focus; such an edit changes the formula without this
// notice.
void LayoutFormulaBox::postChangedWhenFocused() const {
    if (isFocused())
        PostFormulaEvent(L"FormulaChanged");
}

// The same event is posted for gaining and losing the focus, without saying which. A read-only box
// ignores both.
void LayoutFormulaBox::setFocusFlag(bool focused) {
    if (m_readOnly)
        return;
    ZendalLayoutWindow::setFocusFlag(focused);
    PostFormulaEvent(L"FocusChanged");
}

// m_cursor is the number of tokens to its left: 0 stands before the first, tokenCount() after the
// last. Stepping it past the new token makes successive insertions run from left to right. A null
// token, as a maker might return, changes nothing.
void LayoutFormulaBox::insertToken(Token token) {
    if (m_readOnly || !m_formula || !token)
        return;
    m_formula->insertToken(token, m_cursor);
    ++m_cursor;
    validate();
    postChangedWhenFocused();
}

void LayoutFormulaBox::enterNumberText(const std::wstring& text) {
    if (m_readOnly || !m_formula)
        return;
    // The cursor counts tokens and not characters, so it moves on only when enterNumberText
    // answers false.
    if (!m_formula->enterNumberText(text, m_cursor))
        ++m_cursor;
    validate();
    postChangedWhenFocused();
}

void LayoutFormulaBox::enterVariableText(const std::wstring& text) {
    if (m_readOnly || !m_formula)
        return;
    m_formula->enterCoefficient(text, m_cursor);
    validate();
    postChangedWhenFocused();
}

// Leaves the cursor between the parentheses: from 0 in an empty box the three insertions bring it
// to 3, and the step back to 2. Each insertion validates and posts by itself, so a focused box
// posts FormulaChanged three times, and the last check sees the complete call.
void LayoutFormulaBox::insertFunction(Token function) {
    if (m_readOnly || !function)
        return;
    insertToken(std::move(function));
    insertToken(Make<QuorbitFormulaTokenLeftParenthesis>());
    insertToken(Make<QuorbitFormulaTokenRightParenthesis>());
    // Without a formula the insertions do nothing and the cursor may still be 0; the test keeps it
    // from becoming negative.
    if (!m_readOnly && m_cursor > 0)
        --m_cursor;
}

// True when the id is one of the key-pad keys that act whether or not the box has the focus.
bool LayoutFormulaBox::handleKeyTable(const std::wstring& id, const std::wstring& text1,
                                      const std::wstring& text2) {
    if (id == L"UseCoefChoiceForSomething") {
        insertToken(MakeRegistered(FormulaTokenFactory::kCoefficientId, text1, {}));
        // Posted whatever the focus, whereas insertToken's own notice needs it.
        PostFormulaEvent(L"FormulaChanged");
        return true;
    }
    if (id == L"CoefButton") {
        insertToken(MakeRegistered(FormulaTokenFactory::kCoefficientId, text1, text2));
        return true;
    }
    if (id == L"CoefVariable" || id == L"KeyArgSep") {
        insertToken(MakeRegistered(L"FormulaCalc", text1, {}));
        return true;
    }
    if (id == L"CoefIOLine") {
        insertToken(MakeRegistered(L"FormulaIOLine", text1, text2));
        return true;
    }
    // If the factory returns no token, insertFunction stops before the parentheses, so no stray
    // pair is left.
    if (id == L"KeyTol") {
        insertFunction(MakeRegistered(L"FormulaTol", {}, {}));
        return true;
    }
    if (id == L"ProcessKeyForVariable") {
        enterVariableText(text1);
        return true;
    }
    if (id == L"KeyboardBackspace") {
        // Still reported as a known key, so the event takes the same way back as in an editable
        // box.
        if (m_readOnly || !m_formula)
            return true;
        // At 0 there is nothing to the left to remove, and a further step would make the cursor
        // negative.
        if (m_cursor > 0) {
            m_formula->removeToken(m_cursor);
            --m_cursor;
        }
        validate();
        postChangedWhenFocused();
        return true;
    }
    // The three tables have no id in common, so the order of these lookups does not matter.
    if (const auto number = NumberKeys().find(id); number != NumberKeys().end()) {
        enterNumberText(number->second);
        return true;
    }
    if (const auto plain = PlainTokenKeys().find(id); plain != PlainTokenKeys().end()) {
        insertToken(plain->second());
        return true;
    }
    if (const auto function = FunctionKeys().find(id); function != FunctionKeys().end()) {
        insertFunction(function->second());
        return true;
    }
    if (id == L"KeyCoef" || id == L"KeyCoefs") {
        PostFormulaEvent(L"ShowAvailableDataViewColumns");
        return true;
    }
    // These two do nothing here, but reporting them as known makes handleEvent return before it
    // reaches the base.
    return id == L"Quit" || id == L"Done";
}

int LayoutFormulaBox::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                                  std::wstring text3, std::wstring text4, std::wstring text5) {
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    const std::wstring& id = key.text();
    // There is no return here: once the box has the focus and the cursor is at the end, the event
    // goes on to the base.
    if (!isFocused() && id == L"SetFormulaFocus") {
        setFocusFlag(true);
        if (!m_readOnly && m_formula)
            m_cursor = m_formula->tokenCount();
    }
    // The key has done its work, yet the answer is "not handled", so the event does not count as
    // taken.
    if (handleKeyTable(id, text1, text2))
        return LayoutCode::kEventNotHandled;
    if (id == L"MeasEnter" || id == L"KeyboardEnterField") {
        if (!isFocused())
            return LayoutCode::kEventNotHandled;
        ZendalLayoutWindow* const owner = parent();
        // The conditions are tried in order: focusNext is called only when there is a parent and
        // it has not answered yes to BlockTab. If the focus cannot move on, the box just gives it
        // up.
        if (!owner ||
            owner->handleQuery(L"BlockTab", LayoutCode::kEvent, {}, {}, {}, {}, {}) ==
                LayoutCode::kQueryYes ||
            !owner->focusNext())
            setFocusFlag(false);
        return LayoutCode::kEventHandledUsual;
    }
    // Taken without moving the cursor, so that the base does not see them.
    if (isFocused() && (id == L"VKLeftArrow" || id == L"VKRightArrow"))
        return LayoutCode::kEventHandledUsual;
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}

bool LayoutFormulaBox::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (m_readOnly)
        return false;
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        return true;
    // Capture begins with the left press in handleInput, so a release outside the box still
    // arrives and can end it.
    case ZendalLayoutEvent::kPointerMove:
    case ZendalLayoutEvent::kLeftUp:
        return hasMouseCapture();
    case ZendalLayoutEvent::kCharacter:
        return isFocused();
    default:
        return false;
    }
}

// Maps a typed character to the id of the key that does the same; an empty result means the
// character is ignored.
std::wstring LayoutFormulaBox::eventForCharacter(char16_t character) const {
    // 8 is the backspace control character.
    if (character == 8)
        return L"KeyboardBackspace";
    if (character == u' ' || character == u'$' || character == u'_' ||
        (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z'))
        return L"ProcessKeyForVariable";
    if (character >= u'0' && character <= u'9')
        return std::wstring(L"Keyboard") + static_cast<wchar_t>(character);
    // One character stands for a whole operator, so typing "&&" inserts two KeyAnd tokens.
    switch (character) {
    case u'!':
        return L"KeyNE";
    case u'&':
        return L"KeyAnd";
    case u'(':
        return L"KeyLP";
    case u')':
        return L"KeyRP";
    case u'*':
        return L"KbMultiply";
    case u'+':
        return L"KbAdd";
    // Both enter ".", so a decimal comma works as well.
    case u',':
    case u'.':
        return L"KeyboardPeriod";
    // Goes the way of number text, as "-", unlike KeySub, which inserts a subtraction token.
    case u'-':
        return L"KeyMinusSign";
    case u'/':
        return L"KbDivide";
    case u'=':
        return L"KeyEQ";
    case u'^':
        return L"KeyExp";
    case u'|':
        return L"KeyOr";
    default:
        return {};
    }
}

void LayoutFormulaBox::placeCursorAt(int x, int y) {
    if (!m_formula)
        return;
    // Boxes are recorded only while the box is painted with the focus. The click that first brings
    // the focus therefore finds none and puts the cursor at the end.
    for (std::size_t i = 0; i < m_tokenBoxes.size(); ++i) {
        // Right and bottom edges lie outside, so neighbours do not overlap: a box at x 3 of width
        // 34 covers 3 to 36 and the next starts at 37. Its middle is 20, so a click at 20 puts the
        // cursor before the token and one at 21 after it.
        const Vantrel::Geometry::Rectangle2& box = m_tokenBoxes[i];
        if (box.m_x <= x && box.m_y <= y && x + 1 <= box.m_x + box.m_width &&
            y + 1 <= box.m_y + box.m_height) {
            const bool before = x <= box.m_x + box.m_width / 2;
            m_cursor = static_cast<std::int32_t>(before ? i : i + 1);
            return;
        }
    }
    m_cursor = m_formula->tokenCount();
}

bool LayoutFormulaBox::handleInput(ZendalLayoutEvent event, int*) {
    if (m_readOnly)
        return false;
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        captureMouse();
        break;
    case ZendalLayoutEvent::kLeftUp:
        releaseMouse();
        setPressed(false);
        // The click counts on release and only inside the hit area, so dragging off before letting
        // go cancels it.
        if (event.x() >= hitLeft() && event.x() <= hitRight() && event.y() >= hitTop() &&
            event.y() <= hitBottom()) {
            PlayButtonPressSound();
            if (!isFocused()) {
                // The others give up the focus first; clearing after setFocusFlag would take it
                // from this box too.
                ClearAllFocus();
                setFocusFlag(true);
            }
            // Also runs when the box already had the focus, which is how a click moves the cursor.
            placeCursorAt(event.x(), event.y());
        }
        break;
    case ZendalLayoutEvent::kCharacter: {
        const std::wstring id = eventForCharacter(event.character());
        if (!id.empty()) {
            // Only the variable key needs the character itself; the other ids already determine
            // what is entered.
            const std::wstring text = id == L"ProcessKeyForVariable"
                                          ? std::wstring(1, static_cast<wchar_t>(event.character()))
                                          : std::wstring();
            handleEvent(ZendalDataGuid(id), LayoutCode::kEvent, text, {}, {}, {}, {});
        }
        break;
    }
    default:
        break;
    }
    RequestRedraw();
    return true;
}

void LayoutFormulaBox::paintBorder(DeviceContext dc) {
    if (m_readOnly) {
        dc->drawFrame(0, 0, width() - 1, height() - 1, kReadOnlyPink);
        return;
    }
    dc->drawSunkenFrame(0, 0, width() - 2, height() - 1, backgroundColour());
    // The red of an invalid formula shows only with the focus; otherwise the box looks the same as
    // a valid one.
    if (isFocused())
        dc->drawFrame(0, 0, width() - 2, height() - 1,
                      m_valid ? ColorCatalogSource::current().colourOf(L"AppColorFocus") : kInvalidRed);
}

void LayoutFormulaBox::paintContent(DeviceContext dc) {
    // Cleared before the formula is tested, so no boxes of a former paint remain to catch clicks.
    m_tokenBoxes.clear();
    if (!m_formula)
        return;
    int x = kFormulaMargin;
    int y = kFormulaMargin;
    const std::int32_t count = m_formula->tokenCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // Drawn before the wrap test, so a cursor in front of a wrapping token shows at the end of
        // the line above.
        if (isFocused() && i == m_cursor)
            dc->fillRect(x - 2, y - 2, x, y + 24, kCursorBlue);
        const Token token = m_formula->getToken(i);
        const std::wstring text = token ? token->text() : std::wstring();
        int w = dc->textWidth(textStyle(), text, static_cast<int>(text.size())) + 4;
        // The doubled ampersands measure as two glyphs each but draw as one.
        if (text == L"&&" || text == L"&&&&")
            w /= 2;
        // In a box 200 wide the limit is 195: a token 30 wide at x 170 would reach 200, so it
        // moves to x 5, one line down. A token wider than a whole line is still drawn, from the
        // margin past the edge.
        if (x + w >= width() - kFormulaMargin) {
            x = kFormulaMargin;
            y += kLineHeight;
        }
        dc->drawTextCentred(x, y, x + w, y + kTokenHeight, kBlack, text, textStyle());
        if (isFocused()) {
            // Pushed for each token in turn, null ones included, so the index of a box equals that
            // of its token, as placeCursorAt assumes. The 2 added on each side make neighbouring
            // boxes meet without a gap.
            m_tokenBoxes.push_back({static_cast<double>(x - 2), static_cast<double>(y - 2),
                                    static_cast<double>(w + 4), static_cast<double>(kLineHeight)});
            dc->drawRoundRectSmooth(x, y, x + w, y + kTokenHeight, 10, kTokenFrameGrey, 1);
        }
        x += w + 4;
    }
    // The loop draws the cursor only in front of a token, so the place after the last one is
    // handled here. An empty formula shows no cursor, just the focus frame.
    if (count > 0 && isFocused() && m_cursor == count)
        dc->fillRect(x, y - 2, x + 3, y + 24, kCursorBlue);
}
