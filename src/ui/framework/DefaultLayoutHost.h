#pragma once

#include "LayoutHost.h"
#include "PopupWindowList.h"

#include <array>
#include <deque>
#include <string>

// The least a product does for the windows: it holds a top window, the open popups, a device context
// and the application message queue. Used until the product installs itself, and by tests.
class DefaultLayoutHost : public LayoutHost {
public:
    // One queued application message: id, code and five texts.
    struct Message {
        ZendalDataGuid id;
        int code = 0;
        std::array<std::wstring, 5> texts;
    };

    // The message an edit box posts when it loses the focus.
    static constexpr const wchar_t* kEditFieldMessageId = L"627E437E-078F-4AA2-B602-D6E2AD25BA18";

    DefaultLayoutHost() = default;
    // The windows go before the rest of the host.
    ~DefaultLayoutHost() override;

    Window topWindow() const override { return m_topWindow; }
    void setTopWindow(Window window) { m_topWindow = std::move(window); }
    PopupWindowList& popups() override { return m_popups; }
    DeviceContext deviceContext() const override { return m_deviceContext; }
    void setDeviceContext(DeviceContext dc) { m_deviceContext = std::move(dc); }

    // Appends the message to the queue and writes "Posting: " and its id to the debug log.
    void postMessage(const ZendalDataGuid& id, int code, std::wstring text1, std::wstring text2,
                     std::wstring text3, std::wstring text4, std::wstring text5) override;
    void pruneKeypadMessages() override;

    // The queue, oldest message first.
    const std::deque<Message>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }

    // Whether the id is that of an editor's keypad request.
    static bool isKeypadRequest(const ZendalDataGuid& id);

private:
    Window m_topWindow;
    PopupWindowList m_popups;
    DeviceContext m_deviceContext;
    std::deque<Message> m_messages;
};
