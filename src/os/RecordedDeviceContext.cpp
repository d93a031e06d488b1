/*
 * Holds back the drawing calls of one frame and, when the frame is finished, draws only where it
 * differs from the frame before. A drawing call without a result is written down as bytes,
 * together with the box it can reach and a closure that draws it later. finish compares the bytes
 * with those in Memory and draws nothing, the operations touching the changed box, or the whole
 * list. A call that needs an answer or a handle from the target ends the recording: straight draws
 * what is held, and the rest of the frame goes directly to the target.
 */
#include "RecordedDeviceContext.h"

#include "NimbralOSIcon.h"
#include "NimbralOSImage.h"
#include "NimbralOSTextStyle.h"
#include "NimbralOSXPDeviceContext.h"
#include "ZendalDataGuid.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Each operation's own number in the list, so two operations with the same arguments differ.
enum Operation : int {
    // The numbers are compared only between frames of the same process, so the order of this list
    // may change. A new operation also needs a case in ReachingOf if its changes are to be drawn
    // in part; without one it counts as reaching anywhere.
    kSetPixel = 1,
    kDrawLine,
    kDrawDashedLineSmooth,
    kDrawFrame,
    kDrawSunkenFrame,
    kDrawRoundRectSmooth,
    kDrawCircleSmooth,
    kDrawArc,
    kDrawRectangle,
    kDrawCapsuleSmooth,
    kDrawEllipse,
    kFillEllipse,
    kDrawImage,
    kDrawIcon,
    kDrawSignedText,
    kDrawSignedTextCentred,
    kDrawSignedTextImage,
    kDrawSignedTextCentredAlt,
    kDrawText,
    kDrawTextPlain,
    kDrawTextLeft,
    kDrawTextFitted,
    kDrawTextFittedCentred,
    kDrawFractionFittedCentred,
    kDrawTextCentred,
    kDrawTextShrunk,
    kDrawTextWrapped,
    kDrawEditText,
    kDrawTextRight,
    kDrawNumberText,
    kDrawTextShrunkRight,
    kFillRect,
    kFillRoundRectSmooth,
    kFillRoundRectGradient,
    kFillGlossBar,
    kFillCircleSmooth,
    kFillTriangle,
    kDrawCross,
    // Clips and transforms are operations like the shapes, because a replay has to set them up
    // again, in their place in the list, for the drawings that follow them.
    kClipToRect,
    kClipToEllipse,
    kClipToRoundRect,
    kClearClip,
    kSaveClip,
    kRestoreClip,
    kFillShadedBand,
    kFillToolbarBand,
    kSaveTransform,
    kSetTransform,
    kRestoreTransform,
};

// What an operation's arguments say of where it draws.
enum class Reaching {
    kBox,       // the first four numbers are two corners
    kPoint,     // the first two numbers are the point
    kCircle,    // centre and radius
    kTriangle,  // three corners
    kLine,      // one line of text in the box: it may run past the box sideways
    kBoxedLine, // one line of text clipped to its box, placed in it by its alignment
    kAnywhere,  // pictures (drawn at their own size), wrapped text, clips and transforms
};

// Tells reachOf how to read an operation's numbers. A class that is too narrow leaves stale pixels
// outside the redrawn box, while one that is too wide only costs time, so a doubtful operation
// belongs in kAnywhere.
Reaching ReachingOf(int operation) {
    switch (operation) {
    case kSetPixel:
        return Reaching::kPoint;
    case kDrawCircleSmooth:
    case kFillCircleSmooth:
        return Reaching::kCircle;
    case kFillTriangle:
        return Reaching::kTriangle;
    case kDrawLine:
    case kDrawDashedLineSmooth:
    case kDrawFrame:
    case kDrawSunkenFrame:
    case kDrawRoundRectSmooth:
    case kDrawArc:
    case kDrawRectangle:
    case kDrawCapsuleSmooth:
    case kDrawEllipse:
    case kFillEllipse:
    case kFillRect:
    case kFillRoundRectSmooth:
    case kFillRoundRectGradient:
    case kFillGlossBar:
    case kDrawCross:
    case kFillShadedBand:
    case kFillToolbarBand:
        return Reaching::kBox;
    case kDrawSignedText:
    case kDrawSignedTextCentred:
    case kDrawSignedTextCentredAlt:
    case kDrawTextFitted:
    case kDrawTextFittedCentred:
    case kDrawFractionFittedCentred:
    case kDrawTextShrunk:
    case kDrawTextShrunkRight:
        return Reaching::kLine;
    case kDrawText:
    case kDrawTextPlain:
    case kDrawTextLeft:
    case kDrawTextCentred:
    case kDrawTextRight:
    case kDrawNumberText:
        return Reaching::kBoxedLine;
    // Reached by pictures, icons, wrapped and edited text, signed text with an image, clips and
    // transforms. A change in one of these makes finish play the whole list, and they are played
    // in each partial redraw as well.
    default:
        return Reaching::kAnywhere;
    }
}

// Room around a shape's box for its pen and anti-aliasing, and the height of the plain font's text.
constexpr int kShapeRoom = 4;
constexpr int kPlainTextRoom = 64;

} // namespace

// The memory carries the last frame from one context to the next. It must belong to the same
// picture as the target: with another picture's memory an equal frame would be taken for one
// already drawn.
RecordedDeviceContext::RecordedDeviceContext(NimbralOSXPDeviceContext& target, Memory& memory)
    : m_target(target), m_memory(memory) {}

