#pragma once

#include "ColorCatalogSource.h"
#include "DefaultColorCatalog.h"
#include "DefaultLayoutHost.h"
#include "LayoutCodes.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "SmartCountedPtr.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The operating-system main object of the window tests: plain text styles, a Shift key the test holds
// down, and a count of capture requests.
class FrameworkOSMain : public NimbralOSMain {
public:
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSTextStyle(name, size, flags));
    }
    // Requests are only counted; no mouse is captured, so a test can check that captures and
    // releases balance.
    void captureMouse() override { ++m_captures; }
    void releaseMouse() override { ++m_releases; }
    bool isShiftDown() const override { return m_shiftDown; }

    // Set directly by a test; it stays as it is until the test changes it.
    bool m_shiftDown = false;
    int m_captures = 0;
    int m_releases = 0;
};

// A host that counts the button-press sounds instead of playing them.
class RecordingHost : public DefaultLayoutHost {
public:
    void playButtonPressSound() override { ++m_pressSounds; }
    int m_pressSounds = 0;
};

// A window that records what reaches it: its input, named events and paint steps, in one shared log.
class ProbeWindow : public ZendalLayoutWindow {
public:
    // The base class is initialised before the members, so the name is still intact when it is
    // widened into the window's id and is moved from only afterwards. Widening goes character by
    // character, which suits ASCII names. The log is held by reference and must outlive the
    // window.
    ProbeWindow(std::vector<std::string>& log, std::string name, int x, int y, int width, int height)
        : ZendalLayoutWindow(x, y, width, height, std::wstring(name.begin(), name.end())), m_log(log),
          m_probeName(std::move(name)) {}

    // Accepts a left press at any position once the flag is set, without asking the base class;
    // other events keep the normal rules.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override {
        if (m_acceptsPresses && event.kind() == ZendalLayoutEvent::kLeftDown)
            return true;
        return ZendalLayoutWindow::acceptsPointerEvent(event);
    }
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override {
        if (m_acceptsPresses && event.kind() == ZendalLayoutEvent::kLeftDown) {
            // The coordinates are logged as the window receives them, so a test can see how they
            // were translated on the way, as in "top.press 5,7".
            m_log.push_back(m_probeName + ".press " + std::to_string(event.x()) + "," +
                            std::to_string(event.y()));
            // Covers a window that goes away while its own press is still being handled. The log
            // entry is written first, so the press shows up in either case.
            if (m_marksItselfOnPress)
                markForRemoval();
            return true;
        }
        return ZendalLayoutWindow::handleInput(event, closeFlag);
    }
    // These answers are plain flags, so one test can change a window's role between two events
    // without needing another class.
    bool canTakeFocus() const override { return m_canTakeFocus; }
    bool drawsFocusFrame() const override { return m_drawsFocusFrame; }
    bool isModal() const override { return m_modal; }
    bool closesOnOutsidePress() const override { return m_closesOnOutsidePress; }
    bool scrollsContent() const override { return m_scrolls; }

    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        // The entry is written before the base class runs, as in the overrides below, so anything
        // the base call sets off appears later in the log. The narrowing suits ASCII keys only.
        m_log.push_back(m_probeName + ".event " + std::string(key.text().begin(), key.text().end()));
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        // Answers the identity query itself by comparing the key with its own id, so a probe can
        // be looked up as a popup. Queries are not logged, unlike events.
        if (code == LayoutCode::kPopupIdentityQuery)
            return key == id() ? LayoutCode::kQueryYes : LayoutCode::kQueryNo;
        return ZendalLayoutWindow::handleQuery(key, code, text1, text2, text3, text4, text5);
    }
    void updateFrame() override {
        m_log.push_back(m_probeName + ".update");
        ZendalLayoutWindow::updateFrame();
    }
    void relayout() override {
        m_log.push_back(m_probeName + ".relayout");
        ZendalLayoutWindow::relayout();
    }
    void setFocusFlag(bool focused) override {
        m_log.push_back(m_probeName + (focused ? ".focus" : ".blur"));
        ZendalLayoutWindow::setFocusFlag(focused);
    }

    void paintBackground(DeviceContext dc) override {
        m_log.push_back(m_probeName + ".background");
        ZendalLayoutWindow::paintBackground(dc);
    }
    void paintImage(DeviceContext dc) override {
        m_log.push_back(m_probeName + ".image");
        ZendalLayoutWindow::paintImage(dc);
    }
    void paintBorder(DeviceContext dc) override {
        m_log.push_back(m_probeName + ".border");
        ZendalLayoutWindow::paintBorder(dc);
    }
    void paintContent(DeviceContext dc) override {
        m_log.push_back(m_probeName + ".content");
        ZendalLayoutWindow::paintContent(dc);
    }
    void paintForeground(DeviceContext dc) override {
        m_log.push_back(m_probeName + ".foreground");
        ZendalLayoutWindow::paintForeground(dc);
    }

    std::vector<std::string>& m_log;
    std::string m_probeName;
    bool m_acceptsPresses = false;
    bool m_marksItselfOnPress = false;
    bool m_canTakeFocus = false;
    bool m_drawsFocusFrame = false;
    bool m_modal = false;
    bool m_closesOnOutsidePress = false;
    bool m_scrolls = false;
};

