/*
 * Implements the base node of a window tree: placement beside or inside an anchor, painting,
 * focus, input routing, drag scrolling and deferred removal. A parent holds its children in a
 * list, and the list order decides both who is painted on top and who is asked first for input.
 * Events go down through routePointerEvent(), children before their parent, with the coordinates
 * shifted at each level; paint() shifts the drawing origin in the same way. Mouse capture is
 * shared by the whole tree through one flag here plus a flag in the window that holds it. Sizes
 * should be set before a window is added, because adding it also places it.
 */
#include "ZendalLayoutWindow.h"

#include "ColorCatalogSource.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "PopupWindowList.h"
#include "RequestRedraw.h"
#include "TruncateToInt.h"
#include "ZendalLayoutAnimationList.h"
#include "ZendalLayoutPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Red with the none flag: fills and frames in it draw nothing.
constexpr NimbralOSColor kNoColour{255, 0, 0, 0, true};
constexpr const wchar_t* kDefaultFace = L"Segoe UI Semibold";
constexpr int kDefaultFontSize = 20;
// A drag step starts only after more than this many pixels of travel from the previous step.
constexpr int kDragStep = 10;
// How far the content can be pulled past the child that sticks out furthest.
constexpr int kScrollMargin = 9;
// The smallest position fitToChildrenNear gives a popup on the left.
constexpr int kFitMinimumX = 18;
// Sent to a window's own handleEvent() when routePointerEvent() decides to close it, just before
// the close flag is set for the caller.
const ZendalDataGuid kEventDeleteWindow(L"EventDeleteWindow");
const ZendalDataGuid kKeyboardEnterFieldBack(L"KeyboardEnterFieldBack");
using AppColorKeys::kAppColorFocus;
using AppColorKeys::kAppColorText;

// One flag for all windows, paired with m_hasMouseCapture in the holder. While it is set,
// routePointerEvent() hands input to handleInput() of the holder alone, so the two must be set and
// cleared together.
bool gMouseCaptured = false;

} // namespace

ZendalLayoutWindow::UserObject::~UserObject() = default;

// A bound entry wins over the fixed colour and is read again on each call, so a change to the
// entry shows at the next paint. A fixed colour set while an entry is bound stays hidden until the
// entry is emptied.
NimbralOSColor ZendalLayoutWindow::BoundColour::value() const {
    return entry ? entry->colour() : fixed;
}

ZendalLayoutWindow::ZendalLayoutWindow() : ZendalLayoutWindow(0, 0, 0, 0, {}) {}

ZendalLayoutWindow::ZendalLayoutWindow(int x, int y, int width, int height, std::wstring name)
    : m_x(x), m_y(y), m_width(width), m_height(height), m_name(std::move(name)) {
    // The catalogue colour is copied here, so a window without a bound entry keeps this value when
    // the catalogue changes later.
    m_textColour.fixed = ColorCatalogSource::current().colourOf(kAppColorText);
    m_borderColour.fixed = kNoColour;
    m_backgroundColour.fixed = kNoColour;
    // The OS object is used without a test, so it has to exist before the first window is made.
    m_textStyle = OSMainAccess::current()->newTextStyle(kDefaultFace, kDefaultFontSize, 0);
}

// A window that goes leaves no animation moving it. One that holds the capture gives it back; otherwise
// no other window would take input again.
ZendalLayoutWindow::~ZendalLayoutWindow() {
    ZendalLayoutAnimationList::forgetWindow(this);
    if (!m_hasMouseCapture)
        return;
    m_hasMouseCapture = false;
    gMouseCaptured = false;
    // The flags are cleared before this test, so capture ends in this class even when there is no
    // OS object left to tell. releaseMouse() has no such test, which is why it is not used here.
    if (const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current())
        osMain->releaseMouse();
}

// ---- building and animation

void ZendalLayoutWindow::build() {
    // The loops over children in this class go by index and read the size again each time, because
    // a call into a child may change the list and would invalidate an iterator. The local counted
    // pointer keeps the child alive until its call returns.
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->build();
    }
}

void ZendalLayoutWindow::cancelAnimations() {}

// Every window visits the animation list after its children, so each animation runs in the first
// animate after it was added.
void ZendalLayoutWindow::animate() {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->animate();
    }
    // This runs once for each window in the tree: a parent with two leaf children causes three
    // ticks in one pass. A tick therefore can't be counted as a frame.
    ZendalLayoutAnimationList::tickAll();
}

// ---- tree: parent

ZendalLayoutWindow* ZendalLayoutWindow::parent() const {
    return m_parent;
}

void ZendalLayoutWindow::setParent(ZendalLayoutWindow* window) {
    // A plain pointer on purpose of ownership: the parent's list holds the child, and a counted
    // link back would keep both alive for good.
    m_parent = window;
}

// ---- geometry

void ZendalLayoutWindow::setPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

void ZendalLayoutWindow::moveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

void ZendalLayoutWindow::setSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void ZendalLayoutWindow::setWidth(int width) {
    m_width = width;
}

void ZendalLayoutWindow::setHeight(int height) {
    m_height = height;
}

void ZendalLayoutWindow::sizeToContent() {}

int ZendalLayoutWindow::width() const {
    return m_width;
}