// A context that goes away without finish, for instance when an exception passes through the
// painting code, draws nothing more and makes the next frame start from scratch.
RecordedDeviceContext::~RecordedDeviceContext() {
    if (!m_finished)
        abandon();
}

// The flag is what forces the next frame to be drawn whole; the emptied lists alone would not,
// since a frame without operations would compare equal to them.
void RecordedDeviceContext::Memory::forget() {
    lastFrame.clear();
    lastEnds.clear();
    lastReaches.clear();
    lastFrameWhole = false;
}

bool RecordedDeviceContext::finish(Reach* drawn) {
    // A second finish, or one after abandon, draws nothing and leaves drawn as the caller passed
    // it.
    if (m_finished)
        return false;
    m_finished = true;
    // A fresh Reach means anywhere, so the caller is told the whole picture unless a smaller box
    // is found below. It also stays that way when nothing was drawn; the answer false tells the
    // two apart.
    if (drawn)
        *drawn = Reach{};
    // The target already has this frame, but the operations after the switch were not written
    // down. The bytes are therefore no full account of the picture, and the next frame may not be
    // compared with them.
    if (m_straight) {
        m_memory.forget();
        return true;
    }
    // The flag is tested first because the stored bytes mean something only after a frame that was
    // recorded to its end.
    const bool same = m_memory.lastFrameWhole && m_frame == m_memory.lastFrame;
    if (!same) {
        // changedReach may look into the memory only when it holds a whole frame. Otherwise the
        // default Reach stands in, which leads to a full replay.
        const Reach changed = m_memory.lastFrameWhole ? changedReach() : Reach{};
        if (changed.anywhere)
            replay(m_target);
        else
            replayInside(changed);
        if (drawn)
            *drawn = changed;
    }
    // When the frame is the same as the last, this drops the drawings without running them. It
    // also lets go of the texts, styles and pictures the closures hold copies of.
    m_held.clear();
    // The three lists describe the same operations by the same index, so they must change hands
    // together. Swapping only one would make the next changedReach cut the bytes at the wrong
    // places.
    m_memory.lastFrame.swap(m_frame);
    m_memory.lastEnds.swap(m_ends);
    m_memory.lastReaches.swap(m_reaches);
    m_memory.lastFrameWhole = true;
    return !same;
}

// m_finished is set as well, so neither a later finish nor the destructor touches the memory
// again; by then it may already serve another frame.
void RecordedDeviceContext::abandon() {
    m_finished = true;
    m_held.clear();
    m_memory.forget();
}

// Walks both frames operation by operation and joins the boxes of those that differ. finish calls
// it only when the bytes are not equal, so at least one operation differs and the result is a real
// box or anywhere.
RecordedDeviceContext::Reach RecordedDeviceContext::changedReach() const {
    const Reach anywhere;
    // With an operation added or removed, the same index no longer stands for the same drawing, so
    // the frames cannot be matched in pairs and the whole picture is drawn.
    if (m_ends.size() != m_memory.lastEnds.size())
        return anywhere;
    Reach changed;
    // Each entry of the ends is where an operation's bytes stop, and the next one's start there.
    // With ends of 20 and 52, operation 0 is bytes 0 to 19 and operation 1 is bytes 20 to 51. The
    // two frames need their own offsets, because a longer text moves all that follows it.
    std::size_t begin = 0;
    std::size_t lastBegin = 0;
    for (std::size_t index = 0; index < m_ends.size(); ++index) {
        const std::size_t end = m_ends[index];
        const std::size_t lastEnd = m_memory.lastEnds[index];
        // The lengths are compared first: std::equal gets no end for the last frame's bytes and
        // would otherwise compare, or read, past the operation.
        const bool same = end - begin == lastEnd - lastBegin &&
                          std::equal(m_frame.begin() + static_cast<std::ptrdiff_t>(begin),
                                     m_frame.begin() + static_cast<std::ptrdiff_t>(end),
                                     m_memory.lastFrame.begin() + static_cast<std::ptrdiff_t>(lastBegin));
        if (!same) {
            // Both the new and the old box count. If a shape moves from x 10 to x 50, the place at
            // 10 has to be painted over just as the one at 50 has to be painted.
            for (const Reach& reach : {m_reaches[index], m_memory.lastReaches[index]}) {
                if (reach.anywhere)
                    return anywhere;
                // anywhere doubles here as "no box yet": the first box replaces it, and later ones
                // only widen it. Taking the minimum with the default corners instead could stretch
                // the box to a place nothing changed.
                if (changed.anywhere) {
                    changed = reach;
                    continue;
                }
                changed.left = std::min(changed.left, reach.left);
                changed.top = std::min(changed.top, reach.top);
                changed.right = std::max(changed.right, reach.right);
                changed.bottom = std::max(changed.bottom, reach.bottom);
            }
        }
        begin = end;
        lastBegin = lastEnd;
    }
    return changed;
}

