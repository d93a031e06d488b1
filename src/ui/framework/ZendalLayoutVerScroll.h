#pragma once

#include "ZendalDataGuid.h"
#include "ZendalLayoutWindow.h"

class ZendalLayoutListWindow;
class ZendalListView;

// A scroll bar, vertical (rows) or horizontal (the column offset), bound to a list window. It keeps no
// position of its own: the level is read from the list and setLevel writes it back.
class ZendalLayoutVerScroll : public ZendalLayoutWindow {
public:
    ZendalLayoutVerScroll(const ZendalDataGuid& key, int x, int y, int width, int height, ZendalListView* view,
                          ZendalLayoutListWindow* list, bool vertical);

    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    void paintContent(DeviceContext dc) override;

    virtual double level() const;
    virtual void setLevel(double level);
    virtual int thumbLeft() const;
    virtual int thumbTop() const;
    virtual int thumbRight() const;
    virtual int thumbBottom() const;
    virtual int trackLength() const;
    virtual int viewLength() const;
    virtual int contentLength() const;

    const ZendalDataGuid& key() const { return m_key; }
    int maximumLevel() const { return m_maximumLevel; }
    double scale() const { return m_scale; }
    double thumbLength() const { return m_thumbLength; }
    double freeTrack() const { return m_freeTrack; }

private:
    ZendalDataGuid m_key;
    ZendalListView* m_view = nullptr;
    ZendalLayoutListWindow* m_list = nullptr;
    int m_pressPosition = 0;
    double m_levelAtPress = 0.0;
    int m_maximumLevel = 0;
    double m_scale = 0.0;
    double m_thumbLength = 0.0;
    double m_freeTrack = 0.0;
    bool m_vertical = true;
};