int ZendalLayoutWindow::height() const {
    return m_height;
}

// The hit bounds are in the window's own coordinates, with 0, 0 at its top left corner. A derived
// window can widen or narrow them without changing its size or what it paints.
int ZendalLayoutWindow::hitLeft() const {
    return 0;
}

int ZendalLayoutWindow::hitTop() const {
    return 0;
}

int ZendalLayoutWindow::hitRight() const {
    return width();
}

int ZendalLayoutWindow::hitBottom() const {
    return height();
}

// ---- focus

bool ZendalLayoutWindow::canTakeFocus() const {
    return false;
}

void ZendalLayoutWindow::setFocusFlag(bool focused) {
    m_focused = focused;
}

// Depth first, with this window tried before its children. Focus held elsewhere is not cleared, so
// a caller that wants a single focused window clears the old focus first.
bool ZendalLayoutWindow::focusFirst() {
    if (canTakeFocus()) {
        setFocusFlag(true);
        return true;
    }
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        if (child->focusFirst())
            return true;
    }
    return false;
}

// Children are searched before the window itself, so when both a window and something inside it
// carry the flag, the inner one is returned.
ZendalLayoutWindow* ZendalLayoutWindow::findFocused() {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        if (ZendalLayoutWindow* const focused = m_children[index]->findFocused())
            return focused;
    }
    return m_focused ? this : nullptr;
}

bool ZendalLayoutWindow::hasFocusInTree() const {
    for (const Window& child : m_children) {
        if (child->hasFocusInTree())
            return true;
    }
    return m_focused;
}

void ZendalLayoutWindow::clearFocusInTree() {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->clearFocusInTree();
    }
    // setFocusFlag() is called just for windows that hold the flag, so an override of it sees a
    // real loss of focus and not every clearing pass.
    if (m_focused)
        setFocusFlag(false);
}

bool ZendalLayoutWindow::drawsFocusFrame() const {
    return false;
}

void ZendalLayoutWindow::moveFocus(ZendalLayoutWindow* from, ZendalLayoutWindow* to) {
    from->setFocusFlag(false);
    to->setFocusFlag(true);
    // Pruned after both flags have changed, so that the host sees the new focus when it decides
    // which messages to keep.
    LayoutHost::current().pruneKeypadMessages();
}

// Among the direct children when one is focused (wrapping to the first capable child, never leaving
// this window); otherwise the first child whose own walk moves the focus.
bool ZendalLayoutWindow::focusNext() {
    // Works on a copy, because changing the focus calls into children, and they may alter the list
    // while it is being walked.
    const std::vector<Window> children = m_children;
    ZendalLayoutWindow* focused = nullptr;
    for (const Window& child : children) {
        // Takes the first capable child after the focused one. With A focused, B unable and C
        // able, the focus goes from A to C; with C focused nothing follows, and the second loop
        // wraps to A.
        if (focused && !child->isFocused() && child->canTakeFocus()) {
            moveFocus(focused, child.get());
            return true;
        }
        if (child->isFocused())
            focused = child.get();
    }
    if (focused) {
        for (const Window& child : children) {
            if (!child->canTakeFocus())
                continue;
            // Coming back to the focused child itself means that no other child can take the
            // focus. The answer is false and the flag stays where it was.
            if (child.get() == focused)
                return false;
            moveFocus(focused, child.get());
            return true;
        }
        return false;
    }
    // No direct child is focused, so the focus may lie deeper. Each child runs the same walk on
    // its own children, and the first that moves the focus ends the search.
    for (const Window& child : children) {
        if (child->focusNext())
            return true;
    }
    return false;
}

// A backward move keeps a pending edit-field message: only the forward moves prune it.
bool ZendalLayoutWindow::focusPrevious() {
    const std::vector<Window> children = m_children;
    ZendalLayoutWindow* previous = nullptr;
    for (const Window& child : children) {
        if (child->isFocused()) {
            // The old focus is cleared before its successor is known. If a capable child came
            // before it, that one takes over; otherwise the loop ends and the search from the back
            // picks the successor.
            child->setFocusFlag(false);
            if (previous) {
                previous->setFocusFlag(true);
                return true;
            }
            break;
        }
        if (child->canTakeFocus())
            previous = child.get();
    }
    // Serves two cases: the focused child was the first capable one, so the move wraps to the
    // last, or no direct child had the focus. With A, B and C capable and A focused, C gets it;
    // with A alone, A gets its flag back and the result is true.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->canTakeFocus())
            continue;
        (*child)->setFocusFlag(true);
        return true;
    }
    return false;
}

// Counts just the children that can take focus, to match focusNthChild(). For a label and two edit
// fields with the second field focused the result is 1, not 2.
int ZendalLayoutWindow::focusedChildIndex() const {
    int capableBefore = 0;
    for (const Window& child : m_children) {
        if (child->isFocused())
            return capableBefore;
        if (child->canTakeFocus())
            ++capableBefore;
    }
    // When the focus lies deeper, the index counts among the siblings of the focused window and
    // not among this window's children. -1 means that nothing below this window is focused.
    for (const Window& child : m_children) {
        const int index = child->focusedChildIndex();
        if (index != -1)
            return index;
    }
    return -1;
}