// The box's part of the picture as a picture of its own over the same pixels, shifted so the list's
// coordinates still hold: what the list draws outside the box falls off its edges.
void RecordedDeviceContext::replayInside(const Reach& box) {
    // Drawing in part needs direct access to the pixels, which only an image surface gives. A
    // target without a drawing context, or with another kind of surface, gets the full list
    // instead.
    cairo_surface_t* const picture =
        m_target.pathContext() ? cairo_get_target(m_target.pathContext()) : nullptr;
    if (!picture || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE) {
        replay(m_target);
        return;
    }
    const cairo_format_t format = cairo_image_surface_get_format(picture);
    // The box may lie partly off the picture, since shapes can and the room around them is added
    // without a limit. The address worked out below is valid only for corners inside the picture.
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.right, cairo_image_surface_get_width(picture));
    const int bottom = std::min(box.bottom, cairo_image_surface_get_height(picture));
    // The address below counts four bytes to a pixel, which holds for these two formats.
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) {
        replay(m_target);
        return;
    }
    // The change lies wholly outside the picture, so there is nothing to draw, and a surface of
    // zero or negative size must not be made.
    if (right <= left || bottom <= top) {
        m_held.clear();
        return;
    }
    // Cairo wants pending drawing flushed before the pixels are touched by other means, and the
    // part below is a second surface over the same memory.
    cairo_surface_flush(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // The part owns no pixels: it starts at the box's first pixel and keeps the full picture's
    // stride to step from row to row. With left 10, top 2 and a stride of 400 it starts 2 * 400 +
    // 10 * 4 = 840 bytes in. The picture must therefore outlive it.
    cairo_surface_t* const part = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(picture) + static_cast<std::ptrdiff_t>(top) * stride + left * 4, format,
        right - left, bottom - top, stride);
    cairo_t* const drawing = cairo_create(part);
    // A list coordinate equal to left now lands in column 0 of the part, so the recorded numbers
    // and origins can be used unchanged.
    cairo_translate(drawing, -left, -top);
    {
        NimbralOSXPDeviceContext inside(nullptr, drawing);
        // Gives up only the reference made here. The drawing goes on through inside, and the block
        // ends that object's life before the part is flushed and destroyed.
        cairo_destroy(drawing);
        // What cannot reach into the box is left out; clips and the like reach anywhere and stay.
        for (std::size_t index = 0; index < m_held.size(); ++index) {
            // The reaches and the held drawings share an index, as call adds one of each per
            // operation. The order of the list is kept, so overlapping shapes still cover each
            // other as in a full replay. Nothing clears the box beforehand: the frame has to paint
            // its own ground, or the old pixels stay visible.
            const Reach& reach = m_reaches[index];
            // Right and bottom are exclusive, so boxes that only touch do not overlap: a reach
            // ending at 55 is left out of a part that starts at 55.
            if (reach.anywhere ||
                (reach.left < right && left < reach.right && reach.top < bottom && top < reach.bottom))
                m_held[index](inside);
        }
        m_held.clear();
    }
    cairo_surface_flush(part);
    cairo_surface_destroy(part);
    // The picture's own surface did not see these pixels change, so cairo has to be told, or it
    // may go on using what it had cached of them.
    cairo_surface_mark_dirty_rectangle(picture, left, top, right - left, bottom - top);
}

// ---- writing down

template <class... Parameters, class... Values>
void RecordedDeviceContext::call(int operation, void (NimbralOSXPDeviceContext::*draw)(Parameters...),
                                 const Values&... values) {
    // Local copies, so that the closure below keeps the origin of this moment. Naming the members
    // inside it would capture this and read whatever origin holds at replay time.
    const int originX = m_originX;
    const int originY = m_originY;
    // Once recording has ended, the frame's operations go out at once. Nothing is written down,
    // since finish will forget the frame anyway.
    if (m_straight) {
        m_target.setOrigin(originX, originY);
        (m_target.*draw)(values...);
        return;
    }
    // The origin belongs to the bytes: the same rectangle drawn from another origin lands
    // elsewhere and has to count as a change.
    write(operation);
    write(originX);
    write(originY);
    (write(values), ...);
    // One entry goes to each of the three lists per operation, and the end is taken after the last
    // argument is written. changedReach and replayInside rely on the lists staying in step.
    m_ends.push_back(m_frame.size());
    m_reaches.push_back(reachOf(operation, values...));
    // The closure copies the arguments, so texts and counted pointers stay alive until the replay
    // even if the caller's own are gone. It takes the target as a parameter because replayInside
    // plays it on a context of its own.
    m_held.push_back([=](NimbralOSXPDeviceContext& target) {
        target.setOrigin(originX, originY);
        (target.*draw)(values...);
    });
}

