/*
 * Tests LayoutFormulaBox by sending it named key events, typed characters and mouse events, then
 * reading back the formula's tokens, the cursor, validity and what it painted. The fixture creates
 * one formula, hands it to each box it makes and keeps its own pointer, so a test can inspect the
 * formula without going through the box. Named keys go straight to the box, while characters and
 * presses travel through the host and so reach the box only if the host routes them there. Tests
 * of input first send SetFormulaFocus. Painting goes to a context with fixed character widths,
 * which makes the expected frames computable by hand.
 */
#include "FormulaTokenFactory.h"
#include "FrameworkTestSupport.h"
#include "LayoutCodes.h"
#include "LayoutFormulaBox.h"
#include "NarrowText.h"
#include "QuorbitFormula.h"
#include "QuorbitFormulaToken.h"
#include "QuorbitFormulaTokenNumber4PI.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Measures every character 10 pixels wide and records the token texts and frames.
class FormulaDrawing : public RecordingDeviceContext {
public:
    // The count is capped at the text's length, so asking for 5 characters of "12" still gives 20.
    int textWidth(Style, const std::wstring& text, int count) override {
        return 10 * std::min(count, static_cast<int>(text.size()));
    }
    // These go into m_texts and not into m_calls, so the calls list holds only the other drawing,
    // such as the cursor and the frame.
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor, const std::wstring& text,
                         Style) override {
        m_texts.push_back(Narrow(text) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
                          std::to_string(right) + " " + std::to_string(bottom));
    }
    Strings m_texts;
};

class FormulaBoxes : public FrameworkTest {
protected:
    // The base fixture is complete by now, so topWindow() can already register the window with the
    // host.
    FormulaBoxes() : m_formula(new QuorbitFormula) { m_top = topWindow(); }

    // The box sits at (10, 10) in a top window at (0, 0), so a test that dispatches a mouse event
    // adds 10 to the box's own coordinates. It needs the top window as parent for dispatched
    // events to find it.
    SmartCountedPtr<LayoutFormulaBox> makeBox(bool readOnly = false, int width = 300) {
        SmartCountedPtr<LayoutFormulaBox> box(new LayoutFormulaBox(10, 10, width, 80, m_formula, readOnly));
        m_top->addChild(box);
        return box;
    }
    // Bypasses the host and its routing, so a key reaches the box even when it has no focus.
    int key(LayoutFormulaBox& box, const wchar_t* id) {
        return box.handleEvent(id, LayoutCode::kEvent, {}, {}, {}, {}, {});
    }
    // The texts of the formula's tokens, space-separated.
    std::string tokens() const {
        std::string result;
        for (std::int32_t i = 0; i < m_formula->tokenCount(); ++i)
            result += (i ? " " : "") + Narrow(m_formula->getToken(i)->text());
        return result;
    }
    // Counts over the host's whole message list, so the result includes messages posted since the
    // fixture was built.
    int posted(const std::string& id) const {
        return static_cast<int>(
            std::count_if(m_host.messages().begin(), m_host.messages().end(),
                          [&](const auto& message) { return Narrow(message.id.text()) == id; }));
    }
    // Unlike key(), this relies on the host to pass the characters on, so the box must have the
    // focus first. The cast suits plain ASCII text only.
    void typeText(const std::string& text) {
        for (const char character : text)
            dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, static_cast<char16_t>(character)));
    }

    SmartCountedPtr<QuorbitFormula> m_formula;
    SmartCountedPtr<ProbeWindow> m_top;
};