// A negative n, such as the -1 that focusedChildIndex() gives for no focus, changes nothing. An n
// past the last capable child takes the focus from the capable children and gives it to none.
void ZendalLayoutWindow::focusNthChild(int n) {
    if (n < 0)
        return;
    const std::vector<Window> children = m_children;
    int capable = 0;
    for (const Window& child : children) {
        if (!child->canTakeFocus())
            continue;
        if (child->isFocused())
            child->setFocusFlag(false);
        if (capable == n) {
            child->setFocusFlag(true);
            break;
        }
        ++capable;
    }
    LayoutHost::current().pruneKeypadMessages();
}

// ---- events: input routing

bool ZendalLayoutWindow::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    if (scrollsContent()) {
        if (event.kind() == ZendalLayoutEvent::kLeftDown)
            return isVisible() && isInsideHitBounds(event);
        // Moves and releases count just for the window that took the press, wherever the pointer
        // is by then. This lets a drag go on outside the window and still end properly.
        if ((event.kind() == ZendalLayoutEvent::kPointerMove || event.kind() == ZendalLayoutEvent::kLeftUp) &&
            m_hasMouseCapture)
            return true;
    }
    // A plain window accepts Tab whether or not it has the focus. It doesn't matter which window
    // takes it, because handleInput() starts the move from the top window.
    return event.kind() == ZendalLayoutEvent::kCharacter &&
           event.character() == ZendalLayoutEvent::kCharacterTab;
}

bool ZendalLayoutWindow::interceptsEvent(const ZendalLayoutEvent&) {
    return false;
}

bool ZendalLayoutWindow::interceptChildEvent(Window, const ZendalLayoutEvent&) {
    return false;
}

void ZendalLayoutWindow::setUserObject(SmartCountedPtr<UserObject> object) {
    m_userObject = std::move(object);
}

bool ZendalLayoutWindow::isInsideHitBounds(const ZendalLayoutEvent& event) const {
    // Both ends count as inside: with hit bounds 0 and 100, the x values 0 and 100 both hit.
    return hitLeft() <= event.x() && event.x() <= hitRight() && hitTop() <= event.y() &&
           event.y() <= hitBottom();
}

void ZendalLayoutWindow::takeFocusByPress() {
    PlayButtonPressSound();
    // The whole focus is cleared before this window's flag is set; the other way round the
    // clearing would take the new focus away too.
    ClearAllFocus();
    setFocusFlag(true);
    LayoutHost::current().pruneKeypadMessages();
}

// Only a left press is tested for being inside. While a modal popup is open, a press reaches only modal
// windows and the windows inside them; an invisible window takes no press.
bool ZendalLayoutWindow::routePointerEvent(ZendalLayoutEvent event, int* closeFlag) {
    // The event is a copy, so the shift to this window's coordinates does not reach the caller or
    // the siblings. A press at 120, 50 in the parent becomes 20, 10 in a window placed at 100, 40.
    event.translate(-m_x, -m_y);
    // Moves, releases and characters keep this value and go through the tree without a position
    // test. The holder of the capture depends on that when the pointer has left its bounds.
    bool inside = true;
    if (event.kind() == ZendalLayoutEvent::kLeftDown) {
        if (!event.modalPass() && LayoutHost::current().popups().hasModal()) {
            if (isModal())
                event.setModalPass(true);
            else
                inside = false;
        }
        if (inside)
            inside = isVisible() && isInsideHitBounds(event);
    }
    const bool scrolls = scrollsContent();
    // The offsets are kept in locals because handlers may scroll the window while the event is
    // being routed. Undoing the shift below needs the values that were applied.
    const int scrollX = m_scrollX;
    const int scrollY = m_scrollY;
    if (scrolls)
        event.translate(-scrollX, -scrollY);

    bool taken = false;
    if (inside) {
        // The order is fixed: children first, then the window's intercept, then its normal input.
        // A child that takes the event hides it from its parent.
        if (routePointerToChildren(event, closeFlag)) {
            taken = true;
        } else if (interceptsEvent(event)) {
            taken = handleInterceptedEvent(event);
        } else {
            bool accepts = acceptsPointerEvent(event);
            if (!accepts && scrolls) {
                // Hit bounds don't scroll, but the event is in content coordinates by now, so a
                // refusal is checked again in window coordinates. With height 200 and scroll -150,
                // a press at y 180 has become 330 and misses; adding -150 gives 180, which hits.
                ZendalLayoutEvent windowEvent = event;
                windowEvent.translate(scrollX, scrollY);
                accepts = acceptsPointerEvent(windowEvent);
            }
            // Another window's capture blocks this one here even though it accepts the event.
            // Focus is taken before handleInput() runs, so the handler already sees the window as
            // focused.
            if (accepts && (!gMouseCaptured || m_hasMouseCapture)) {
                if (canTakeFocus() && !m_focused)
                    takeFocusByPress();
                taken = handleInput(event, closeFlag);
            }
        }
    }
    if (taken)
        return true;

    // Reached by a press outside the window and also by one inside that nothing took. A window
    // that closes on outside presses has to take the presses within its bounds if it is to stay
    // open.
    const bool closingPress = event.kind() == ZendalLayoutEvent::kLeftDown && closesOnOutsidePress();
    const bool closingCharacter = event.kind() == ZendalLayoutEvent::kCharacter && closesOnCharacter();
    if (!closingPress && !closingCharacter)
        return false;
    handleEvent(kEventDeleteWindow, LayoutCode::kEvent, {}, {}, {}, {}, {});
    // The flag is optional: a caller that passes null gets no word of the closing beyond the true
    // result, which stops the event from going to later siblings.
    if (closeFlag)
        *closeFlag = 1;
    return true;
}