template <class... Values>
RecordedDeviceContext::Reach RecordedDeviceContext::reachOf(int operation, const Values&... values) const {
    const Reach anywhere;
    // Under a transform the numbers are not pixels of the target.
    if (m_transformed)
        return anywhere;
    // Sorts the arguments by type: the int values in their order, then the first style that is not
    // null and the first text. Colours, bool and double values are passed over, which is why a
    // colour between two numbers does not shift their places.
    int numbers[8] = {};
    std::size_t count = 0;
    const Style* style = nullptr;
    const std::wstring* text = nullptr;
    [[maybe_unused]] const auto take = [&](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, int>) {
            // Numbers beyond the eighth are dropped rather than written past the array; the shapes
            // below use six at most.
            if (count < std::size(numbers))
                numbers[count++] = value;
        } else if constexpr (std::is_same_v<Value, Style>) {
            if (!style && value)
                style = &value;
        } else if constexpr (std::is_same_v<Value, std::wstring>) {
            if (!text)
                text = &value;
        }
    };
    (take(values), ...);
    // Gives a box in target pixels with exclusive right and bottom edges, whichever way round the
    // corners come. A line from (10, 20) to (50, 20) at origin 0 with 4 pixels of room reaches
    // from 6 to 55 across and from 16 to 25 down.
    const auto box = [this](int x1, int y1, int x2, int y2, int roomX, int roomY) {
        Reach reach;
        reach.anywhere = false;
        reach.left = std::min(x1, x2) + m_originX - roomX;
        reach.top = std::min(y1, y2) + m_originY - roomY;
        reach.right = std::max(x1, x2) + m_originX + roomX + 1;
        reach.bottom = std::max(y1, y2) + m_originY + roomY + 1;
        return reach;
    };
    switch (ReachingOf(operation)) {
    case Reaching::kBox: {
        // For the round rectangle the numbers are the four corners, the diameter and then the pen
        // width, as the colour between them is not counted. A pen of 6 gives 10 pixels of room in
        // place of 4.
        const int room = kShapeRoom + (operation == kDrawRoundRectSmooth ? std::abs(numbers[5]) : 0);
        return box(numbers[0], numbers[1], numbers[2], numbers[3], room, room);
    }
    case Reaching::kPoint:
        return box(numbers[0], numbers[1], numbers[0], numbers[1], kShapeRoom, kShapeRoom);
    case Reaching::kCircle: {
        // A negative radius would turn the corners round, and the room would still be added on the
        // outside, but the absolute value keeps the box plain to read as centre plus and minus
        // radius.
        const int radius = std::abs(numbers[2]);
        return box(numbers[0] - radius, numbers[1] - radius, numbers[0] + radius, numbers[1] + radius,
                   kShapeRoom, kShapeRoom);
    }
    case Reaching::kTriangle:
        return box(std::min({numbers[0], numbers[2], numbers[4]}),
                   std::min({numbers[1], numbers[3], numbers[5]}),
                   std::max({numbers[0], numbers[2], numbers[4]}),
                   std::max({numbers[1], numbers[3], numbers[5]}), kShapeRoom, kShapeRoom);
    case Reaching::kLine: {
        // Without a text there is nothing to measure, and a turned line runs along the other axis,
        // where its width would be added to the wrong sides.
        if (!text || (style && ((*style)->styleFlags() & NimbralOSTextStyle::kTurned) != 0))
            return anywhere;
        // However it is placed in its box, a line (with a sign beside it) stays within its own width
        // and a few font heights of the box.
        const int length = static_cast<int>(text->size());
        const int width =
            style ? m_target.textWidth(*style, *text, length) : m_target.textWidthPlain(*text, length);
        // The size may be negative, hence the absolute value. At size 16 the room is 2 * 16 + 4 =
        // 36, so a text 50 wide in a box from 100 to 200 reaches from 100 - 86 = 14 to 200 + 86 +
        // 1 = 287, while up and down only the 36 are added.
        const int room = style ? 2 * std::abs((*style)->fontSize()) + kShapeRoom : kPlainTextRoom;
        return box(numbers[0], numbers[1], numbers[2], numbers[3], width + room, room);
    }
    case Reaching::kBoxedLine:
        return boxedLineReach(operation, numbers[0], numbers[1], numbers[2], numbers[3], style, text);
    case Reaching::kAnywhere:
        break;
    }
    return anywhere;
}

// These texts are clipped to their box, so only the stretch of it their width can cover is reached: a
// changing readout at one end of a wide box does not draw again what lies at the other.
RecordedDeviceContext::Reach RecordedDeviceContext::boxedLineReach(int operation, int left, int top,
                                                                   int right, int bottom, const Style* style,
                                                                   const std::wstring* text) const {
    Reach reach;
    if (!text || (style && ((*style)->styleFlags() & NimbralOSTextStyle::kTurned) != 0))
        return reach;
    reach.anywhere = false;
    // No room is added to the box itself, because the clip keeps the ink inside it; the steps
    // below can only make it narrower.
    reach.left = left + m_originX;
    reach.top = top + m_originY;
    reach.right = std::max(left, right) + m_originX;
    reach.bottom = std::max(top, bottom) + m_originY;
    // The number's coloured part is measured on another text; its box is the whole line's.
    if (operation == kDrawNumberText || right <= left)
        return reach;
    const int length = static_cast<int>(text->size());
    const int width =
        style ? m_target.textWidth(*style, *text, length) : m_target.textWidthPlain(*text, length);
    // Room for ink beyond the measured width (overhanging glyphs).
    const int room = (style ? std::abs((*style)->fontSize()) : kPlainTextRoom) + kShapeRoom;
    // Starts from the left edge, which is right for the operations drawn from the left, and is
    // moved only for centred and right-aligned text. It goes below the box's left edge when the
    // text is wider than the box.
    int textLeft = reach.left;
    if (operation == kDrawTextCentred)
        textLeft += (right - left - width) / 2;
    else if (operation == kDrawTextRight)
        textLeft = reach.right - width;
    // With a box from 0 to 400, a text 100 wide and font size 16, the room is 20: left-aligned
    // text reaches 0 to 120, centred 130 to 270 and right-aligned 280 to 400. The limits to the
    // box matter at its ends, where the room would go past the clip.
    reach.left = std::max(reach.left, textLeft - room);
    reach.right = std::min(reach.right, textLeft + width + room);
    // Keeps the box from turning inside out, which would upset the joining of boxes in
    // changedReach; an empty box overlaps nothing.
    if (reach.right <= reach.left)
        reach.right = reach.left;
    return reach;
}

// Ends the recording for this frame. The held drawings must reach the target first, so that what
// the caller reads or draws next finds them underneath. Later calls skip the replay but still set
// the origin, which the replayed drawings or an earlier call may have left at another value.
NimbralOSXPDeviceContext& RecordedDeviceContext::straight() {
    if (!m_straight) {
        replay(m_target);
        m_straight = true;
    }
    m_target.setOrigin(m_originX, m_originY);
    return m_target;
}

