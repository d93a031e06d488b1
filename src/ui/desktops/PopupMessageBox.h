#pragma once

#include "LayoutPopupWindow.h"
#include "ZendalDataGuid.h"

#include <string>

class ZendalLayoutLabel;

// The rounded box in which the desktop tells the operator something: one block of wrapped text in the
// colours of its style, for errors and temporary notices a hint line under it, and a pending event that
// goes out once, at the first paint. A click (press and release on the box) dismisses it: the box only
// posts "RemovePopups" (six turns later), or "Exit" when the application is to end; the desktop closes
// it. GUI thread only.
class PopupMessageBox : public LayoutPopupWindow {
public:
    // Styles: notices shown while the work of the pending event runs, errors, the timed message of a
    // tell step, temporary notices.
    static constexpr int kStyleNotice = 0;
    static constexpr int kStyleError = 1;
    static constexpr int kStyleTimedMessage = 3;
    static constexpr int kStyleTemporary = 4;
    static constexpr const wchar_t* kPopupId = L"PopupMessageOk";

    // The text is the phrase of the key in the current language.
    PopupMessageBox(int x, int y, int width, int height, const ZendalDataGuid& textKey, std::wstring pendingEvent,
                    int style, bool exitOnDismiss);
    // The text is shown as it stands.
    PopupMessageBox(int x, int y, int width, int height, const std::wstring& text, std::wstring pendingEvent,
                    int style, bool exitOnDismiss);
    ~PopupMessageBox() override;

    // Left press, pointer moves and left release.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    // Takes every event it is offered.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    // Posts the pending event the first time only.
    void paintContent(DeviceContext dc) override;

    const std::wstring& pendingEvent() const { return m_pendingEvent; }
    int style() const { return m_style; }
    const SmartCountedPtr<ZendalLayoutWindow>& messageLabel() const { return m_message; }
    // The text it shows.
    const std::wstring& text() const;
    // The box an open popup shows in its modal frame; null for any other popup and for one closing.
    static const PopupMessageBox* shownBy(const ZendalLayoutWindow& popup);
    // Empty for the styles without a hint line.
    const SmartCountedPtr<ZendalLayoutWindow>& hintLabel() const { return m_hint; }

private:
    void buildBody(const std::wstring& text);

    bool m_exitOnDismiss;
    bool m_pressed = false;
    std::wstring m_pendingEvent;
    int m_style;
    SmartCountedPtr<ZendalLayoutWindow> m_message;
    SmartCountedPtr<ZendalLayoutWindow> m_hint;
};