// The earlier child in the list wins, which is the one painted underneath when children overlap.
bool ZendalLayoutWindow::routePointerToChildren(ZendalLayoutEvent event, int* closeFlag) {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        // The parent may take an event away from a child before the child sees it, but is asked
        // just for events the child would accept. The child is passed along so that the parent can
        // tell which one it was.
        if (child->acceptsPointerEvent(event) && interceptChildEvent(child, event))
            return true;
        if (child->routePointerEvent(event, closeFlag))
            return true;
    }
    return false;
}

bool ZendalLayoutWindow::handleInput(ZendalLayoutEvent event, int*) {
    const int kind = event.kind();
    if (scrollsContent() && (kind == ZendalLayoutEvent::kLeftDown ||
                             kind == ZendalLayoutEvent::kPointerMove || kind == ZendalLayoutEvent::kLeftUp))
        return handleScrollDrag(event);
    if (kind != ZendalLayoutEvent::kCharacter || event.character() != ZendalLayoutEvent::kCharacterTab)
        return false;
    // Shift+Tab is posted as a message and handled later through the host, while plain Tab moves
    // the focus at once, from the top window down.
    if (OSMainAccess::current()->isShiftDown())
        LayoutHost::current().postMessage(kKeyboardEnterFieldBack, LayoutCode::kEvent, {}, {}, {}, {}, {});
    else
        LayoutHost::current().topWindow()->focusNext();
    return true;
}

// The event comes in content coordinates; the drag works in window coordinates, which do not move with
// the content.
bool ZendalLayoutWindow::handleScrollDrag(ZendalLayoutEvent event) {
    // Adds back the scroll that routePointerEvent() took off. Without this, each step would move
    // the content and shift the next event along with it, and the distances would be wrong.
    event.translate(m_scrollX, m_scrollY);
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        // Capture comes with the press, so that the moves and the release arrive here even when
        // the pointer leaves the window. The release branch gives it back.
        captureMouse();
        m_pressed = true;
        m_lastPress = event;
        RequestRedraw();
        m_dragged = false;
        return true;
    case ZendalLayoutEvent::kPointerMove:
        // Travel is measured from the last step, not from the first press. After a press at x 100,
        // a move to 108 does nothing; at 111 the content shifts by 11 and 111 becomes the new
        // start. Enough travel on one axis applies the movement on both.
        if (std::abs(event.x() - m_lastPress.x()) > kDragStep ||
            std::abs(event.y() - m_lastPress.y()) > kDragStep) {
            // The lower limit is at most 0 and the upper at least 0, since both start from 0, so
            // the order of min and max does not matter and the unscrolled position stays
            // reachable.
            m_scrollX =
                std::min(std::max(m_scrollX + event.x() - m_lastPress.x(), scrollMinX()), scrollMaxX());
            m_scrollY =
                std::min(std::max(m_scrollY + event.y() - m_lastPress.y(), scrollMinY()), scrollMaxY());
            m_lastPress = event;
            m_dragged = true;
        }
        RequestRedraw();
        return true;
    // handleInput() passes on three kinds of event, so what is left here is the release of the
    // left button.
    default:
        releaseMouse();
        m_pressed = false;
        RequestRedraw();
        // A press and release without a drag is left to the parent as a click.
        return m_dragged;
    }
}

bool ZendalLayoutWindow::handleInterceptedEvent(ZendalLayoutEvent) {
    return false;
}

// ---- painting

void ZendalLayoutWindow::beginClip(DeviceContext dc) {
    // scrollsContent() has to give the same answer here and in endClip() within one paint;
    // otherwise a clip is saved and not restored, or the reverse.
    if (!scrollsContent())
        return;
    dc->saveClip();
    dc->clipToRect(0, 0, width(), height());
}

void ZendalLayoutWindow::endClip(DeviceContext dc) {
    if (!scrollsContent())
        return;
    dc->clearClip();
    dc->restoreClip();
}

// Background, image and border stay in place while the content and the children scroll.
void ZendalLayoutWindow::paint(DeviceContext dc) {
    // Painting may run code that moves or scrolls the window. The copies make sure that the origin
    // is moved back by exactly what was added, so the siblings painted next are not displaced.
    const int x = m_x;
    const int y = m_y;
    dc->offsetOrigin(x, y);
    // Stores the window's place on the surface for absoluteX() and absoluteY(). It is taken before
    // this window's own scroll is added, but the scroll of its parents is already in it.
    dc->origin(m_deviceX, m_deviceY);
    beginClip(dc);
    paintBackground(dc);
    paintImage(dc);
    paintBorder(dc);
    const bool scrolls = scrollsContent();
    const int scrollX = m_scrollX;
    const int scrollY = m_scrollY;
    if (scrolls)
        dc->offsetOrigin(scrollX, scrollY);
    paintContent(dc);
    paintForeground(dc);
    paintChildren(dc);
    if (scrolls)
        dc->offsetOrigin(-scrollX, -scrollY);
    endClip(dc);
    dc->offsetOrigin(-x, -y);
}