// Plays the list in the order it was made, then empties it so no drawing can run twice. The bytes
// and reaches stay, because finish still hands them to the memory.
void RecordedDeviceContext::replay(NimbralOSXPDeviceContext& target) {
    for (const Drawing& drawing : m_held)
        drawing(target);
    m_held.clear();
}

// Appends the raw memory of a value. That is enough for an equality test within one process, where
// addresses and byte order mean the same in both frames.
void RecordedDeviceContext::writeBytes(const void* bytes, std::size_t size) {
    const auto* const first = static_cast<const unsigned char*>(bytes);
    m_frame.insert(m_frame.end(), first, first + size);
}

void RecordedDeviceContext::write(int value) {
    writeBytes(&value, sizeof value);
}

void RecordedDeviceContext::write(bool value) {
    m_frame.push_back(value ? 1 : 0);
}

// Compared bit by bit, not as a number: 0.0 and -0.0 count as a change, which costs a redraw but
// cannot hide one.
void RecordedDeviceContext::write(double value) {
    writeBytes(&value, sizeof value);
}

void RecordedDeviceContext::write(NimbralOSColor colour) {
    // The channels are copied into an array of equal integers instead of writing the object's own
    // memory, where padding bytes could differ between equal colours. m_none has its own entry, so
    // a missing colour differs from a real one with the same channels.
    const std::int32_t channels[] = {colour.m_red, colour.m_green, colour.m_blue, colour.m_transparency,
                                     colour.m_none ? 1 : 0};
    writeBytes(channels, sizeof channels);
}

void RecordedDeviceContext::write(const std::wstring& text) {
    // The length goes first so that the end of the text is marked in the bytes and cannot be
    // confused with the argument after it. The text 12.5 writes the number 4 and then four
    // characters.
    write(static_cast<int>(text.size()));
    writeBytes(text.data(), text.size() * sizeof(wchar_t));
}

// A style by the font it draws with (fonts live for the process); windows make their styles anew as
// they draw.
void RecordedDeviceContext::write(const Style& style) {
    // A null style writes a zero handle and nothing more. Two style objects that share a font,
    // size and flags give the same bytes, so a style made anew for each painting does not count as
    // a change.
    const std::uintptr_t font = style ? style->fontHandle() : 0;
    writeBytes(&font, sizeof font);
    if (!style)
        return;
    write(style->fontSize());
    write(style->styleFlags());
}

// A picture by its object and bitmap, and by the count of pictures loaded so far: a bitmap loaded in the
// place of a freed one may have its address.
void RecordedDeviceContext::write(const SmartCountedPtr<NimbralOSImage>& image) {
    const NimbralOSImage* const shown = image.get();
    writeBytes(&shown, sizeof shown);
    if (!shown)
        return;
    const std::uintptr_t bitmap = shown->handle();
    // The count covers all pictures, so loading one anywhere changes the bytes of each picture
    // drawn in the next frame. As pictures reach anywhere, that frame is then played in full.
    const std::uint64_t loads = NimbralOSImage::loadCount();
    writeBytes(&bitmap, sizeof bitmap);
    writeBytes(&loads, sizeof loads);
    write(shown->width());
    write(shown->height());
}

// An icon by its bitmap alone: windows make a new icon object each time they draw one, and the bitmaps
// are kept for the life of the process.
void RecordedDeviceContext::write(const SmartCountedPtr<NimbralOSIcon>& icon) {
    // Leaving out the object's address is what makes two frames equal here; with it, each new icon
    // object would look like a change.
    const std::uintptr_t bitmap = icon ? icon->handle() : 0;
    writeBytes(&bitmap, sizeof bitmap);
    if (!icon)
        return;
    write(icon->width());
    write(icon->height());
}

// ---- pixels, lines and outlines

int RecordedDeviceContext::pixelBrightness(int x, int y) {
    // The answer depends on what has been drawn so far, so the held operations have to be in the
    // target's pixels before one is read. Calling this in a painting routine gives up the
    // comparison for this frame and the next.
    return straight().pixelBrightness(x, y);
}

void RecordedDeviceContext::setPixel(int x, int y, NimbralOSColor colour) {
    call(kSetPixel, &NimbralOSXPDeviceContext::setPixel, x, y, colour);
}

void RecordedDeviceContext::drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) {
    call(kDrawLine, &NimbralOSXPDeviceContext::drawLine, x1, y1, x2, y2, colour);
}

void RecordedDeviceContext::drawDashedLineSmooth(int x1, int y1, int x2, int y2, NimbralOSColor colour) {
    call(kDrawDashedLineSmooth, &NimbralOSXPDeviceContext::drawDashedLineSmooth, x1, y1, x2, y2, colour);
}

void RecordedDeviceContext::drawFrame(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kDrawFrame, &NimbralOSXPDeviceContext::drawFrame, left, top, right, bottom, colour);
}

void RecordedDeviceContext::drawSunkenFrame(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kDrawSunkenFrame, &NimbralOSXPDeviceContext::drawSunkenFrame, left, top, right, bottom, colour);
}

void RecordedDeviceContext::drawRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                                NimbralOSColor colour, int penWidth) {
    // reachOf finds the pen width by its place after the diameter, so a change in the order of
    // these arguments has to be made there too.
    call(kDrawRoundRectSmooth, &NimbralOSXPDeviceContext::drawRoundRectSmooth, left, top, right, bottom,
         diameter, colour, penWidth);
}

