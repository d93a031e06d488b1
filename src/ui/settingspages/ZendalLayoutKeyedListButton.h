#pragma once

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "RequestRedraw.h"
#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutListButtonBase.h"
#include "ZendiTextManager.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// The choice button of a record form: it stands for one field (`boundValue`, the field row's edit value,
// whose text is the chosen entry's id) and shows the chosen entry's caption (its field under
// `captionKey`), or the phrase of the value when it is no entry of the list. A click steps to the next
// entry, wrapping after the last, and announces it: "PausePainting" (posted), the top window told at
// once with the old text and the new index, the new id written into the field, "ComboBoxUpdated"
// (posted), a new width, "AllowPainting" (posted, held one turn by "Pause1"). Background and border are
// those of the ordered list button.
//
// `choices` is a manager singleton (not owned) or a list made for the button, which the button then
// shares with whoever else holds it and which goes with the last holder. A click on an empty list, or a
// request (code 303) for an index outside the list, changes nothing and tells nobody. GUI thread only.
template <class L> class ZendalLayoutKeyedListButton : public ZendalLayoutListButtonBase {
public:
    // Over a list that outlives the button.
    ZendalLayoutKeyedListButton(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                                SmartCountedPtr<ZendalData> boundValue, L* choices,
                                const ZendalDataGuid& captionKey, bool leftAligned)
        : ZendalLayoutKeyedListButton(eventId, x, y, width, height, std::move(boundValue), choices,
                                      SmartCountedPtr<L>(), captionKey, leftAligned) {}
    // Over a list made for it, held as long as the button lives.
    ZendalLayoutKeyedListButton(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                                SmartCountedPtr<ZendalData> boundValue, SmartCountedPtr<L> sharedChoices,
                                const ZendalDataGuid& captionKey, bool leftAligned)
        : ZendalLayoutKeyedListButton(eventId, x, y, width, height, std::move(boundValue),
                                      sharedChoices.get(), sharedChoices, captionKey, leftAligned) {}

    bool handleInput(ZendalLayoutEvent event, int* /*closeFlag*/) override {
        return handlePressAndRelease(event, true);
    }

    // White while hidden, else "AppColorText"; the entry's caption as stored, or the value's phrase.
    void paintContent(DeviceContext dc) override {
        static constexpr NimbralOSColor kHiddenWhite{255, 255, 255, 0, false};
        const NimbralOSColor colour = isVisible() ? captionColour() : kHiddenWhite;
        const ZendalDataGuid key(m_boundValue->toWideString());
        std::wstring caption;
        if (m_choices->indexOfKey(key) != -1) {
            auto entry = m_choices->containsKey(key) ? m_choices->atKey(key) : Entry();
            caption = ListButtonFieldText(*entry, captionKey());
        } else {
            caption = ZendiTextManager::instance().phraseText(key);
        }
        drawCaption(*dc, colour, caption);
    }

    void layoutAll(int fontSize) override {
        fitWidth(
            fontSize, [this] { return m_choices->size(); },
            [this](std::int32_t index) {
                auto entry = m_choices->at(index);
                return ListButtonFieldText(*entry, captionKey());
            });
    }

    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        if (code != LayoutCode::kRefresh || !(key == eventId()))
            return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                                   std::move(text3), std::move(text4), std::move(text5));
        const std::int32_t index = ZendalDataUnicodeString(text2).toInt();
        if (index < 0 || index >= m_choices->size())
            return LayoutCode::kEventHandledUsual;
        notifyTopWindow(text1, text2);
        writeEntry(index);
        RequestRedraw();
        return LayoutCode::kEventHandledUsual;
    }

    const SmartCountedPtr<ZendalData>& boundValue() const { return m_boundValue; }
    L* choices() const { return m_choices; }

private:
    using Entry = std::remove_cvref_t<decltype(std::declval<L&>().at(0))>;

    ZendalLayoutKeyedListButton(const ZendalDataGuid& eventId, int x, int y, int width, int height,
                                SmartCountedPtr<ZendalData> boundValue, L* choices, SmartCountedPtr<L> owned,
                                const ZendalDataGuid& captionKey, bool leftAligned)
        : ZendalLayoutListButtonBase(eventId, x, y, width, height, captionKey, leftAligned),
          m_boundValue(std::move(boundValue)), m_choices(choices), m_ownedChoices(std::move(owned)) {
        layoutAll(kInitialFontSize);
    }

    void stepToNext() override {
        const std::int32_t count = m_choices->size();
        if (count == 0)
            return;
        PlayButtonPressSound();
        const std::wstring before = m_boundValue->toWideString();
        const std::int32_t current = m_choices->indexOfKey(ZendalDataGuid(before));
        const std::int32_t next = current < count - 1 ? current + 1 : 0;
        const std::wstring nextText = ZendalDataNumber4(next).toWideString();
        LayoutHost& host = LayoutHost::current();
        host.postMessage(L"PausePainting", LayoutCode::kEvent, L"", L"", L"", L"", L"");
        notifyTopWindow(before, nextText);
        writeEntry(next);
        host.postMessage(L"ComboBoxUpdated", LayoutCode::kEvent, m_boundValue->toWideString(), nextText, L"",
                         L"", captionKey().text());
        layoutAll(ownFontSize());
        host.postMessage(L"AllowPainting", LayoutCode::kEvent, L"", L"", L"", L"", L"Pause1");
    }

    void writeEntry(std::int32_t index) {
        auto entry = m_choices->at(index);
        m_boundValue->fromWideString(entry->recordKey().text());
    }

    SmartCountedPtr<ZendalData> m_boundValue;
    L* m_choices;
    SmartCountedPtr<L> m_ownedChoices;
};