void ZendalLayoutWindow::paintBackground(DeviceContext dc) {
    if (m_painter) {
        m_painter->drawBackground(dc, backgroundColour());
        return;
    }
    dc->fillRect(0, 0, width() - 1, height() - 1, backgroundColour());
}

void ZendalLayoutWindow::paintImage(DeviceContext dc) {
    if (!m_image)
        return;
    dc->drawImage(m_image, 0, 0, width() - 1, height() - 1, false);
}

void ZendalLayoutWindow::paintBorder(DeviceContext dc) {
    // A painter replaces the whole border step, including the focus frame below, so a painter that
    // should show the focus has to draw it itself.
    if (m_painter) {
        m_painter->drawBorder(dc, borderColour());
        return;
    }
    const int w = width();
    const int h = height();
    dc->drawFrame(0, 0, w - 1, h - 1, borderColour());
    // The focus frame lies 3 pixels outside the border on each side: for a width of 100 the border
    // runs from 0 to 99 and the frame from -3 to 102.
    if (m_focused && drawsFocusFrame())
        dc->drawFrame(-3, -3, w + 2, h + 2, ColorCatalogSource::current().colourOf(kAppColorFocus));
}

void ZendalLayoutWindow::paintContent(DeviceContext) {}

void ZendalLayoutWindow::paintForeground(DeviceContext) {}

// List order is paint order, so a later child covers an earlier one where they overlap.
void ZendalLayoutWindow::paintChildren(DeviceContext dc) {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->paint(dc);
    }
}

// A separate pass, with the window's own overlay before those of its children. Unlike paint() it
// does not move the origin, so at any depth drawOverlay() gets the origin that the caller set.
void ZendalLayoutWindow::paintOverlay(DeviceContext dc, ListViewPrintPage* printPage) {
    drawOverlay(dc, printPage);
    paintChildrenOverlay(dc, printPage);
}

void ZendalLayoutWindow::drawOverlay(DeviceContext, ListViewPrintPage*) {}

void ZendalLayoutWindow::paintChildrenOverlay(DeviceContext dc, ListViewPrintPage* printPage) {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->paintOverlay(dc, printPage);
    }
}

// ---- geometry: placement

void ZendalLayoutWindow::setGapX(int gap) {
    m_gapX = gap;
}

void ZendalLayoutWindow::setGapY(int gap) {
    m_gapY = gap;
}

void ZendalLayoutWindow::setAnchor(ZendalLayoutWindow* anchor, int mode) {
    // Just stored, and not counted. The window moves the next time placeByAnchor() runs, from
    // addChildAt() or layoutAll(), and the anchor has to be alive then.
    m_anchor = anchor;
    m_placementMode = mode;
}

// Modes 1 to 9 place the window beside its anchor in the same parent, 10 to 15 inside the anchor (its
// position is not used). The wrap tests of modes 3 and 7 compare with the bounds window's own position
// plus its size; without a bounds window they do not wrap, and without an anchor only mode 10 places.
void ZendalLayoutWindow::placeByAnchor(ZendalLayoutWindow* bounds) {
    const int mode = m_placementMode;
    // Any other mode leaves the position as it was set by hand.
    if (mode < kPlaceLeft || mode > kPlaceCentre)
        return;
    const int w = width();
    const int h = height();
    const int gx = m_gapX;
    const int gy = m_gapY;
    if (mode == kPlaceTopLeft) {
        setPosition(gx, gy);
        return;
    }
    const ZendalLayoutWindow* const anchor = m_anchor;
    if (!anchor)
        return;
    const int ax = anchor->x();
    const int ay = anchor->y();
    const int aw = anchor->width();
    const int ah = anchor->height();
    int x = m_x;
    int y = m_y;
    switch (mode) {
    case kPlaceLeft:
        x = ax - gx - w;
        y = ay;
        break;
    case kPlaceRight:
    case kPlaceRightWrapping:
        // The -1 lets neighbours share one column, so two borders fall on each other. An anchor at
        // x 10 with width 50 covers 10 to 59, and with no gap the window starts at 59.
        x = ax + aw + gx - 1;
        y = ay;
        // Starts a new row when the window would reach the right edge. With bounds at 0 and width
        // 200, an anchor at 100 with width 50 and a window of 60, x is 149; 149 + 60 = 209 is not
        // below 199, so x becomes the gap and y goes under the anchor.
        if (mode == kPlaceRightWrapping && bounds && x + w >= bounds->x() + bounds->width() - 1) {
            x = gx;
            y = ay + ah + gy - 1;
        }
        break;
    case kPlaceAbove:
        x = ax;
        // The +1 shares a row in the same way: with the anchor at y 100, height 20 and no gap, the
        // window starts at 81 and its last row is 100.
        y = ay - gy - h + 1;
        break;
    case kPlaceRightBottomAligned:
        x = ax + aw + gx - 1;
        y = ay + ah - h;
        break;
    case kPlaceBelow:
    case kPlaceBelowWrapping:
        x = ax;
        y = ay + ah + gy - 1;
        // The same wrap turned by a quarter: a window that would reach the lower edge starts a new
        // column at the top, to the right of the anchor.
        if (mode == kPlaceBelowWrapping && bounds && y + h >= bounds->y() + bounds->height() - 1) {
            y = gy;
            x = ax + aw + gx - 1;
        }
        break;
    case kPlaceBelowCentred:
        // A window wider than its anchor gets a negative offset and sticks out on both sides:
        // widths 60 and 100 give -20.
        x = ax + (aw - w) / 2;
        y = ay + ah + gy - 1;
        break;
    case kPlaceBelowRightAligned:
        x = ax + aw - w;
        y = ay + ah + gy - 1;
        break;
    case kPlaceTopRight:
        // From here on the anchor's position is left out, because a child's position counts from
        // its parent's corner. These modes fit an anchor that is the parent itself.
        x = aw - gx - w;
        y = gy;
        break;
    case kPlaceBottomLeft:
        x = gx;
        y = ah - gy - h;
        break;
    case kPlaceBottomRight:
        x = aw - gx - w;
        y = ah - gy - h;
        break;
    case kPlaceBottomCentre:
        // In the centred modes the gap is an offset from the middle, not a distance from an edge;
        // a negative gap moves the window left or up.
        x = (aw - w) / 2 + gx;
        y = ah - gy - h;
        break;
    case kPlaceCentre:
        x = (aw - w) / 2 + gx;
        y = (ah - h) / 2 + gy;
        break;
    default:
        break;
    }
    setPosition(x, y);
}

