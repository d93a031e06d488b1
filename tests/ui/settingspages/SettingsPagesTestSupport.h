#pragma once

#include "FrameworkTestSupport.h"
#include "LayoutCodes.h"
#include "SimpleList.h"
#include "SimpleListManager.h"
#include "SmartCountedPtr.h"
#include "ZendalDataNumber4.h"
#include "ZendiTextConversion.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// A drawing surface that measures texts from a table (0 for any other text) and records lines, frames
// and captions as well as the calls the framework's recorder keeps.
class MeasuringDeviceContext : public RecordingDeviceContext {
public:
    int textWidth(Style, const std::wstring& text, int) override {
        ++m_measured;
        const auto found = m_widths.find(text);
        return found == m_widths.end() ? 0 : found->second;
    }
    std::uintptr_t acquireWindowDc() override {
        ++m_acquired;
        return 0;
    }
    void releaseWindowDc() override { --m_acquired; }
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        keep("drawLine", {x1, y1, x2, y2}, colour, L"");
    }
    void drawSunkenFrame(int left, int top, int right, int bottom, NimbralOSColor colour) override {
        keep("drawSunkenFrame", {left, top, right, bottom}, colour, L"");
    }
    void drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                         const std::wstring& text, Style) override {
        keep("drawTextCentred", {left, top, right, bottom}, colour, text);
    }
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour, const std::wstring& text,
                      Style) override {
        keep("drawTextLeft", {left, top, right, bottom}, colour, text);
    }

    std::map<std::wstring, int> m_widths;
    std::vector<std::wstring> m_captions;
    int m_measured = 0;
    int m_acquired = 0;

private:
    void keep(const char* operation, std::vector<int> arguments, NimbralOSColor colour, const std::wstring& text) {
        int x = 0;
        int y = 0;
        origin(x, y);
        m_calls.push_back({operation, std::move(arguments), x, y, colour});
        if (!text.empty() || std::string(operation).rfind("drawText", 0) == 0)
            m_captions.push_back(text);
    }
};

// The top window of the list-button tests: it logs every named event with its texts
// ("id 300 t1 t2 t3 t4 t5") and runs a hook inside the call; it answers the visibility query of the
// feature "Hidden" with no.
class EventLogWindow : public ZendalLayoutWindow {
public:
    EventLogWindow() : ZendalLayoutWindow(0, 0, 800, 600, L"top") {}

    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        std::string line = Vantrel::Text::ToUtf8(key.text()) + " " + std::to_string(code);
        for (const std::wstring* text : {&text1, &text2, &text3, &text4, &text5})
            line += " [" + Vantrel::Text::ToUtf8(*text) + "]";
        m_events.push_back(line);
        if (m_onEvent)
            m_onEvent();
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        if (code == LayoutCode::kVisibilityQuery)
            return key == ZendalDataGuid(L"Hidden") ? LayoutCode::kQueryNo : LayoutCode::kQueryYes;
        return ZendalLayoutWindow::handleQuery(key, code, text1, text2, text3, text4, text5);
    }

    std::vector<std::string> m_events;
    std::function<void()> m_onEvent;
};

// Every list-button test has a measuring device context in the host, an event-logging top window and
// lists of plain choice entries.
class ListButtonTest : public FrameworkTest {
protected:
    ListButtonTest() : m_dc(new MeasuringDeviceContext), m_top(new EventLogWindow) {
        m_host.setDeviceContext(m_dc);
        m_host.setTopWindow(m_top);
    }

    // Entries "E0", "E1", ... with the given names in "cName".
    static SmartCountedPtr<SimpleListManager> entries(const std::vector<std::wstring>& names) {
        SmartCountedPtr<SimpleListManager> list(new SimpleListManager);
        for (std::size_t i = 0; i < names.size(); ++i)
            list->addRecord(new SimpleList(ZendalDataGuid(L"E" + std::to_wstring(i)), names[i]));
        return list;
    }
    static SmartCountedPtr<ZendalData> number(int value) {
        return SmartCountedPtr<ZendalData>(new ZendalDataNumber4(value));
    }
    static ZendalLayoutEvent at(int kind, int x, int y) { return ZendalLayoutEvent(kind, x, y); }
    // A press and a release at the point, handed to the window as the framework routes them.
    static void click(ZendalLayoutWindow& window, int x, int y) {
        int closeFlag = 0;
        window.handleInput(at(ZendalLayoutEvent::kLeftDown, x, y), &closeFlag);
        window.handleInput(at(ZendalLayoutEvent::kLeftUp, x, y), &closeFlag);
    }
    std::vector<std::string> posted() const {
        std::vector<std::string> lines;
        for (const DefaultLayoutHost::Message& message : m_host.messages()) {
            std::string line = Vantrel::Text::ToUtf8(message.id.text()) + " " + std::to_string(message.code);
            for (const std::wstring& text : message.texts)
                line += " [" + Vantrel::Text::ToUtf8(text) + "]";
            lines.push_back(line);
        }
        return lines;
    }

    SmartCountedPtr<MeasuringDeviceContext> m_dc;
    SmartCountedPtr<EventLogWindow> m_top;
};
