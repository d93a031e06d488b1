#pragma once

#include "NimbralOSColor.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalLayoutEvent.h"

#include <string>
#include <utility>
#include <vector>

class ColorEntry;
class ListViewPrintPage;
class NimbralOSDeviceContext;
class NimbralOSImage;
class NimbralOSTextStyle;
class ZendalLayoutPainter;

// The base of every window and widget. A window is a rectangle in its parent's content coordinates with
// an ordered list of children, the first added first; the whole interface is one tree under the top
// window, plus the popups. The base carries the child list and its per-frame upkeep, placement by
// anchor, the keyboard focus, the routing of input events, named events and queries, painting with
// colours, image and text style, and the scrolling of content. A window never deletes itself inside a
// handler: it marks itself, and its parent's updateFrame removes it. GUI thread only.
class ZendalLayoutWindow {
public:
    using Window = SmartCountedPtr<ZendalLayoutWindow>;
    using DeviceContext = SmartCountedPtr<NimbralOSDeviceContext>;

    // Whatever an owner attaches to a window; released with the window.
    class UserObject {
    public:
        virtual ~UserObject();
    };

    // Modes of placeByAnchor: 1 to 9 beside the anchor (a sibling), 10 to 15 inside it (the container).
    static constexpr int kPlaceNone = 0;
    static constexpr int kPlaceLeft = 1;
    static constexpr int kPlaceRight = 2;
    static constexpr int kPlaceRightWrapping = 3;
    static constexpr int kPlaceAbove = 4;
    static constexpr int kPlaceRightBottomAligned = 5;
    static constexpr int kPlaceBelow = 6;
    static constexpr int kPlaceBelowWrapping = 7;
    static constexpr int kPlaceBelowCentred = 8;
    static constexpr int kPlaceBelowRightAligned = 9;
    static constexpr int kPlaceTopLeft = 10;
    static constexpr int kPlaceTopRight = 11;
    static constexpr int kPlaceBottomLeft = 12;
    static constexpr int kPlaceBottomRight = 13;
    static constexpr int kPlaceBottomCentre = 14;
    static constexpr int kPlaceCentre = 15;

    // Zero geometry and an empty name. The text colour is the catalogue's "AppColorText" and the text style
    // "Segoe UI Semibold" 20 from the operating-system main object; either missing throws BaseException
    // "operator->() NULL PTR". Border and background are "no colour", so a plain window draws nothing.
    ZendalLayoutWindow();
    ZendalLayoutWindow(int x, int y, int width, int height, std::wstring name);
    ZendalLayoutWindow(const ZendalLayoutWindow&) = delete;
    ZendalLayoutWindow& operator=(const ZendalLayoutWindow&) = delete;

    // The operations below are in the window's slot order.
    virtual ~ZendalLayoutWindow();

    // Building and animation
    virtual void build();
    virtual void cancelAnimations();
    virtual void animate();

    // Tree: parent
    virtual ZendalLayoutWindow* parent() const;
    virtual void setParent(ZendalLayoutWindow* window);

    // Geometry: position, size and the hit bounds (inclusive) of a press
    virtual void setPosition(int x, int y);
    virtual void moveTo(int x, int y);
    virtual void setSize(int width, int height);
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    virtual void sizeToContent();
    virtual int width() const;
    virtual int height() const;
    virtual int hitLeft() const;
    virtual int hitTop() const;
    virtual int hitRight() const;
    virtual int hitBottom() const;

    // Focus: one focused window per list of siblings; Tab moves among siblings
    virtual bool canTakeFocus() const;
    virtual void setFocusFlag(bool focused);
    virtual bool focusFirst();
    virtual ZendalLayoutWindow* findFocused();
    virtual bool hasFocusInTree() const;
    virtual void clearFocusInTree();
    virtual bool drawsFocusFrame() const;
    virtual bool focusNext();
    virtual bool focusPrevious();
    virtual int focusedChildIndex() const;
    virtual void focusNthChild(int n);