// ---- tree: children, removal and the per-frame update

void ZendalLayoutWindow::addChildAt(Window child, bool front) {
    // An empty child throws as dereferencing it does, before the list changes.
    ZendalLayoutWindow& added = *child;
    // A pending mode goes to the first child added after it was set and is then used up. It
    // replaces the child's own mode but keeps its anchor.
    if (m_firstChildPlacementPending) {
        added.setAnchor(added.anchor(), m_firstChildPlacementMode);
        m_firstChildPlacementPending = false;
    }
    added.setParent(this);
    // A child put in front is painted beneath its siblings and is asked before them for input.
    if (front)
        m_children.insert(m_children.begin(), std::move(child));
    else
        m_children.push_back(std::move(child));
    // Runs last, when the parent is set and the list holds the child, which also keeps the
    // reference valid after the pointer was moved. A sibling used as anchor should have its
    // position by now.
    added.placeByAnchor(this);
}

void ZendalLayoutWindow::addChild(Window child) {
    addChildAt(std::move(child), false);
}

void ZendalLayoutWindow::addChildFront(Window child) {
    addChildAt(std::move(child), true);
}

void ZendalLayoutWindow::markForRemoval() {
    // Just a mark: the parent takes the window out in its next updateFrame(). A window can thus
    // ask for its own removal from inside one of its handlers without being destroyed under it.
    m_markedForRemoval = true;
}

void ZendalLayoutWindow::clearRemovalMark() {
    m_markedForRemoval = false;
}

void ZendalLayoutWindow::markChildrenForRemoval() {
    for (const Window& child : m_children)
        child->markForRemoval();
}

bool ZendalLayoutWindow::isMarkedForRemoval() const {
    return m_markedForRemoval;
}

// The children leave the list before they are released, so their destructors see it empty.
void ZendalLayoutWindow::removeAllChildren() {
    const std::vector<Window> removed = std::exchange(m_children, {});
}

// Each child is updated first and then, when it is marked, taken out; the child that moves up into its
// place is examined next.
void ZendalLayoutWindow::updateFrame() {
    std::size_t index = 0;
    while (index < m_children.size()) {
        // This pointer keeps the child alive through the erase below, so it is released at the end
        // of the round, when the list is consistent again.
        const Window child = m_children[index];
        child->updateFrame();
        if (!child->isMarkedForRemoval()) {
            ++index;
            continue;
        }
        // Cleared so that a window someone else still holds can be added again without being
        // removed at once.
        child->clearRemovalMark();
        // The child's own update may have moved it in the list.
        const auto at = std::find(m_children.begin(), m_children.end(), child);
        // The child may have been taken out during its own update. Then there is nothing to erase,
        // and the same index is examined again.
        if (at != m_children.end()) {
            index = static_cast<std::size_t>(at - m_children.begin());
            m_children.erase(at);
        }
        RequestRedraw();
    }
}

void ZendalLayoutWindow::layoutAll(int pass) {
    // A window is placed before its children, whose wrap tests read its position and size.
    // Siblings are placed in list order, so an anchor should stand before the windows that depend
    // on it, or they use its old place.
    placeByAnchor(m_parent);
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->layoutAll(pass);
    }
}

// ---- painting: image, colours and text style

void ZendalLayoutWindow::setImage(SmartCountedPtr<NimbralOSImage> image) {
    m_image = std::move(image);
}

NimbralOSColor ZendalLayoutWindow::textColour() const {
    return m_textColour.value();
}

