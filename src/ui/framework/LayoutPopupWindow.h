#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutRoundedWindow.h"

#include <string>

// The base of the rounded message popups: it answers the popup identity query on its id, so that showing
// it a second time closes it, and closes on a press outside its children.
class LayoutPopupWindow : public ZendalLayoutRoundedWindow {
public:
    static constexpr int kCornerDiameter = 20;

    LayoutPopupWindow(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~LayoutPopupWindow() override;

    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    bool closesOnOutsidePress() const override { return true; }

    const ZendalDataGuid& popupId() const { return m_popupId; }

    // The answer to the identity query: yes for the popup's own id, no otherwise, and not handled (without
    // asking the children) for every other query.
    static int answerIdentityQuery(const ZendalDataGuid& ownId, const ZendalDataGuid& key, int code);

private:
    ZendalDataGuid m_popupId;
};
