#pragma once

#include <cairo.h>

#include <optional>

// The pixels a cairo context draws into, where what it draws on whole pixels may be written straight into
// them with the same bytes: an image surface of 32-bit pixels, no group, no device offset or scale, a
// transform that only shifts by whole pixels, the over operator and a clip of whole-pixel rectangles.
// Taking one flushes the surface; each written box is marked dirty. GUI thread only.
class WholePixelPicture {
public:
    // A box in device pixels, right and bottom outside.
    struct Box {
        int left;
        int top;
        int right;
        int bottom;
    };

    // Empty where cairo would do more than write the pixels.
    static std::optional<WholePixelPicture> Of(cairo_t* cairo);
    // The same with the clip known without asking cairo: the box in device pixels that cairo's clip is
    // (it must be), none for no clip.
    static std::optional<WholePixelPicture> WithClip(cairo_t* cairo, const std::optional<Box>& clip);
    // The transform only shifts by whole pixels (and not far): device = user + shift.
    static bool IsWholePixelShift(const cairo_matrix_t& matrix);

    WholePixelPicture(WholePixelPicture&& other) noexcept;
    WholePixelPicture(const WholePixelPicture&) = delete;
    WholePixelPicture& operator=(const WholePixelPicture&) = delete;
    WholePixelPicture& operator=(WholePixelPicture&&) = delete;
    ~WholePixelPicture();

    // Calls `write` with each part of the box (user space: before the transform's shift) that the clip and
    // the picture leave, in device pixels, then marks it dirty.
    template <class Write>
    void forEachPart(int left, int top, long long width, long long height, Write write) {
        const cairo_rectangle_t* const areas = m_clip ? m_clip->rectangles : &m_knownClip;
        const int count = m_clip ? m_clip->num_rectangles : 1;
        for (int index = 0; index < count; ++index) {
            const Box part = clipped(left, top, width, height, areas[index]);
            if (part.right <= part.left || part.bottom <= part.top)
                continue;
            write(part);
            markDirty(part);
        }
    }

    cairo_surface_t* target() const { return m_target; }
    unsigned char* data() const { return m_data; }
    int stride() const { return m_stride; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_format_t format() const { return m_format; }
    // The transform's shift: device = user + shift.
    int shiftX() const { return m_shiftX; }
    int shiftY() const { return m_shiftY; }

private:
    WholePixelPicture() = default;
    // Without its clip.
    static std::optional<WholePixelPicture> Unclipped(cairo_t* cairo);
    Box clipped(int left, int top, long long width, long long height, const cairo_rectangle_t& area) const;
    void markDirty(const Box& part) const;

    cairo_surface_t* m_target = nullptr;
    unsigned char* m_data = nullptr;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    cairo_format_t m_format = CAIRO_FORMAT_ARGB32;
    int m_shiftX = 0;
    int m_shiftY = 0;
    // Cairo's clip as it lists it, else the one known box (user space).
    cairo_rectangle_list_t* m_clip = nullptr;
    cairo_rectangle_t m_knownClip{0.0, 0.0, 0.0, 0.0};
};