void ZendalLayoutWindow::setTextColourSettings(SmartCountedPtr<ColorEntry> entry) {
    m_textColour.entry = std::move(entry);
}

void ZendalLayoutWindow::setTextColour(NimbralOSColor colour) {
    m_textColour.fixed = colour;
}

NimbralOSColor ZendalLayoutWindow::borderColour() const {
    return m_borderColour.value();
}

void ZendalLayoutWindow::setBorderColourSettings(SmartCountedPtr<ColorEntry> entry) {
    m_borderColour.entry = std::move(entry);
}

void ZendalLayoutWindow::setBorderColour(NimbralOSColor colour) {
    m_borderColour.fixed = colour;
}

NimbralOSColor ZendalLayoutWindow::backgroundColour() const {
    return m_backgroundColour.value();
}

void ZendalLayoutWindow::setBackgroundColourSettings(SmartCountedPtr<ColorEntry> entry) {
    m_backgroundColour.entry = std::move(entry);
}

void ZendalLayoutWindow::setBackgroundColour(NimbralOSColor colour) {
    m_backgroundColour.fixed = colour;
}

SmartCountedPtr<NimbralOSTextStyle> ZendalLayoutWindow::textStyle() const {
    return m_textStyle;
}

void ZendalLayoutWindow::setTextStyle(SmartCountedPtr<NimbralOSTextStyle> style) {
    m_textStyle = std::move(style);
}

// ---- state

void ZendalLayoutWindow::setPressed(bool pressed) {
    m_pressed = pressed;
}

bool ZendalLayoutWindow::isPressed() const {
    return m_pressed;
}

void ZendalLayoutWindow::setId(const ZendalDataGuid& key) {
    m_id = key;
}

const ZendalDataGuid& ZendalLayoutWindow::id() const {
    return m_id;
}

// ---- events: named queries and events

int ZendalLayoutWindow::handleQuery(const ZendalDataGuid& key, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    // The base class has no answer of its own and asks the children in list order; the first real
    // answer ends the search. Derived windows that know a key answer it themselves.
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        const int answer = child->handleQuery(key, code, text1, text2, text3, text4, text5);
        if (answer != LayoutCode::kQueryNotHandled)
            return answer;
    }
    return LayoutCode::kQueryNotHandled;
}

int ZendalLayoutWindow::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    // Not a broadcast: the first child that handles the event stops it, and later siblings don't
    // see it.
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        const int answer = child->handleEvent(key, code, text1, text2, text3, text4, text5);
        if (answer != LayoutCode::kEventNotHandled)
            return answer;
    }
    return LayoutCode::kEventNotHandled;
}

// ---- tree: making and copying windows

ZendalLayoutWindow::Window ZendalLayoutWindow::createInstance() {
    // An empty pointer means that this class can't be copied by the caller; derived windows that
    // can be return a new instance.
    return {};
}

void ZendalLayoutWindow::copyAppearanceTo(ZendalLayoutWindow* window) const {
    if (!window)
        return;
    window->m_x = m_x;
    window->m_y = m_y;
    window->m_width = m_width;
    window->m_height = m_height;
    // Just the fixed colours are copied. Bound entries, image and painter stay behind, so a window
    // whose colour comes from an entry may look different from its copy.
    window->m_textColour.fixed = m_textColour.fixed;
    window->m_borderColour.fixed = m_borderColour.fixed;
    window->m_backgroundColour.fixed = m_backgroundColour.fixed;
    // The style object is shared by both windows, not duplicated.
    window->m_textStyle = m_textStyle;
}

// ---- painting: painter

void ZendalLayoutWindow::setPainter(SmartCountedPtr<ZendalLayoutPainter> painter) {
    m_painter = std::move(painter);
}

SmartCountedPtr<ZendalLayoutPainter> ZendalLayoutWindow::painter() const {
    return m_painter;
}

// ---- events: visibility and popup behaviour

void ZendalLayoutWindow::setFeatureId(const ZendalDataGuid& key) {
    m_featureId = key;
}

// A window with a visibility key is shown when the tree answers yes to the visibility query for it.
bool ZendalLayoutWindow::isVisible() const {
    // Without a key no query is made. With one, any answer but yes hides the window, and that
    // includes a key nobody handles. The query is made anew on each call, so the result can change
    // between two calls.
    if (m_featureId.isEmpty())
        return true;
    return LayoutHost::current().query(m_featureId, LayoutCode::kVisibilityQuery, {}, {}, {}, {}, {}) ==
           LayoutCode::kQueryYes;
}

bool ZendalLayoutWindow::closesOnOutsidePress() const {
    return false;
}

bool ZendalLayoutWindow::closesOnCharacter() const {
    return closesOnOutsidePress();
}

bool ZendalLayoutWindow::isModal() const {
    return false;
}

// ---- tree: collecting

bool ZendalLayoutWindow::collectMatching(std::vector<Window>& list) {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        // A child reports whether it matches, and its parent adds it, since the parent holds the
        // counted pointer. Deeper matches come before the child that contains them, and the window
        // on which the search starts is not added.
        if (child->collectMatching(list))
            list.push_back(child);
    }
    return false;
}

void ZendalLayoutWindow::reservedHookA() {}