    // Events: input routing. closeFlag points to the caller's int, set to 1 when the event asks for the
    // newest popup to be closed.
    virtual bool acceptsPointerEvent(const ZendalLayoutEvent& event);
    virtual bool interceptsEvent(const ZendalLayoutEvent& event);
    virtual bool interceptChildEvent(Window child, const ZendalLayoutEvent& event);
    virtual void setUserObject(SmartCountedPtr<UserObject> object);
    virtual bool routePointerEvent(ZendalLayoutEvent event, int* closeFlag);
    virtual bool routePointerToChildren(ZendalLayoutEvent event, int* closeFlag);
    virtual bool handleInput(ZendalLayoutEvent event, int* closeFlag);
    virtual bool handleInterceptedEvent(ZendalLayoutEvent event);

    // Painting, in the order paint calls the steps; the second pass does not move the origin
    virtual void beginClip(DeviceContext dc);
    virtual void endClip(DeviceContext dc);
    virtual void paint(DeviceContext dc);
    virtual void paintBackground(DeviceContext dc);
    virtual void paintImage(DeviceContext dc);
    virtual void paintBorder(DeviceContext dc);
    virtual void paintContent(DeviceContext dc);
    virtual void paintForeground(DeviceContext dc);
    virtual void paintChildren(DeviceContext dc);
    virtual void paintOverlay(DeviceContext dc, ListViewPrintPage* printPage);
    virtual void drawOverlay(DeviceContext dc, ListViewPrintPage* printPage);
    virtual void paintChildrenOverlay(DeviceContext dc, ListViewPrintPage* printPage);

    // Geometry: placement by anchor
    virtual void setGapX(int gap);
    virtual void setGapY(int gap);
    virtual void setAnchor(ZendalLayoutWindow* anchor, int mode);
    virtual void placeByAnchor(ZendalLayoutWindow* bounds);

    // Tree: children, deferred removal and the per-frame update
    virtual void addChild(Window child);
    virtual void addChildFront(Window child);
    virtual void markForRemoval();
    virtual void clearRemovalMark();
    virtual void markChildrenForRemoval();
    virtual bool isMarkedForRemoval() const;
    virtual void removeAllChildren();
    virtual void updateFrame();
    virtual void layoutAll(int pass);

    // Painting: image, colours (a bound catalogue entry wins over the fixed colour) and text style
    virtual void setImage(SmartCountedPtr<NimbralOSImage> image);
    virtual NimbralOSColor textColour() const;
    virtual void setTextColourSettings(SmartCountedPtr<ColorEntry> entry);
    virtual void setTextColour(NimbralOSColor colour);
    virtual NimbralOSColor borderColour() const;
    virtual void setBorderColourSettings(SmartCountedPtr<ColorEntry> entry);
    virtual void setBorderColour(NimbralOSColor colour);
    virtual NimbralOSColor backgroundColour() const;
    virtual void setBackgroundColourSettings(SmartCountedPtr<ColorEntry> entry);
    virtual void setBackgroundColour(NimbralOSColor colour);
    virtual SmartCountedPtr<NimbralOSTextStyle> textStyle() const;
    virtual void setTextStyle(SmartCountedPtr<NimbralOSTextStyle> style);

    // State: pressed and id
    virtual void setPressed(bool pressed);
    virtual bool isPressed() const;
    virtual void setId(const ZendalDataGuid& key);
    virtual const ZendalDataGuid& id() const;

