/*
 * Checks popups from opening to closing: toggling by id, presses inside and outside, modal
 * prompts, the sliding toolbar and the drawing of prompts and paragraph pages. Tests show a popup
 * through ShowPopupWindow, send pointer events through the fixture's dispatch, and then look at
 * the host's popup list, its posted messages and the shared log. The drawing tests call the paint
 * methods directly and use small recording classes to catch the coordinates.
 */
#include "FrameworkTestSupport.h"
#include "LayoutBreakoutWindow.h"
#include "LayoutButtonClosePopupWindow.h"
#include "LayoutCodes.h"
#include "LayoutModalWindow.h"
#include "LayoutObscurringWindow.h"
#include "LayoutPageWindow.h"
#include "LayoutPopupWindow.h"
#include "LayoutPrompt.h"
#include "NarrowText.h"
#include "NimbralOSIcon.h"
#include "PopupDismissedFlag.h"
#include "PopupWindowList.h"
#include "ZendalLayoutAnimationList.h"
#include "ZendalListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A popup that logs the named events it receives.
class LoggingPopup : public LayoutPopupWindow {
public:
    LoggingPopup(Strings& log, const ZendalDataGuid& id, int x, int y, int width, int height)
        : LayoutPopupWindow(id, x, y, width, height), m_log(log) {}
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        // Logged before the base class acts, so the entry is there even when the event closes the
        // popup.
        m_log.push_back("popup.event " + Narrow(key.text()));
        return LayoutPopupWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    Strings& m_log;
};

class Popups : public FrameworkTest {
protected:
    Popups() { m_top = topWindow(); }

    // The popup covers 200 by 150 pixels from 100,100. Showing an id that is already open closes
    // the old popup instead, so the one returned here need not be on the screen.
    SmartCountedPtr<LoggingPopup> openPopup(const ZendalDataGuid& id) {
        SmartCountedPtr<LoggingPopup> popup(new LoggingPopup(m_log, id, 100, 100, 200, 150));
        ShowPopupWindow(id, popup);
        return popup;
    }
    bool has(const std::string& entry) const {
        return std::find(m_log.begin(), m_log.end(), entry) != m_log.end();
    }
    // The release is sent even if the press closed something, and the result tells about the press
    // alone.
    bool click(int x, int y) {
        const bool pressed = dispatch(press(x, y));
        dispatch(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y));
        return pressed;
    }
    Strings posted() const {
        Strings result;
        for (const DefaultLayoutHost::Message& message : m_host.messages()) {
            // The id is followed by a bar and a text for each text of the message, so empty ones
            // show as bare bars: "AnswerKey|Retry||||" holds five texts.
            std::string line = Narrow(message.id.text());
            for (const std::wstring& text : message.texts)
                line += "|" + Narrow(text);
            result.push_back(line);
        }
        return result;
    }

    SmartCountedPtr<ProbeWindow> m_top;
};

TEST_F(Popups, OpensTakesPressesAndClosesOnOutsidePress) {
    m_top->m_acceptsPresses = true;
    const auto popup = openPopup(L"PopupA");
    const auto inner = probe("inner", 10, 10, 50, 50);
    inner->m_acceptsPresses = true;
    popup->addChild(inner);
    ASSERT_EQ(m_host.popups().size(), 1u);

    // The popup starts at 100,100 and the child at 10,10 inside it, so the child sees 120 - 110 =
    // 10 in both directions.
    EXPECT_TRUE(dispatch(press(120, 120)));
    EXPECT_TRUE(has("inner.press 10,10"));
    EXPECT_EQ(m_host.popups().size(), 1u);

    // A press inside the popup but beside its children also dismisses it, as does one far outside.
    EXPECT_TRUE(dispatch(press(500, 500)));
    EXPECT_TRUE(has("popup.event EventDeleteWindow"));
    EXPECT_TRUE(m_host.popups().empty());
    // The press that dismisses the popup is used up: dispatch reports it as handled, but the top
    // window doesn't get it.
    EXPECT_FALSE(has("top.press 500,500"));
}