// ---- geometry: fitting and the place on the drawing surface

void ZendalLayoutWindow::fitToChildrenNear(double marginX, double marginY, int placement, double pointX,
                                           double pointY) {
    if (m_children.empty())
        return;
    // Starts from the smallest int, so that the first child sets the value even if it ends left of
    // or above 0.
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
    for (const Window& child : m_children) {
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    const int fittedWidth = right + TruncateToInt(marginX);
    const int fittedHeight = bottom + TruncateToInt(marginY);
    setSize(fittedWidth, fittedHeight);
    int x = m_x;
    int y = m_y;
    switch (placement) {
    case 1: // above the point, centred
        // With a fitted size of 190 by 100 and the point at 400, 300, this gives y 300 - 100 - 20
        // = 180 and x 400 - 95 = 305.
        y = TruncateToInt(pointY - fittedHeight) - 20;
        x = TruncateToInt(pointX - fittedWidth / 2);
        break;
    case 2: // below the point, centred
        y = TruncateToInt(pointY) + 20;
        x = TruncateToInt(pointX - fittedWidth / 2);
        break;
    case 3: // below the point, ending 20 pixels right of it
        y = TruncateToInt(pointY) + 10;
        x = TruncateToInt(pointX - fittedWidth + 20);
        break;
    case 4: // left of the point, centred vertically
        y = TruncateToInt(pointY - fittedHeight / 2);
        // The width already holds one margin, so taking off three leaves two between window and
        // point. With right 180, margin 10 and the point at 400, x is 190 and the window ends at
        // 380.
        x = TruncateToInt(pointX - right - 3 * marginX);
        break;
    default:
        break;
    }
    // Limits just the left and top, after the placement, so near those edges the window no longer
    // keeps its distance from the point.
    setPosition(std::max(x, kFitMinimumX), std::max(y, TruncateToInt(marginY)));
}

int ZendalLayoutWindow::absoluteX() const {
    // The value from the last paint; after a move it stays old until the window is painted again.
    return m_deviceX;
}

int ZendalLayoutWindow::absoluteY() const {
    return m_deviceY;
}

// ---- tree: rebuilding

void ZendalLayoutWindow::rebuild() {}

void ZendalLayoutWindow::reservedHookB() {}

void ZendalLayoutWindow::rebuildAfterResize() {
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Window child = m_children[index];
        child->rebuildAfterResize();
    }
}

// ---- painting: scrolling content

bool ZendalLayoutWindow::scrollsContent() const {
    return false;
}

// The content can be pulled left or up by as much as a child sticks out on the right or below, plus
// the margin, and right by as much as a child sticks out on the right; never down past its top.
int ZendalLayoutWindow::scrollMinX() const {
    int limit = 0;
    for (const Window& child : m_children) {
        const int room = width() - child->width() - child->x();
        // Room is negative when the child sticks out. A child at 150 with width 100 in a window of
        // 200 gives -50 and a limit of -59. An overhang of one pixel does not count, since -1 + 1
        // is not below 0.
        if (room + 1 < limit)
            limit = room - kScrollMargin;
    }
    return limit;
}

int ZendalLayoutWindow::scrollMinY() const {
    int limit = 0;
    for (const Window& child : m_children) {
        const int room = height() - child->height() - child->y();
        if (room + 1 < limit)
            limit = room - kScrollMargin;
    }
    return limit;
}

int ZendalLayoutWindow::scrollMaxX() const {
    int limit = 0;
    for (const Window& child : m_children) {
        const int overhang = child->x() + child->width() - width();
        // The counterpart of scrollMinX(): the same child has an overhang of 50 and gives 59, so
        // the content can move between -59 and 59.
        if (overhang - 1 > limit)
            limit = overhang + kScrollMargin;
    }
    return limit;
}

int ZendalLayoutWindow::scrollMaxY() const {
    return 0;
}

// ---- desktop states

void ZendalLayoutWindow::onClose() {}

void ZendalLayoutWindow::reactivate() {}

void ZendalLayoutWindow::deactivate() {}

void ZendalLayoutWindow::relayout() {
    // A copy: a child that re-creates itself may change the list.
    const std::vector<Window> children = m_children;
    // Children added to the list during this loop are not visited, and those taken out of it are
    // still alive and get their call.
    for (const Window& child : children)
        child->relayout();
}

// ---- mouse capture

void ZendalLayoutWindow::captureMouse() {
    // Both flags are set before the OS call, so if that call leads back into event routing, this
    // window already counts as the holder.
    m_hasMouseCapture = true;
    gMouseCaptured = true;
    OSMainAccess::current()->captureMouse();
}

void ZendalLayoutWindow::releaseMouse() {
    m_hasMouseCapture = false;
    gMouseCaptured = false;
    OSMainAccess::current()->releaseMouse();
}

bool ZendalLayoutWindow::isMouseCaptured() {
    return gMouseCaptured;
}

int EditBoxWidthForChars(int characters, int fontHeight) {
    // Ten characters at a font height of 20 give 120 - 8 = 112. Very small inputs go below zero:
    // one character at height 10 gives -2.
    return TruncateToInt(0.6 * characters * fontHeight) - 8;
}
