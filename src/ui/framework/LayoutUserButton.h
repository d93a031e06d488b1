#pragma once

#include "ZendalLayoutButton.h"

#include <string>

// The button of one user, captioned with the user's name and marked green while that user is logged in.
class LayoutUserButton : public ZendalLayoutButton {
public:
    LayoutUserButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                     const ZendalDataGuid& userKey);
    ~LayoutUserButton() override;

    void paintContent(DeviceContext dc) override;
    std::wstring captionText() const override;

private:
    ZendalDataGuid m_userKey;
};
