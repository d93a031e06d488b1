/*
 * Checks small layout widgets by what they draw or post: a separator, a rounded window, a label
 * and a horizontal scroll bar. The first three are painted directly into a recording context,
 * without a parent or the host's event path. The scroll bar test instead changes the bar's level
 * and follows it to the list's pixel offset and the message left at the host.
 */
#include "FrameworkTestSupport.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutRoundedWindow.h"
#include "ZendalLayoutSeparatorLine.h"
#include "ZendalLayoutVerScroll.h"
#include "ZendalListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records lines, rounded outlines and the text operations of a label by name.
class WidgetRecordingContext : public RecordingDeviceContext {
public:
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        // The origin is stored as zero whatever it is, so the text of these calls ends in "@0,0"
        // in any case.
        m_calls.push_back({"drawLine", {x1, y1, x2, y2}, 0, 0, colour});
    }
    void drawRoundRectSmooth(int left, int top, int right, int bottom, int diameter, NimbralOSColor colour,
                             int penWidth) override {
        m_calls.push_back({"drawRoundRectSmooth", {left, top, right, bottom, diameter, penWidth}, 0, 0, colour});
    }
    void drawPhrase(int, int, int, int, NimbralOSColor, const ZendalDataGuid&, Style) override {
        // Only the name is kept, because the test asks which of the two text operations was chosen
        // and not where the text went.
        m_calls.push_back({"drawPhrase", {}, 0, 0, {}});
    }
    void drawTextShrunk(int, int, int, int, NimbralOSColor, const std::wstring&, Style) override {
        m_calls.push_back({"drawTextShrunk", {}, 0, 0, {}});
    }
};

// Opts in to the focus frame, so that setting the focus flag has something to draw.
class FocusFramedRoundedWindow : public ZendalLayoutRoundedWindow {
public:
    using ZendalLayoutRoundedWindow::ZendalLayoutRoundedWindow;
    bool drawsFocusFrame() const override { return true; }
};

// Three 200-pixel columns.
class WideView : public ZendalListView {
public:
    int rowCount() override { return 10; }
    int columnCount() override { return 3; }
    int columnWidth(int) override { return 200; }
    int rowHeight() override { return 32; }
};

using WidgetTest = FrameworkTest;

} // namespace

TEST_F(WidgetTest, SeparatorDrawsAWhiteLineUnderTheBorderLine) {
    ZendalLayoutSeparatorLine separator(0, 0, 100);
    separator.setBorderColour(NimbralOSColor{10, 20, 30, 0, false});
    SmartCountedPtr<WidgetRecordingContext> dc(new WidgetRecordingContext);
    separator.paintBorder(dc);
    ASSERT_EQ(dc->m_calls.size(), 2u);
    EXPECT_EQ(dc->m_calls[0].text(), "drawLine 0 1 99 1 @0,0");
    // The border colour's red is 10, so 255 shows that the first line is the white one. It lies at
    // y 1, just below the separator's own height of 1.
    EXPECT_EQ(dc->m_calls[0].colour.m_red, 255);
    EXPECT_EQ(dc->m_calls[1].text(), "drawLine 0 0 99 0 @0,0");
    EXPECT_EQ(separator.height(), 1);
}

TEST_F(WidgetTest, FocusedRoundedWindowDrawsAnOuterOutline) {
    FocusFramedRoundedWindow window(0, 0, 100, 50, 20);
    window.setFocusFlag(true);
    SmartCountedPtr<WidgetRecordingContext> dc(new WidgetRecordingContext);
    window.paintBorder(dc);
    // The outer outline starts 3 pixels outside the left and top edges and ends 2 beyond the right
    // and bottom ones: 100 + 2 and 50 + 2.
    EXPECT_EQ(dc->texts(), (std::vector<std::string>{"drawRoundRectSmooth 0 0 100 50 20 1 @0,0",
                                                     "drawRoundRectSmooth -3 -3 102 52 20 1 @0,0"}));
}

TEST_F(WidgetTest, LabelWithAPhraseKeyDrawsOneLineOrShrinks) {
    for (const bool fitted : {false, true}) {
        ZendalLayoutLabel label(0, 0, 100, 30, ZendalDataGuid(L"OK"), false, fitted);
        SmartCountedPtr<WidgetRecordingContext> dc(new WidgetRecordingContext);
        label.paintContent(dc);
        // Exactly one call means that the label picks one way of drawing and never does both.
        ASSERT_EQ(dc->m_calls.size(), 1u);
        EXPECT_EQ(dc->m_calls[0].operation, fitted ? "drawTextShrunk" : "drawPhrase");
    }
}

TEST_F(WidgetTest, HorizontalBarMovesTheColumnsAndPostsTheOffset) {
    // The view and the list come before the bar that points to them, so they are destroyed after
    // it.
    WideView view;
    ZendalLayoutListWindow list(0, 0, 300, 200, &view);
    // Content 700 over a 300-pixel view and track: thumb 128.6, scale 171.4 / 400.
    ZendalLayoutVerScroll bar(L"bar", 0, 0, 300, 25, &view, &list, false);
    // Drops anything posted during construction, so the count below covers setLevel() alone.
    m_host.clearMessages();
    bar.setLevel(120.0);
    // Moving the bar right shifts the columns left, hence the negative offset.
    EXPECT_EQ(list.pixelOffset(), -120);
    ASSERT_EQ(m_host.messages().size(), 1u);
    EXPECT_EQ(m_host.messages()[0].id, ZendalDataGuid(L"VerScrollSetLevel"));
    EXPECT_EQ(m_host.messages()[0].texts[0], L"-120");
    // The cast cuts the fraction: 120 x 171.4 / 400 is about 51.4, so the thumb starts at 51.
    EXPECT_EQ(bar.thumbLeft(), static_cast<int>(120.0 * bar.scale()));
}
