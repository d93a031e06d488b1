#pragma once

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "OffersPosition.h"
#include "RequestRedraw.h"
#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutListButtonBase.h"

#include <cstdint>
#include <string>
#include <utility>

// The selector in a settings page's top right corner: it names the record the page shows and steps to
// the next record of the manager's list on each click, wrapping to the first after the last. It keeps
// no list of its own: `boundValue` is a counted integer shared with its page (the position of the shown
// record among the records the page offers, `shownCount` / `shownRecord` of the list), `choices` the
// manager singleton (not owned). Its pointer area reaches 20 px beyond either side and 10 px above and
// below.
//
// A step tells the top window at once (event id, code 300, old position, new position) before the
// position changes. When a page checks the shown record before it leaves it (`setPageSetsIndex`), the
// button leaves the shared position to the page: the page writes it when it shows the next record and
// leaves it when it refuses, so the position always names the record whose values the rows hold.
// Otherwise the button writes the new position itself.
//
// A click on an empty list, or a request (code 303) for a position outside the list, changes nothing
// and tells nobody. GUI thread only.
template <class L> class ZendalLayoutOrderedListButton : public ZendalLayoutListButtonBase {
public:
    ZendalLayoutOrderedListButton(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                                  SmartCountedPtr<ZendalData> boundValue, L* choices,
                                  const ZendalDataGuid& captionKey, bool leftAligned)
        : ZendalLayoutListButtonBase(eventId, x, y, width, height, captionKey, leftAligned),
          m_boundValue(std::move(boundValue)), m_choices(choices) {
        layoutAll(kInitialFontSize);
    }

    int hitLeft() const override { return -kSideSlack; }
    int hitTop() const override { return -kVerticalSlack; }
    int hitRight() const override { return width() + kSideSlack; }
    int hitBottom() const override { return height() + kVerticalSlack; }

    bool handleInput(ZendalLayoutEvent event, int* /*closeFlag*/) override {
        return handlePressAndRelease(event, isVisible());
    }

    // Drawn also while hidden: the shown record's field text as stored, in "AppColorText"; nothing where
    // the list offers no record.
    void paintContent(DeviceContext dc) override {
        drawCaption(*dc, captionColour(), captionAt(m_boundValue->toInt()));
    }

    // The width fit to the captions of the records the page offers; it does not place the button.
    void layoutAll(int fontSize) override {
        fitWidth(
            fontSize, [this] { return m_choices->shownCount(); },
            [this](std::int32_t index) { return captionAt(index); });
    }

    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        if (code != LayoutCode::kRefresh || !(key == eventId()))
            return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                                   std::move(text3), std::move(text4), std::move(text5));
        const std::int32_t position = ZendalDataUnicodeString(text2).toInt();
        if (!OffersPosition(*m_choices, position))
            return LayoutCode::kEventHandledUsual;
        notifyTopWindow(text1, text2);
        storePosition(position);
        RequestRedraw();
        return LayoutCode::kEventHandledUsual;
    }

    // The page checks the shown record before it leaves it and writes the position itself.
    void setPageSetsIndex(bool pageSets) { m_pageSetsIndex = pageSets; }
    bool pageSetsIndex() const { return m_pageSetsIndex; }

    const SmartCountedPtr<ZendalData>& boundValue() const { return m_boundValue; }
    L* choices() const { return m_choices; }

private:
    static constexpr int kSideSlack = 20;
    static constexpr int kVerticalSlack = 10;

    // A position the list counts but maps past its records (a deleted display format) is skipped.
    std::wstring captionAt(std::int32_t position) {
        if (!OffersPosition(*m_choices, position))
            return {};
        auto record = m_choices->shownRecord(position);
        return ListButtonFieldText(*record, captionKey());
    }

    void stepToNext() override {
        const std::int32_t count = m_choices->shownCount();
        if (count == 0)
            return;
        PlayButtonPressSound();
        const std::int32_t current = m_boundValue->toInt();
        std::int32_t next = current;
        for (std::int32_t step = 1; step <= count; ++step) {
            next = (current + step) % count;
            if (OffersPosition(*m_choices, next))
                break;
        }
        if (next < 0)
            next = 0;
        notifyTopWindow(ZendalDataNumber4(current).toWideString(), ZendalDataNumber4(next).toWideString());
        storePosition(next);
        layoutAll(ownFontSize());
    }

    void storePosition(std::int32_t position) {
        if (!m_pageSetsIndex)
            m_boundValue->fromInt(position);
    }

    SmartCountedPtr<ZendalData> m_boundValue;
    L* m_choices;
    bool m_pageSetsIndex = false;
};
