/*
 * Stands in for a device context and draws nothing: each drawing call is appended to m_calls under
 * a short operation name, in the order made. A test lets an annotation draw, then picks out the
 * calls of one operation with of() and compares their points, rectangles, colours and texts. Text
 * measuring is answered by a fixed rule or a height set by the test, so layouts do not depend on
 * installed fonts.
 */
#pragma once

#include "DeviceContext.h"
#include "NimbralOSTextStyle.h"

#include <string>
#include <vector>

// Keeps every call the annotations make, with the pixel points, rectangles, colours and texts.
class RecordingDeviceContext : public Vantrel::OSIndependence::XP2::DeviceContext {
public:
    // One shape serves for all operations, and fields an operation does not use keep their
    // defaults. The number holds whatever single figure the call has: a line width, a corner, a
    // radius or a value's kind.
    struct Call {
        std::string op;
        Point first;
        Point second;
        Rect rect;
        Colour colour{};
        Colour fill{};
        std::wstring text;
        double number = 0.0;
        // A text's style size, and a two-style text's second size.
        int size = 0;
        int restSize = 0;
    };

    void drawLine(Point from, Point to, Colour colour, int width) override {
        Call& call = add("line", colour);
        call.first = from;
        call.second = to;
        call.number = width;
    }
    void drawDashedLine(Point from, Point to, Colour colour) override {
        Call& call = add("dashed", colour);
        call.first = from;
        call.second = to;
    }
    // Only the corners 0 and 2 of the five are kept, so a test cannot see a change in the others.
    void drawFilledPentagon(const std::array<Point, 5>& points, Colour outline, Colour fill) override {
        Call& call = add("tab", outline);
        call.first = points[0];
        call.second = points[2];
        call.fill = fill;
    }
    void fillRoundedRectangle(Rect rect, int corner, Colour colour) override {
        add("fillRound", colour, rect).number = corner;
    }
    void drawRoundedRectangle(Rect rect, int corner, Colour colour) override {
        add("frameRound", colour, rect).number = corner;
    }
    void fillRectangle(Rect rect, Colour colour) override { add("fillRect", colour, rect); }
    void drawRectangle(Rect rect, Colour colour, int width) override { add("frameRect", colour, rect).number = width; }
    void fillCircle(Point centre, double radius, Colour colour) override {
        Call& call = add("fillCircle", colour);
        call.first = centre;
        call.number = radius;
    }
    void drawCircle(Point centre, double radius, Colour colour, int style) override {
        // The style is folded into the operation name, so dashed and other circles are looked up
        // separately.
        Call& call = add(style == kStyleDashed ? "dashedCircle" : "circle", colour);
        call.first = centre;
        call.number = radius;
    }
    // Half the style's size a character, so that a layout's room can be told in the test.
    int textWidth(Style style, std::wstring text) override {
        // Multiplied before halving, so 5 characters at size 20 give 50, and 3 at size 5 give 7.
        // Measuring adds nothing to m_calls.
        return static_cast<int>(text.size()) * SizeOf(style) / 2;
    }
    int drawTwoStyleText(Rect rect, std::wstring text, Colour colour, Style first, Style rest) override {
        Call& call = add("label", colour, rect);
        call.text = std::move(text);
        call.size = SizeOf(first);
        call.restSize = SizeOf(rest);
        return 0;
    }
    void drawTextRight(Rect rect, std::wstring text, Colour colour, bool, Style style) override {
        Call& call = add("value", colour, rect);
        call.text = std::move(text);
        call.size = SizeOf(style);
    }
    void drawValueText(Rect rect, int, std::wstring text, Colour colour, bool, Style style, int kind,
                       bool) override {
        Call& call = add("signedValue", colour, rect);
        call.text = std::move(text);
        call.number = kind;
        call.size = SizeOf(style);
    }
    void drawTextWrapped(Rect rect, std::wstring text, Colour colour, bool, Style) override {
        add("wrapped", colour, rect).text = std::move(text);
    }
    int drawTextWrappedMeasured(Rect rect, std::wstring text, Colour colour, bool, Style) override {
        add("measured", colour, rect).text = std::move(text);
        // The height comes from the test, which can set it to try how a layout makes room for
        // wrapped text.
        return m_wrappedHeight;
    }

    // The calls of one operation, in order.
    std::vector<Call> of(const std::string& op) const {
        // These are copies, so they stay valid when further drawing makes m_calls grow.
        std::vector<Call> found;
        for (const Call& call : m_calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }

    std::vector<Call> m_calls;
    int m_wrappedHeight = 0;

private:
    // A null style counts as size 0, which also makes its text width 0.
    static int SizeOf(const Style& style) { return style ? style->fontSize() : 0; }
    // The returned reference points into m_calls and holds only until the next call is added, so
    // each method fills in its fields right away.
    Call& add(std::string op, Colour colour, Rect rect = {}) {
        Call& call = m_calls.emplace_back();
        call.op = std::move(op);
        call.colour = colour;
        call.rect = rect;
        return call;
    }
};