void RecordedDeviceContext::drawCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour) {
    // The centre and radius must stay the first three numbers, which reachOf turns into a square
    // around the circle.
    call(kDrawCircleSmooth, &NimbralOSXPDeviceContext::drawCircleSmooth, centreX, centreY, radius, colour);
}

void RecordedDeviceContext::drawArc(int left, int top, int right, int bottom, int startAngle, int endAngle,
                                    NimbralOSColor colour) {
    // The angles come after the four corners, so the reach is the whole box however short the arc
    // is.
    call(kDrawArc, &NimbralOSXPDeviceContext::drawArc, left, top, right, bottom, startAngle, endAngle,
         colour);
}

void RecordedDeviceContext::drawRectangle(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kDrawRectangle, &NimbralOSXPDeviceContext::drawRectangle, left, top, right, bottom, colour);
}

void RecordedDeviceContext::drawCapsuleSmooth(int left, int top, int right, int bottom,
                                              NimbralOSColor colour) {
    call(kDrawCapsuleSmooth, &NimbralOSXPDeviceContext::drawCapsuleSmooth, left, top, right, bottom, colour);
}

void RecordedDeviceContext::drawEllipse(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kDrawEllipse, &NimbralOSXPDeviceContext::drawEllipse, left, top, right, bottom, colour);
}

void RecordedDeviceContext::fillEllipse(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kFillEllipse, &NimbralOSXPDeviceContext::fillEllipse, left, top, right, bottom, colour);
}

// ---- pictures

void RecordedDeviceContext::drawImage(const SmartCountedPtr<NimbralOSImage>& image, int x, int y, int width,
                                      int height, bool stretch) {
    // The counted pointer is copied into the held drawing, so the image object outlives a caller
    // that lets go of it before finish.
    call(kDrawImage, &NimbralOSXPDeviceContext::drawImage, image, x, y, width, height, stretch);
}

void RecordedDeviceContext::drawIcon(const SmartCountedPtr<NimbralOSIcon>& icon, int x, int y, int width,
                                     int bandHeight) {
    call(kDrawIcon, &NimbralOSXPDeviceContext::drawIcon, icon, x, y, width, bandHeight);
}

// ---- text

int RecordedDeviceContext::drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                                             const std::wstring& text, Style firstStyle, Style restStyle) {
    // The caller needs the returned number at once, and only the real drawing can give it, so this
    // cannot be held back.
    return straight().drawTextTwoStyles(left, top, right, bottom, colour, text, std::move(firstStyle),
                                        std::move(restStyle));
}

int RecordedDeviceContext::drawTextTwoStylesCentred(int left, int top, int right, int bottom,
                                                    NimbralOSColor colour, const std::wstring& text,
                                                    Style firstStyle, Style restStyle) {
    return straight().drawTextTwoStylesCentred(left, top, right, bottom, colour, text, std::move(firstStyle),
                                               std::move(restStyle));
}

void RecordedDeviceContext::drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           const std::wstring& text, Style style, int fieldKind,
                                           bool iconAtLeft) {
    // The sign's kind and side are written down with the text, so a change of either alone still
    // draws the line again.
    call(kDrawSignedText, &NimbralOSXPDeviceContext::drawSignedText, left, top, right, bottom, colour, text,
         style, fieldKind, iconAtLeft);
}

void RecordedDeviceContext::drawSignedTextCentred(int left, int top, int right, int bottom,
                                                  NimbralOSColor colour, const std::wstring& text,
                                                  Style style, int fieldKind) {
    call(kDrawSignedTextCentred, &NimbralOSXPDeviceContext::drawSignedTextCentred, left, top, right, bottom,
         colour, text, style, fieldKind);
}

void RecordedDeviceContext::drawSignedTextImage(int left, int top, int right, int bottom,
                                                NimbralOSColor colour, const std::wstring& text, Style style,
                                                int fieldKind, bool iconAtLeft) {
    // Has no box of its own in ReachingOf, unlike the other signed texts, so a change in it draws
    // the whole picture.
    call(kDrawSignedTextImage, &NimbralOSXPDeviceContext::drawSignedTextImage, left, top, right, bottom,
         colour, text, style, fieldKind, iconAtLeft);
}

void RecordedDeviceContext::drawSignedTextCentredAlt(int left, int top, int right, int bottom,
                                                     NimbralOSColor colour, const std::wstring& text,
                                                     Style style, int fieldKind) {
    call(kDrawSignedTextCentredAlt, &NimbralOSXPDeviceContext::drawSignedTextCentredAlt, left, top, right,
         bottom, colour, text, style, fieldKind);
}

void RecordedDeviceContext::drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const ZendalDataGuid& phraseKey, Style style) {
    // The phrase is looked up now and recorded as text. The comparison thus sees the words shown,
    // not the key: if the same key gives another text in the next frame, that counts as a change.
    drawText(left, top, right, bottom, colour, PhraseTextOf(phraseKey), std::move(style));
}

void RecordedDeviceContext::drawText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                     const std::wstring& text, Style style) {
    call(kDrawText, &NimbralOSXPDeviceContext::drawText, left, top, right, bottom, colour, text, style);
}

void RecordedDeviceContext::drawTextPlain(int left, int top, int right, int bottom, NimbralOSColor colour,
                                          const std::wstring& text) {
    call(kDrawTextPlain, &NimbralOSXPDeviceContext::drawTextPlain, left, top, right, bottom, colour, text);
}