TEST_F(Popups, IdentityQueryAnswersOnlyTheOwnIdAndShowingTwiceToggles) {
    LayoutPopupWindow popup(L"PopupA", 0, 0, 10, 10);
    EXPECT_EQ(popup.handleQuery(L"PopupA", LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryYes);
    EXPECT_EQ(popup.handleQuery(L"PopupB", LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryNo);
    EXPECT_EQ(popup.handleQuery(L"PopupA", LayoutCode::kVisibilityQuery, {}, {}, {}, {}, {}),
              LayoutCode::kQueryNotHandled);

    openPopup(L"PopupA");
    openPopup(L"PopupB");
    EXPECT_EQ(m_host.popups().size(), 2u);
    // A is open already, so this call closes it and doesn't show the new one. B remains, as its
    // answer to the identity query proves.
    openPopup(L"PopupA");
    ASSERT_EQ(m_host.popups().size(), 1u);
    EXPECT_EQ(
        m_host.popups().newest()->handleQuery(L"PopupB", LayoutCode::kPopupIdentityQuery, {}, {}, {}, {}, {}),
        LayoutCode::kQueryYes);
}

TEST_F(Popups, CloseButtonPostsItsCommandAndClosesThePopup) {
    const auto popup = openPopup(L"PopupA");
    SmartCountedPtr<LayoutButtonClosePopupWindow> button(
        new LayoutButtonClosePopupWindow(L"AnswerKey", 20, 20, 80, 30));
    button->m_commandText = L"Retry";
    popup->addChild(button);
    EXPECT_EQ(Narrow(button->captionText()), "Retry");

    // The button covers 80 by 30 pixels from 120,120 on the screen, so this click hits it.
    click(130, 130);
    EXPECT_EQ(posted(), (Strings{"AnswerKey|Retry||||"}));
    EXPECT_TRUE(m_host.popups().empty());
}

TEST_F(Popups, ModalPromptAnswersItsButtonsAndBlocksTheTopWindow) {
    struct Case {
        const char* name;
        int x;
        const char* message;
    };
    const Case cases[] = {{"yes", 30, "PromptAnswer|Yes||||"}, {"no", 130, "PromptAnswer|No||||"}};
    for (const Case& answer : cases) {
        SCOPED_TRACE(answer.name);
        // The host and the log are shared by both rounds; what the first left behind would spoil
        // the checks of the second.
        m_host.clearMessages();
        m_log.clear();
        m_top->m_acceptsPresses = true;
        const auto content = probe("content", 0, 0, 250, 100);
        SmartCountedPtr<LayoutButtonClosePopupWindow> yes(
            new LayoutButtonClosePopupWindow(L"PromptAnswer", 10, 50, 80, 30));
        yes->m_commandText = L"Yes";
        SmartCountedPtr<LayoutButtonClosePopupWindow> no(
            new LayoutButtonClosePopupWindow(L"PromptAnswer", 110, 50, 80, 30));
        no->m_commandText = L"No";
        content->addChild(yes);
        content->addChild(no);
        SmartCountedPtr<LayoutModalWindow> modal(
            new LayoutModalWindow(200, 200, 255, 105, 20, content, true, false));
        EXPECT_EQ(modal->panel()->width(), 250);
        EXPECT_EQ(modal->panel()->height(), 100);
        ShowPopupWindow(L"Prompt", modal);

        // This modal window was built with false as its last argument, so a press beside it
        // neither closes it nor reaches the top window.
        dispatch(press(10, 10));
        EXPECT_FALSE(has("top.press 10,10"));
        EXPECT_EQ(m_host.popups().size(), 1u);

        // Inside the content the click lies at y 60, within the buttons' 50 to 79, and at x 30 for
        // yes or 130 for no.
        click(200 + answer.x, 260);
        EXPECT_EQ(posted(), (Strings{answer.message}));
        EXPECT_TRUE(m_host.popups().empty());

        dispatch(press(10, 10));
        EXPECT_TRUE(has("top.press 10,10"));
    }
}

TEST_F(Popups, ModalThatClosesOnOutsideInputRecordsTheDismissal) {
    // Set to true first, so that the check below shows that building the modal window clears the
    // flag. The outside press then sets it again.
    SetPopupDismissedFlag(true);
    SmartCountedPtr<LayoutModalWindow> modal(
        new LayoutModalWindow(200, 200, 105, 105, 20, probe("content", 0, 0, 100, 100), true, true));
    EXPECT_FALSE(PopupDismissedFlag());
    ShowPopupWindow(L"Message", modal);

    dispatch(press(10, 10));
    EXPECT_TRUE(m_host.popups().empty());
    EXPECT_TRUE(PopupDismissedFlag());
    // The flag outlives the window, so it is put back for the tests that follow.
    SetPopupDismissedFlag(false);
}

TEST_F(Popups, ObscuringWindowDimsItsArea) {
    LayoutObscurringWindow veil(0, 0, 300, 200);
    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    veil.paintBackground(dc);
    ASSERT_EQ(dc->m_calls.size(), 1u);
    EXPECT_EQ(dc->m_calls[0].text(), "fillRect 0 0 299 199 @0,0");
    EXPECT_EQ(dc->m_calls[0].colour.m_red, 128);
    EXPECT_EQ(dc->m_calls[0].colour.m_transparency, 128);
}

TEST_F(Popups, BreakoutSlidesFromAboveInsideItsBand) {
    SmartCountedPtr<LayoutBreakoutWindow> toolbar(
        new LayoutBreakoutWindow(L"ToolbarFile", 100, 60, 300, 80, LayoutBreakoutWindow::kSlideFromAbove));
    toolbar->build();
    // The slide starts one full height above the target: 60 - 80 = -20.
    EXPECT_EQ(toolbar->y(), -20);
    EXPECT_EQ(ZendalLayoutAnimationList::size(), 1u);
    ShowPopupWindow(L"ToolbarFile", toolbar);

    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    dc->setOrigin(100, -20);
    toolbar->beginClip(dc);
    // The clip is given relative to the moving window. With the origin at -20, 80 to 160 is 60 to
    // 140 on the screen, the band where the toolbar comes to rest, so nothing shows above it
    // during the slide.
    EXPECT_EQ(dc->texts(), (Strings{"saveClip @100,-20", "clipToRect 0 80 1024 160 @100,-20"}));

    ZendalLayoutAnimationList::tickAll();
    EXPECT_EQ(toolbar->y(), 60);

    // The opener's second press toggles the toolbar off and opens nothing.
    ShowPopupWindow(L"ToolbarFile",
                    SmartCountedPtr<LayoutBreakoutWindow>(new LayoutBreakoutWindow(
                        L"ToolbarFile", 100, 60, 300, 80, LayoutBreakoutWindow::kSlideFromAbove)));
    EXPECT_TRUE(m_host.popups().empty());
    EXPECT_TRUE(ZendalLayoutAnimationList::empty());
}

// Records the lines as well.
class LineDrawing : public RecordingDeviceContext {
public:
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        m_calls.push_back({"drawLine", {x1, y1, x2, y2}, 0, 0, colour});
    }
};

// The area from x 10 to 18 gives eight columns, the right edge left out. The first runs from 20 +
// 8 = 28 to 60 - 8 = 52, and each further one is a pixel longer at both ends and 14 darker, down
// to 153 - 7 * 14 = 55.
TEST_F(Popups, BreakoutShadowsWidenAndDarkenPerColumn) {
    LayoutBreakoutWindow toolbar(L"Toolbar", 0, 0, 100, 50, 1);
    SmartCountedPtr<LineDrawing> dc(new LineDrawing);
    toolbar.drawVerticalShadow(dc, 10, 20, 18, 60);
    ASSERT_EQ(dc->m_calls.size(), 8u);
    const int greys[] = {153, 139, 125, 111, 97, 83, 69, 55};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(dc->m_calls[k].arguments, (std::vector<int>{10 + k, 28 - k, 10 + k, 52 + k}));
        EXPECT_EQ(dc->m_calls[k].colour.m_red, greys[k]);
    }
}

