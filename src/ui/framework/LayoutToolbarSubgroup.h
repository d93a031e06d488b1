#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

#include <string>

// A group of toolbar buttons that rebuilds its buttons when the results mode changes.
class LayoutToolbarSubgroup : public ZendalLayoutWindow {
public:
    static constexpr int kRebuildCode = 307;
    static constexpr int kResultsModeCode = 306;

    LayoutToolbarSubgroup();
    LayoutToolbarSubgroup(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~LayoutToolbarSubgroup() override;

    void paintBackground(DeviceContext dc) override;
    void paintChildren(DeviceContext dc) override;
    int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    // Fills the group; the toolbars that own groups override it.
    virtual void buildButtons();

    const ZendalDataGuid& groupId() const { return m_groupId; }

private:
    ZendalDataGuid m_groupId;
};

// The background of the main screen's toolbars: the theme colour over the whole toolbar in the flat
// theme, else the shaded toolbar fill in the background colour.
void PaintToolbarBackground(NimbralOSDeviceContext& dc, int width, int height, NimbralOSColor background);