void RecordedDeviceContext::drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                                         const std::wstring& text, Style style) {
    call(kDrawTextLeft, &NimbralOSXPDeviceContext::drawTextLeft, left, top, right, bottom, colour, text,
         style);
}

void RecordedDeviceContext::drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           const std::wstring& text, Style style) {
    call(kDrawTextFitted, &NimbralOSXPDeviceContext::drawTextFitted, left, top, right, bottom, colour, text,
         style);
}

void RecordedDeviceContext::drawTextFittedCentred(int left, int top, int right, int bottom,
                                                  NimbralOSColor colour, const std::wstring& text,
                                                  Style style) {
    call(kDrawTextFittedCentred, &NimbralOSXPDeviceContext::drawTextFittedCentred, left, top, right, bottom,
         colour, text, style);
}

void RecordedDeviceContext::drawFractionFittedCentred(int left, int top, int right, int bottom,
                                                      NimbralOSColor colour, const std::wstring& text,
                                                      Style style) {
    call(kDrawFractionFittedCentred, &NimbralOSXPDeviceContext::drawFractionFittedCentred, left, top, right,
         bottom, colour, text, style);
}

void RecordedDeviceContext::drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const ZendalDataGuid& phraseKey, Style style) {
    drawTextCentred(left, top, right, bottom, colour, PhraseTextOf(phraseKey), std::move(style));
}

void RecordedDeviceContext::drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                            const std::wstring& text, Style style) {
    call(kDrawTextCentred, &NimbralOSXPDeviceContext::drawTextCentred, left, top, right, bottom, colour, text,
         style);
}

void RecordedDeviceContext::drawTextShrunk(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           const std::wstring& text, Style style) {
    call(kDrawTextShrunk, &NimbralOSXPDeviceContext::drawTextShrunk, left, top, right, bottom, colour, text,
         style);
}

void RecordedDeviceContext::drawTextWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                                            const std::wstring& text, Style style, bool leftAligned) {
    call(kDrawTextWrapped, &NimbralOSXPDeviceContext::drawTextWrapped, left, top, right, bottom, colour, text,
         style, leftAligned);
}

void RecordedDeviceContext::drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const ZendalDataGuid& phraseKey, Style style,
                                              bool leftAligned) {
    drawTextWrapped(left, top, right, bottom, colour, PhraseTextOf(phraseKey), std::move(style), leftAligned);
}

void RecordedDeviceContext::drawEditText(int left, int top, int right, int bottom, int caretIndex,
                                         NimbralOSColor colour, const std::wstring& text, Style style,
                                         bool showCaret) {
    // The caret's place and visibility are part of the bytes, so a caret that goes on or off makes
    // the frame differ. Edit text reaches anywhere, so the whole list is then played again.
    call(kDrawEditText, &NimbralOSXPDeviceContext::drawEditText, left, top, right, bottom, caretIndex, colour,
         text, style, showCaret);
}

void RecordedDeviceContext::drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                                          const std::wstring& text, Style style) {
    call(kDrawTextRight, &NimbralOSXPDeviceContext::drawTextRight, left, top, right, bottom, colour, text,
         style);
}

void RecordedDeviceContext::drawNumberText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           const std::wstring& text, Style style, int allowedDecimals,
                                           std::wstring measuringText) {
    // measuringText is written down as well, so a change in it alone draws the number again. The
    // reach is the full box, as boxedLineReach returns before it measures anything for this
    // operation.
    call(kDrawNumberText, &NimbralOSXPDeviceContext::drawNumberText, left, top, right, bottom, colour, text,
         style, allowedDecimals, measuringText);
}

void RecordedDeviceContext::drawTextShrunkRight(int left, int top, int right, int bottom,
                                                NimbralOSColor colour, const std::wstring& text,
                                                Style style) {
    call(kDrawTextShrunkRight, &NimbralOSXPDeviceContext::drawTextShrunkRight, left, top, right, bottom,
         colour, text, style);
}

int RecordedDeviceContext::drawTextBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                         const std::wstring& text, Style style) {
    return straight().drawTextBlock(left, top, right, bottom, colour, text, std::move(style));
}

int RecordedDeviceContext::drawPhraseBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           const ZendalDataGuid& phraseKey, Style style) {
    // Passes the key on instead of looking up the text here, since nothing is recorded; the
    // returned number comes from the target.
    return straight().drawPhraseBlock(left, top, right, bottom, colour, phraseKey, std::move(style));
}

// ---- fills

void RecordedDeviceContext::fillRect(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kFillRect, &NimbralOSXPDeviceContext::fillRect, left, top, right, bottom, colour);
}

void RecordedDeviceContext::fillRoundRectSmooth(int left, int top, int right, int bottom, int diameter,
                                                NimbralOSColor colour) {
    call(kFillRoundRectSmooth, &NimbralOSXPDeviceContext::fillRoundRectSmooth, left, top, right, bottom,
         diameter, colour);
}

void RecordedDeviceContext::fillRoundRectGradient(int left, int top, int right, int bottom, int diameter,
                                                  NimbralOSColor outerColour, NimbralOSColor centreColour,
                                                  double focusScale) {
    call(kFillRoundRectGradient, &NimbralOSXPDeviceContext::fillRoundRectGradient, left, top, right, bottom,
         diameter, outerColour, centreColour, focusScale);
}