// One device-context call: the operation, its arguments as the window passed them, the origin at the
// time and the colour where it has one.
struct DrawCall {
    std::string operation;
    std::vector<int> arguments;
    int originX = 0;
    int originY = 0;
    NimbralOSColor colour{};

    // "operation a b c d @x,y"
    std::string text() const {
        // The colour is left out, so a test that cares about it must read the field. A filled
        // rectangle at origin (0, 0) becomes "fillRect 21 3 23 29 @0,0".
        std::string result = operation;
        for (const int value : arguments)
            result += " " + std::to_string(value);
        return result + " @" + std::to_string(originX) + "," + std::to_string(originY);
    }
};

// A drawing surface that records the calls the windows make.
class RecordingDeviceContext : public NimbralOSDeviceContext {
public:
    void fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        record("fillRect", {left, top, right, bottom}, colour);
    }
    void drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        record("drawFrame", {left, top, right, bottom}, colour);
    }
    void drawImage(const SmartCountedPtr<NimbralOSImage>&, int x, int y, int width, int height,
                   bool stretch) override {
        // The image itself is not kept; the last argument is 1 for a stretched drawing and 0
        // otherwise.
        record("drawImage", {x, y, width, height, stretch ? 1 : 0}, {});
    }
    void clipToRect(int left, int top, int right, int bottom) override {
        record("clipToRect", {left, top, right, bottom}, {});
    }
    void saveClip() override { record("saveClip", {}, {}); }
    void clearClip() override { record("clearClip", {}, {}); }
    void restoreClip() override { record("restoreClip", {}, {}); }

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const DrawCall& call : m_calls)
            result.push_back(call.text());
        return result;
    }
    // The calls whose colour is drawn (the none flag clear).
    std::vector<std::string> drawnTexts() const {
        std::vector<std::string> result;
        for (const DrawCall& call : m_calls)
            if (!call.colour.m_none)
                result.push_back(call.text());
        return result;
    }

    // Grows over the life of the context and is not cleared between paints, so a test that paints
    // twice looks at the last entry.
    std::vector<DrawCall> m_calls;

private:
    void record(std::string operation, std::vector<int> arguments, NimbralOSColor colour) {
        // Takes the origin at the moment of the call, since it may have moved by the time the test
        // reads the entry.
        m_calls.push_back({std::move(operation), std::move(arguments), m_originX, m_originY, colour});
    }
};

// Every window test runs with its own operating-system main object, host and colour catalogue.
class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest()
        : m_osMain(new FrameworkOSMain), m_useOSMain(m_osMain), m_useHost(&m_host), m_useColours(&m_colours) {
    }

    // A probe window made and held by the test.
    SmartCountedPtr<ProbeWindow> probe(const std::string& name, int x, int y, int width, int height) {
        // The window is not attached to anything yet; the test adds it to a parent when it should
        // receive dispatched events.
        return SmartCountedPtr<ProbeWindow>(new ProbeWindow(m_log, name, x, y, width, height));
    }
    // The top window of the host.
    SmartCountedPtr<ProbeWindow> topWindow(int width = 800, int height = 600) {
        SmartCountedPtr<ProbeWindow> top = probe("top", 0, 0, width, height);
        m_host.setTopWindow(top);
        return top;
    }
    bool dispatch(const ZendalLayoutEvent& event) {
        // The close flag is dropped here; a test that needs it has to call the host itself.
        int closeFlag = 0;
        return m_host.dispatchInputEvent(event, &closeFlag);
    }
    // Only the button going down; a full click also needs a kLeftUp event from the test.
    static ZendalLayoutEvent press(int x, int y) {
        return ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, x, y);
    }

    // Declared first so that it is destroyed last: the host may still hold probe windows that
    // refer to it.
    std::vector<std::string> m_log;
    SmartCountedPtr<FrameworkOSMain> m_osMain;
    // Placed before the colours and the host so that both are built with the test's
    // operating-system object in force.
    OSMainAccess::Scoped m_useOSMain;
    DefaultColorCatalog m_colours;
    RecordingHost m_host;

private:
    // Comes after the host it points to, and so ends before it; the colour seam below follows the
    // same rule.
    ZendalInstanceSeam<LayoutHost>::Scoped m_useHost;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped m_useColours;
};
