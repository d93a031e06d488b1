#pragma once

#include "NimbralOSColor.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEvent.h"

#include <cstdint>
#include <functional>
#include <string>

// What the two list buttons of the settings pages share: a white, sunken caption box with a shaded
// strip 20 px wide at the right edge, one line of caption that never enters the strip, and the width
// fitted to the widest caption of the list. The button's background colour is black, as the button base
// sets it; the strip darkens it with each component kept to its low eight bits, so it runs from white at
// the top to grey at the bottom. GUI thread only.
class ZendalLayoutListButtonBase : public ZendalLayoutButton {
public:
    static constexpr int kStripWidth = 20;
    static constexpr const wchar_t* kMeasuringFace = L"Segoe UI Semibold";
    static constexpr int kInitialFontSize = 20;

    ZendalLayoutListButtonBase(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                               const ZendalDataGuid& captionKey, bool leftAligned);

    // Both only while visible.
    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext dc) override;

    const ZendalDataGuid& captionKey() const { return m_captionKey; }
    bool leftAligned() const { return m_leftAligned; }

protected:
    // One line, vertically centred, in (4, 0, W - 21, H - 1) centred or (6, 0, W - 21, H - 1) left-aligned.
    void drawCaption(NimbralOSDeviceContext& dc, NimbralOSColor colour, const std::wstring& caption) const;
    // Measures the caption of every entry (the count asked again after each) in the measuring face at the
    // size, on the product's device context, and sets the width to the widest (at least 10) plus 40. With
    // a parent the right edge stays where it was. A missing device context or main object throws
    // BaseException "operator->() NULL PTR" and changes no geometry.
    void fitWidth(int fontSize, const std::function<std::int32_t()>& count,
                  const std::function<std::wstring(std::int32_t)>& captionAt);
    // The size of the button's own text style; none throws BaseException "operator->() NULL PTR".
    int ownFontSize() const;
    // The caption colour: the catalogue's "AppColorText".
    static NimbralOSColor captionColour();
    // Calls the top window's handler at once (nothing is queued) with the event id, code 300, the two
    // texts and three empty texts. No top window throws BaseException "operator->() NULL PTR".
    void notifyTopWindow(const std::wstring& text1, const std::wstring& text2) const;
    // The press, drag and release of both buttons: a press captures the pointer (only when `mayPress`), a
    // release inside steps to the next entry; every event redraws and is taken.
    bool handlePressAndRelease(ZendalLayoutEvent event, bool mayPress);
    virtual void stepToNext() = 0;

private:
    ZendalDataGuid m_captionKey;
    bool m_leftAligned;
};

// The text of a record's field under the key; a missing field throws BaseException "operator->() NULL
// PTR" naming the field class. Looking leaves no entry behind.
template <class Record> std::wstring ListButtonFieldText(Record& record, const ZendalDataGuid& key) {
    if (!record.containsKey(key))
        ThrowNullCountedPointer("operator->() NULL PTR", 56, "ZendalDataUnicodeStringByCoalition");
    return record.atKey(key)->toWideString();
}