TEST_F(FormulaBoxes, FunctionKeyInsertsItsParenthesesAndDigitsGoBetweenThem) {
    const auto box = makeBox();
    key(*box, L"SetFormulaFocus");
    ASSERT_TRUE(box->isFocused());
    EXPECT_EQ(posted("FocusChanged"), 1);

    EXPECT_EQ(key(*box, L"KeySqrt"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(m_formula->tokenCount(), 3);
    // The three tokens are the function and its two parentheses; cursor 2 lies between the
    // parentheses, and each inserted token posted its own FormulaChanged.
    EXPECT_EQ(box->cursor(), 2);
    EXPECT_EQ(posted("FormulaChanged"), 3);
    EXPECT_FALSE(box->isValid());

    key(*box, L"Keyboard1");
    key(*box, L"Keyboard6");
    // Two digits add one token, because the second extends the number the first began: 3 + 1 = 4,
    // with the cursor behind "16" at 3.
    EXPECT_EQ(m_formula->tokenCount(), 4);
    EXPECT_EQ(box->cursor(), 3);
    EXPECT_TRUE(box->isValid());

    // Moves past the closing parenthesis; otherwise the comparison would land inside the root's
    // argument.
    box->setCursor(m_formula->tokenCount());
    key(*box, L"KeyEQ");
    EXPECT_FALSE(box->isValid());
    key(*box, L"Keyboard4");
    EXPECT_TRUE(box->isValid());
    EXPECT_EQ(m_formula->tokenCount(), 6);
    double result = 0.0;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(m_formula->solve(result, error, nullptr, false, ZendalDataGuid()));
    // The formula now compares the root of 16 with 4, which holds, so the result is a truth value
    // other than zero.
    EXPECT_NE(result, 0.0);
}

TEST_F(FormulaBoxes, BackspaceRemovesTheTokenBeforeTheCursor) {
    const auto box = makeBox();
    key(*box, L"SetFormulaFocus");
    key(*box, L"Keyboard1");
    key(*box, L"KeyAdd");
    key(*box, L"Keyboard2");
    ASSERT_EQ(m_formula->tokenCount(), 3);

    // With nothing before the cursor the key must leave both the formula and the cursor alone.
    box->setCursor(0);
    key(*box, L"KeyboardBackspace");
    EXPECT_EQ(m_formula->tokenCount(), 3);
    EXPECT_EQ(box->cursor(), 0);

    box->setCursor(3);
    key(*box, L"KeyboardBackspace");
    EXPECT_EQ(m_formula->tokenCount(), 2);
    EXPECT_EQ(box->cursor(), 2);
    // What remains is "1+", whose operator lacks its right operand.
    EXPECT_FALSE(box->isValid());
}

TEST_F(FormulaBoxes, TypedCharactersBecomeKeys) {
    const auto box = makeBox();
    key(*box, L"SetFormulaFocus");
    typeText("1,5+2*(3)");
    // The tokens are 1,5 and + and 2 and * and ( and 3 and ), so the comma is taken as a decimal
    // separator within one number: 1.5 + 2 * 3 = 7.5.
    EXPECT_EQ(m_formula->tokenCount(), 7);
    EXPECT_TRUE(box->isValid());
    double result = 0.0;
    SmartCountedPtr<QuorbitFormulaSolveError> error;
    ASSERT_TRUE(m_formula->solve(result, error, nullptr, false, ZendalDataGuid()));
    EXPECT_DOUBLE_EQ(result, 7.5);
}

TEST_F(FormulaBoxes, ReadOnlyBoxTakesNothing) {
    const auto box = makeBox(true);
    key(*box, L"SetFormulaFocus");
    EXPECT_FALSE(box->isFocused());
    key(*box, L"KeySin");
    key(*box, L"Keyboard5");
    EXPECT_EQ(m_formula->tokenCount(), 0);
    // The point (20, 20) lies inside the box, so the refusal comes from its being read-only and
    // not from a miss.
    EXPECT_FALSE(dispatch(press(20, 20)));

    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    box->paintBorder(dc);
    ASSERT_EQ(dc->m_calls.size(), 1u);
    // The frame's right and bottom are the size less one, 300 - 1 and 80 - 1, in the box's own
    // coordinates.
    EXPECT_EQ(dc->m_calls[0].text(), "drawFrame 0 0 299 79 @0,0");
    EXPECT_EQ(dc->m_calls[0].colour.m_green, 192);
}

TEST_F(FormulaBoxes, PaintsTokensWithCursorAndFrameByValidity) {
    const auto box = makeBox();
    key(*box, L"SetFormulaFocus");
    key(*box, L"Keyboard1");
    key(*box, L"KeyAnd");
    box->setCursor(1);

    SmartCountedPtr<FormulaDrawing> dc(new FormulaDrawing);
    box->paintContent(dc);
    // "1" is 14 wide; the four ampersands measure 44 and draw in 22.
    EXPECT_EQ(dc->m_texts, (Strings{"1 5 5 19 27", "&&&& 23 5 45 27"}));
    // The cursor bar fills the gap between the tokens: the first ends at 19, the bar covers 21 to
    // 23 and the second starts at 23.
    EXPECT_EQ(dc->texts().front(), "fillRect 21 3 23 29 @0,0");
    ASSERT_EQ(box->tokenBoxes().size(), 2u);

    box->paintBorder(dc);
    // "1" followed by an operator is incomplete, so the frame turns red; once the 0 completes it
    // below, the frame takes the focus colour.
    EXPECT_EQ(dc->m_calls.back().colour.m_red, 255);
    EXPECT_EQ(dc->m_calls.back().colour.m_green, 0);

    box->setCursor(2);
    key(*box, L"Keyboard0");
    EXPECT_TRUE(box->isValid());
    box->paintBorder(dc);
    const NimbralOSColor focus = ColorCatalogSource::current().colourOf(L"AppColorFocus");
    EXPECT_EQ(dc->m_calls.back().colour.m_red, focus.m_red);
    EXPECT_EQ(dc->m_calls.back().colour.m_blue, focus.m_blue);
}

TEST_F(FormulaBoxes, ReleaseOnATokenHalfPlacesTheCursor) {
    // At 60 pixels the first two tokens take 5 to 29 and 33 to 47; the third would run from 51 to
    // 75, past the edge.
    const auto box = makeBox(false, 60);
    key(*box, L"SetFormulaFocus");
    typeText("12+34");
    ASSERT_EQ(m_formula->tokenCount(), 3);
    SmartCountedPtr<FormulaDrawing> dc(new FormulaDrawing);
    box->paintContent(dc);
    // The third token wraps to the second line.
    ASSERT_EQ(dc->m_texts.back(), "34 5 31 29 53");

    struct Case {
        int x;
        int y;
        int cursor;
    };
    // The third token spans 5 to 29 with its middle at 17, so x 6 puts the cursor before it and x
    // 25 behind it. The last point lies below both lines and gives the end of the formula.
    const Case cases[] = {{6, 33, 2}, {25, 33, 3}, {6, 8, 0}, {55, 70, 3}};
    for (const Case& release : cases) {
        SCOPED_TRACE(release.x);
        dispatch(press(10 + release.x, 10 + release.y));
        dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 10 + release.x, 10 + release.y));
        EXPECT_EQ(box->cursor(), release.cursor);
    }
}

