/*
 * Adds a button that makes the current count of the shown channel its machine offset.
 * handleEvent() passes foreign events to the record page and answers its own by sending that page
 * "Done" and later "LoadDataAgain". The offset is written between the two: before the store, the
 * old text of the row would overwrite it, and after the reload the row would not show it.
 */
#include "QuorbitFormChannels.h"

#include "LayoutCodes.h"
#include "OOP3d.h"
#include "StandardButtons.h"

#include <array>
#include <cstdint>

void QuorbitFormChannels::build() {
    QuorbitForm::build();
    AddButtonColumn(*this, {L"UseStagePosition"}, kPlaceBottomRight, kPlaceAbove);
}

int QuorbitFormChannels::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                     std::wstring text2, std::wstring text3, std::wstring text4,
                                     std::wstring text5) {
    if (code != LayoutCode::kEvent || key != ZendalDataGuid(L"UseStagePosition"))
        return QuorbitForm::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                        std::move(text4), std::move(text5));
    // The texts are copied here because the reload below still needs them.
    QuorbitForm::handleEvent(ZendalDataGuid(L"Done"), LayoutCode::kEvent, text1, text2, text3, text4, text5);
    std::array<std::int32_t, QuorbitChannelManager::kChannelCount> counts{};
    OOP3d::currentChannelCounts(counts[0], counts[1], counts[2], counts[3]);
    const int position = entryIndex->toInt();
    // An index outside the channels changes no offset, yet the rows are still reloaded.
    if (position >= 0 && position < QuorbitChannelManager::kChannelCount)
        QuorbitChannelManager::instance()
            .channelAt(position)
            ->atKey(ZendalDataGuid(L"ChannelMachineOffset"))
            ->fromInt(counts[static_cast<std::size_t>(position)]);
    QuorbitForm::handleEvent(ZendalDataGuid(L"LoadDataAgain"), LayoutCode::kEvent, std::move(text1),
                             std::move(text2), std::move(text3), std::move(text4), std::move(text5));
    return LayoutCode::kEventHandledUsual;
}