void RecordedDeviceContext::fillGlossBar(int left, int top, int right, int bottom, int unused) {
    // The last argument is recorded with the corners, so two calls that differ only in it count as
    // different.
    call(kFillGlossBar, &NimbralOSXPDeviceContext::fillGlossBar, left, top, right, bottom, unused);
}

void RecordedDeviceContext::fillCircleSmooth(int centreX, int centreY, int radius, NimbralOSColor colour) {
    call(kFillCircleSmooth, &NimbralOSXPDeviceContext::fillCircleSmooth, centreX, centreY, radius, colour);
}

void RecordedDeviceContext::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3,
                                         NimbralOSColor colour) {
    // All six numbers are corners; reachOf takes the smallest and largest of each axis, so the
    // corners may come in any order.
    call(kFillTriangle, &NimbralOSXPDeviceContext::fillTriangle, x1, y1, x2, y2, x3, y3, colour);
}

void RecordedDeviceContext::drawCross(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kDrawCross, &NimbralOSXPDeviceContext::drawCross, left, top, right, bottom, colour);
}

// ---- clipping

void RecordedDeviceContext::clipToRect(int left, int top, int right, int bottom) {
    // A clip counts as reaching anywhere because it decides what the operations after it may show.
    // A changed clip draws everything again, and an unchanged one is still played in a partial
    // redraw, or shapes would spill past it.
    call(kClipToRect, &NimbralOSXPDeviceContext::clipToRect, left, top, right, bottom);
}

void RecordedDeviceContext::clipToEllipse(int left, int top, int right, int bottom) {
    call(kClipToEllipse, &NimbralOSXPDeviceContext::clipToEllipse, left, top, right, bottom);
}

void RecordedDeviceContext::clipToRoundRect(int left, int top, int right, int bottom, int diameter) {
    call(kClipToRoundRect, &NimbralOSXPDeviceContext::clipToRoundRect, left, top, right, bottom, diameter);
}

void RecordedDeviceContext::clearClip() {
    call(kClearClip, &NimbralOSXPDeviceContext::clearClip);
}

void RecordedDeviceContext::saveClip() {
    // Saving and restoring are both played in each replay, so the pairs stay balanced on the
    // partial context as they do on the target.
    call(kSaveClip, &NimbralOSXPDeviceContext::saveClip);
}

void RecordedDeviceContext::restoreClip() {
    call(kRestoreClip, &NimbralOSXPDeviceContext::restoreClip);
}

// ---- the target's own surface and handles

std::uintptr_t RecordedDeviceContext::acquireWindowDc() {
    // Whoever holds the handle can draw past this recorder, so the frame so far must be in the
    // target first, and the frame cannot be compared afterwards.
    return straight().acquireWindowDc();
}

void RecordedDeviceContext::releaseWindowDc() {
    straight().releaseWindowDc();
}

std::uintptr_t RecordedDeviceContext::nativeHandle(int which) {
    return straight().nativeHandle(which);
}

// ---- text widths

int RecordedDeviceContext::textWidthAt(Style style, int fontIndex, const std::wstring& text, int count) {
    // Measuring draws nothing and does not depend on earlier drawings, so this and the other
    // widths ask the target directly and the recording goes on.
    return m_target.textWidthAt(std::move(style), fontIndex, text, count);
}

int RecordedDeviceContext::textWidth(Style style, const std::wstring& text, int count) {
    return m_target.textWidth(std::move(style), text, count);
}

int RecordedDeviceContext::charsWidth(Style style, const wchar_t* characters, int count) {
    return m_target.charsWidth(std::move(style), characters, count);
}

int RecordedDeviceContext::textWidthPlain(const std::wstring& text, int count) {
    return m_target.textWidthPlain(text, count);
}

int RecordedDeviceContext::charsWidthPlain(const wchar_t* characters, int count) {
    return m_target.charsWidthPlain(characters, count);
}

int RecordedDeviceContext::signedTextWidth(Style style, const std::wstring& text, int count) {
    return m_target.signedTextWidth(std::move(style), text, count);
}

// ---- bands

void RecordedDeviceContext::fillShadedBand(int left, int top, int right, int bottom, NimbralOSColor colour,
                                           int shadeRed, int shadeBlue, int shadeGreen) {
    call(kFillShadedBand, &NimbralOSXPDeviceContext::fillShadedBand, left, top, right, bottom, colour,
         shadeRed, shadeBlue, shadeGreen);
}

void RecordedDeviceContext::fillToolbarBand(int left, int top, int right, int bottom, NimbralOSColor colour) {
    call(kFillToolbarBand, &NimbralOSXPDeviceContext::fillToolbarBand, left, top, right, bottom, colour);
}

// ---- world transform

void RecordedDeviceContext::saveTransform() {
    // Saving alone leaves the coordinates as they are, so the operations after it keep their boxes
    // until a transform is set.
    call(kSaveTransform, &NimbralOSXPDeviceContext::saveTransform);
}

void RecordedDeviceContext::setTransform(double xx, double yx, double xy, double yy, double x0, double y0) {
    // From here on the numbers are no longer target pixels, so reachOf answers anywhere for each
    // later operation. restoreTransform does not clear the flag, so this holds to the end of the
    // frame: a change after this point draws the whole list.
    m_transformed = true;
    call(kSetTransform, &NimbralOSXPDeviceContext::setTransform, xx, yx, xy, yy, x0, y0);
}

void RecordedDeviceContext::restoreTransform() {
    call(kRestoreTransform, &NimbralOSXPDeviceContext::restoreTransform);
}