TEST_F(FormulaBoxes, OperandKeysGoThroughTheTokenFactory) {
    FormulaTokenFactory factory(false);
    // Declared after the factory so that it is destroyed first and the seam does not outlive the
    // object it points to.
    ZendalInstanceSeam<FormulaTokenFactory>::Scoped useFactory(&factory);
    std::vector<std::wstring> made;
    factory.registerMaker(FormulaTokenFactory::kCoefficientId,
                          [&](const std::wstring& name, const std::wstring& id) {
                              made.push_back(name + L"/" + id);
                              return SmartCountedPtr<QuorbitFormulaToken>(new QuorbitFormulaTokenNumber4PI());
                          });
    const auto box = makeBox();
    key(*box, L"SetFormulaFocus");
    box->handleEvent(L"CoefButton", LayoutCode::kEvent, L"Area", L"Key1", {}, {}, {});
    // The event's first two texts reach the maker in the same order, as name and id. The maker
    // returns the same number token whatever they are, so the formula becomes valid without any
    // stored coefficient.
    EXPECT_EQ(made, (std::vector<std::wstring>{L"Area/Key1"}));
    EXPECT_EQ(m_formula->tokenCount(), 1);
    EXPECT_EQ(box->cursor(), 1);
    EXPECT_TRUE(box->isValid());

    // Kinds without a maker insert nothing, not even the parentheses of TOL.
    box->handleEvent(L"CoefIOLine", LayoutCode::kEvent, L"Line", L"Key2", {}, {}, {});
    key(*box, L"KeyTol");
    EXPECT_EQ(m_formula->tokenCount(), 1);
    EXPECT_EQ(box->cursor(), 1);
}

} // namespace