// A prompt that shows the up arrow.
class ArrowPrompt : public LayoutPrompt {
public:
    ArrowPrompt() : LayoutPrompt(0, 0, 400, 40) {}
    std::wstring promptText() const override { return L"Press Start"; }
    int arrowIconCode() const override { return kArrowUp; }
};

// Records the fitted text and the icons drawn.
class PromptDrawing : public RecordingDeviceContext {
public:
    void drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor, const std::wstring& text,
                        Style) override {
        m_text = Narrow(text) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
                 std::to_string(right) + " " + std::to_string(bottom);
    }
    void drawIcon(const SmartCountedPtr<NimbralOSIcon>&, int x, int y, int width, int height) override {
        m_icons.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                          std::to_string(height));
    }
    // Holds just the latest text with its box, whereas the icons pile up in a list.
    std::string m_text;
    Strings m_icons;
};

// Notes which icon ids are asked for and hands back blank icons, so a test can check the choice
// without looking at a picture.
class IconOSMain : public FrameworkOSMain {
public:
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int, int) override {
        m_ids.push_back(id);
        return SmartCountedPtr<NimbralOSIcon>(new NimbralOSIcon);
    }
    std::vector<int> m_ids;
};

TEST_F(Popups, PromptWithUpArrowStartsItsTextAfterTheArrow) {
    SmartCountedPtr<IconOSMain> osMain(new IconOSMain);
    // Installed before the prompt is built, because building a layout window needs a main object.
    OSMainAccess::Scoped useOSMain(osMain);
    ArrowPrompt prompt;
    SmartCountedPtr<PromptDrawing> dc(new PromptDrawing);
    prompt.paintContent(dc);
    EXPECT_EQ(osMain->m_ids, (std::vector<int>{521}));
    EXPECT_EQ(dc->m_icons, (Strings{"4 4 32 32"}));
    // The arrow ends at 4 + 32 = 36 and the text starts at 42. The right side keeps the same
    // margin, 400 - 42 = 358, and the bottom is the height less one.
    EXPECT_EQ(dc->m_text, "Press Start 42 0 358 39");
}

