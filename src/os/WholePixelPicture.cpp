/*
 * Decides whether drawing through a cairo context can be replaced by writing pixels directly, and
 * captures the image's memory, size, shift and clip if so. Of and WithClip both run the checks in
 * Unclipped and differ in the clip they add: a rectangle list from cairo, or one known box.
 * forEachPart then has clipped turn the caller's box into device pixels for each clip rectangle,
 * and markDirty report what was written. The surface is held without a reference of its own, so it
 * must outlive this object.
 */
#include "WholePixelPicture.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this shift the transform is not taken for a whole-pixel one.
constexpr double kFarAway = 1 << 24;

} // namespace

std::optional<WholePixelPicture> WholePixelPicture::Of(cairo_t* cairo) {
    std::optional<WholePixelPicture> picture = Unclipped(cairo);
    if (!picture)
        return std::nullopt;
    cairo_rectangle_list_t* const clip = cairo_copy_clip_rectangle_list(cairo);
    // A clip that cannot be expressed as rectangles is reported through the list's status. The
    // list has to be destroyed in that case too.
    if (clip->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(clip);
        return std::nullopt;
    }
    // The picture owns the list from here on and its destructor frees it.
    picture->m_clip = clip;
    return picture;
}

std::optional<WholePixelPicture> WholePixelPicture::WithClip(cairo_t* cairo, const std::optional<Box>& clip) {
    std::optional<WholePixelPicture> picture = Unclipped(cairo);
    if (!picture)
        return std::nullopt;
    // The box in user space, as Cairo lists its clip; the whole picture without one.
    const Box box = clip.value_or(Box{0, 0, picture->m_width, picture->m_height});
    // The shift is taken off because clipped adds it again: with a shift of 10, a device left of
    // 30 is stored as 20. An inverted box gets size 0, so forEachPart skips it.
    picture->m_knownClip = {static_cast<double>(box.left - picture->m_shiftX),
                            static_cast<double>(box.top - picture->m_shiftY),
                            static_cast<double>(std::max(box.right - box.left, 0)),
                            static_cast<double>(std::max(box.bottom - box.top, 0))};
    return picture;
}

std::optional<WholePixelPicture> WholePixelPicture::Unclipped(cairo_t* cairo) {
    if (!cairo || cairo_status(cairo) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    cairo_surface_t* const target = cairo_get_target(cairo);
    // While a group is pushed, drawing lands in the group's surface and not in the target, so the
    // two must be the same.
    if (cairo_get_group_target(cairo) != target ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_get_operator(cairo) != CAIRO_OPERATOR_OVER)
        return std::nullopt;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return std::nullopt;
    double offsetX = 0.0;
    double offsetY = 0.0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    double scaleX = 1.0;
    double scaleY = 1.0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo, &matrix);
    if (offsetX != 0.0 || offsetY != 0.0 || scaleX != 1.0 || scaleY != 1.0 || !IsWholePixelShift(matrix))
        return std::nullopt;
    WholePixelPicture picture;
    picture.m_target = target;
    picture.m_format = format;
    picture.m_shiftX = static_cast<int>(matrix.x0);
    picture.m_shiftY = static_cast<int>(matrix.y0);
    picture.m_width = cairo_image_surface_get_width(target);
    picture.m_height = cairo_image_surface_get_height(target);
    // Cairo must finish its pending drawing before the pixels are touched directly, so the flush
    // comes ahead of taking the data pointer.
    cairo_surface_flush(target);
    picture.m_data = cairo_image_surface_get_data(target);
    picture.m_stride = cairo_image_surface_get_stride(target);
    return picture;
}

bool WholePixelPicture::IsWholePixelShift(const cairo_matrix_t& matrix) {
    // The comparisons are exact on purpose: a shift of 2.5 would need blending. The distance limit
    // also keeps the casts of the shift to int in range, and a NaN shift fails the trunc test.
    return matrix.xx == 1.0 && matrix.yy == 1.0 && matrix.xy == 0.0 && matrix.yx == 0.0 &&
           matrix.x0 == std::trunc(matrix.x0) && matrix.y0 == std::trunc(matrix.y0) &&
           std::abs(matrix.x0) <= kFarAway && std::abs(matrix.y0) <= kFarAway;
}

WholePixelPicture::WholePixelPicture(WholePixelPicture&& other) noexcept
    : m_target(other.m_target), m_data(other.m_data), m_stride(other.m_stride), m_width(other.m_width),
      m_height(other.m_height), m_format(other.m_format), m_shiftX(other.m_shiftX), m_shiftY(other.m_shiftY),
      m_clip(other.m_clip), m_knownClip(other.m_knownClip) {
    // Without this both objects would destroy the same list.
    other.m_clip = nullptr;
}

WholePixelPicture::~WholePixelPicture() {
    if (m_clip)
        cairo_rectangle_list_destroy(m_clip);
}

// A clip that is a region lies on whole pixels.
WholePixelPicture::Box WholePixelPicture::clipped(int left, int top, long long width, long long height,
                                                  const cairo_rectangle_t& area) const {
    const int shiftX = m_shiftX;
    const int shiftY = m_shiftY;
    // Edges are compared in user space, then shifted. With a shift of 10, a picture 100 wide and a
    // clip from 0 to 90, a box at -20 of width 50 runs from max(-20, 0, -10) + 10 = 10 to min(30,
    // 90, 90) + 10 = 40. A box outside the clip ends with right at or before left.
    const int partLeft = std::max({left, static_cast<int>(area.x), -shiftX}) + shiftX;
    const int partTop = std::max({top, static_cast<int>(area.y), -shiftY}) + shiftY;
    // The sum is made in long long, since left + width may exceed an int; it is narrowed only once
    // the picture's edge has bounded it from above.
    const int partRight = static_cast<int>(
        std::min({static_cast<long long>(left) + width, static_cast<long long>(area.x + area.width),
                  static_cast<long long>(m_width) - shiftX}) +
        shiftX);
    const int partBottom = static_cast<int>(
        std::min({static_cast<long long>(top) + height, static_cast<long long>(area.y + area.height),
                  static_cast<long long>(m_height) - shiftY}) +
        shiftY);
    return {partLeft, partTop, partRight, partBottom};
}

void WholePixelPicture::markDirty(const Box& part) const {
    cairo_surface_mark_dirty_rectangle(m_target, part.left, part.top, part.right - part.left,
                                       part.bottom - part.top);
}