    // Events: named queries and events, offered to the children in order until one answers
    virtual int handleQuery(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                            std::wstring text3, std::wstring text4, std::wstring text5);
    virtual int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                            std::wstring text3, std::wstring text4, std::wstring text5);

    // Tree: making and copying windows
    virtual Window createInstance();
    virtual void copyAppearanceTo(ZendalLayoutWindow* window) const;

    // Painting: the optional painter of background and border
    virtual void setPainter(SmartCountedPtr<ZendalLayoutPainter> painter);
    virtual SmartCountedPtr<ZendalLayoutPainter> painter() const;

    // Events: visibility and popup behaviour
    virtual void setFeatureId(const ZendalDataGuid& key);
    virtual bool isVisible() const;
    virtual bool closesOnOutsidePress() const;
    virtual bool closesOnCharacter() const;
    virtual bool isModal() const;

    // Tree: collecting windows from the tree
    virtual bool collectMatching(std::vector<Window>& list);
    virtual void reservedHookA();

    // Geometry: fitting to the children beside a point, and the place on the drawing surface
    virtual void fitToChildrenNear(double marginX, double marginY, int placement, double pointX,
                                   double pointY);
    virtual int absoluteX() const;
    virtual int absoluteY() const;

    // Tree: rebuilding
    virtual void rebuild();
    virtual void reservedHookB();
    virtual void rebuildAfterResize();

    // Painting: scrolling content and the limits of the scroll offset
    virtual bool scrollsContent() const;
    virtual int scrollMinX() const;
    virtual int scrollMinY() const;
    virtual int scrollMaxX() const;
    virtual int scrollMaxY() const;

    // Desktop states: nothing in the base. onClose runs when the window's state is left, deactivate when
    // a state that keeps its window retains it, reactivate when that kept window is shown again.
    virtual void onClose();
    virtual void reactivate();
    virtual void deactivate();
    // The parent's size changed: the base passes the call to every child; a desktop re-creates itself.
    virtual void relayout();

    // Mouse capture: this window's flag and the process-wide one
    void captureMouse();
    void releaseMouse();
    bool hasMouseCapture() const { return m_hasMouseCapture; }
    // True while some window holds the capture.
    static bool isMouseCaptured();

    // Plain accessors
    int x() const { return m_x; }
    int y() const { return m_y; }
    const std::wstring& name() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }
    bool isFocused() const { return m_focused; }
    const std::vector<Window>& children() const { return m_children; }
    ZendalLayoutWindow* anchor() const { return m_anchor; }
    int placementMode() const { return m_placementMode; }
    int gapX() const { return m_gapX; }
    int gapY() const { return m_gapY; }
    // The next child added takes this placement mode (relative to its own anchor).
    void setFirstChildPlacement(int mode) {
        m_firstChildPlacementPending = true;
        m_firstChildPlacementMode = mode;
    }
    const SmartCountedPtr<UserObject>& userObject() const { return m_userObject; }
    const SmartCountedPtr<NimbralOSImage>& image() const { return m_image; }
    const ZendalDataGuid& featureId() const { return m_featureId; }
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }
    void setScroll(int x, int y) {
        m_scrollX = x;
        m_scrollY = y;
    }
    bool isDragged() const { return m_dragged; }
    // A window that ends a scroll drag itself clears the flag, so its next release is a click again.
    void clearDragged() { m_dragged = false; }
    const ZendalLayoutEvent& lastPress() const { return m_lastPress; }

private:
    struct BoundColour {
        NimbralOSColor fixed;
        SmartCountedPtr<ColorEntry> entry;
        NimbralOSColor value() const;
    };

    void addChildAt(Window child, bool front);
    bool isInsideHitBounds(const ZendalLayoutEvent& event) const;
    bool handleScrollDrag(ZendalLayoutEvent event);
    void takeFocusByPress();
    void moveFocus(ZendalLayoutWindow* from, ZendalLayoutWindow* to);

    std::vector<Window> m_children;
    ZendalLayoutWindow* m_parent = nullptr;
    bool m_hasMouseCapture = false;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_markedForRemoval = false;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_deviceX = 0;
    int m_deviceY = 0;
    std::wstring m_name;
    ZendalLayoutWindow* m_anchor = nullptr;
    int m_gapX = 10;
    int m_gapY = 10;
    int m_placementMode = kPlaceNone;
    bool m_firstChildPlacementPending = false;
    int m_firstChildPlacementMode = kPlaceNone;
    SmartCountedPtr<UserObject> m_userObject;
    BoundColour m_textColour;
    BoundColour m_borderColour;
    BoundColour m_backgroundColour;
    SmartCountedPtr<NimbralOSImage> m_image;
    SmartCountedPtr<NimbralOSTextStyle> m_textStyle;
    ZendalDataGuid m_id;
    SmartCountedPtr<ZendalLayoutPainter> m_painter;
    ZendalDataGuid m_featureId;
    bool m_dragged = false;
    int m_scrollX = 0;
    int m_scrollY = 0;
    ZendalLayoutEvent m_lastPress;
};

// The width that forms give an edit box for a number of characters: trunc(0.6 x characters x
// fontHeight) - 8.
int EditBoxWidthForChars(int characters, int fontHeight);
