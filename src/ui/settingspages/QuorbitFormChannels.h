#pragma once

#include "QuorbitChannel.h"
#include "QuorbitChannelManager.h"
#include "QuorbitForm.h"

// The four input channels, one at a time, with "UseStagePosition" in the bottom right corner: the
// shown channel is stored as by "Done", its machine offset becomes the channel's current count (cut
// toward zero) and the rows show it again. The offset is set even when the store was refused, which
// drops the typed texts. GUI thread only.
class QuorbitFormChannels
    : public QuorbitForm<SmartCountedPtr<QuorbitChannel>, QuorbitChannelManager, QuorbitChannel> {
public:
    QuorbitFormChannels() = default;
    QuorbitFormChannels(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    void build() override;
    // "UseStagePosition" (code 300) answers 6202; every other event is the record page's. A missing
    // channel record or field throws BaseException "operator->() NULL PTR" after the store.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    bool titleAsHeading() override { return false; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"ChannelsSettings"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelChannel"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"ChannelName"); }
    Window createInstance() override { return Window(new QuorbitFormChannels); }
};
