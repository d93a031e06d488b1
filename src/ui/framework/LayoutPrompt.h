#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"

#include <string>

class NimbralOSIcon;

// The prompt bar: a band with an optional icon, an optional up/down arrow and a fitted text, turning red
// while the main log holds an unread error.
class LayoutPrompt : public ZendalLayoutWindow {
public:
    using Icon = SmartCountedPtr<NimbralOSIcon>;

    static constexpr int kNoArrow = 23;
    static constexpr int kArrowUp = 21;
    static constexpr int kIconArrowUp = 521;
    static constexpr int kIconArrowDown = 520;

    LayoutPrompt(int x, int y, int width, int height);
    ~LayoutPrompt() override;

    void paintBackground(DeviceContext dc) override;
    void paintContent(DeviceContext dc) override;

    virtual std::wstring promptText() const { return {}; }
    virtual Icon promptIcon() const;
    virtual bool indentsText() const { return false; }
    virtual int arrowIconCode() const { return kNoArrow; }
    virtual NimbralOSColor promptTextColour(NimbralOSColor textColour) const { return textColour; }
    virtual void beforePaint() {}
};