// Rows of the given heights, recording where each is asked to draw.
class ParagraphView : public ZendalListView {
public:
    int rowCount() override { return static_cast<int>(m_heights.size()); }
    int columnCount() override { return 1; }
    bool hasHeaderRow() override { return false; }
    int drawCell(DeviceContext, int, int, int, int row, int left, int top, int right, int, Style,
                 double) override {
        m_cells.push_back(std::to_string(row) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
                          std::to_string(right));
        // The returned height tells the page where the next row goes, so these numbers drive the
        // layout under test.
        return m_heights[static_cast<std::size_t>(row)];
    }
    std::vector<int> m_heights{20, 0, 30, 40};
    Strings m_cells;
};

// Row 0 starts at 3 and is 20 high; with a gap of 10 the next row starts at 33. Row 1 has no
// height and adds no gap either, so row 2 starts at 33 too. Row 3 would start at 33 + 30 + 10 =
// 73, below the page's height of 60, and isn't drawn.
TEST_F(Popups, PageWindowStacksRowsAsParagraphs) {
    ParagraphView view;
    // The page gets a plain pointer to the view, which is declared first and so outlives it.
    LayoutPageWindow page(0, 0, 200, 60, &view);
    SmartCountedPtr<RecordingDeviceContext> dc(new RecordingDeviceContext);
    page.drawRows(dc, 0, 0, 0, 200);
    EXPECT_EQ(view.m_cells, (Strings{"0 3 3 194", "1 3 33 194", "2 3 33 194"}));
}

} // namespace
