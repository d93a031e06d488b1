/*
 * Paints the whole stage window from a picture, without keeping any state between calls. paint()
 * clears the background first and then draws lamp, arrows, stage and controls on top, so later
 * parts cover earlier ones. The helpers rely on the line width of 1 set there and on finding an
 * empty Cairo path, which each fill or stroke leaves behind.
 */
#include "DemoStagePainter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace {

struct Rgb {
    double m_red, m_green, m_blue;
};

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{128 / 255.0, 128 / 255.0, 128 / 255.0};
constexpr Rgb kYellow{1, 1, 0};
constexpr Rgb kGreen{0, 1, 0};
constexpr Rgb kRed{1, 0, 0};
constexpr Rgb kArrowFill{0x80 / 255.0, 0x80 / 255.0, 1}; // 0xFF8080FF
constexpr Rgb kButtonFace{0xE1 / 255.0, 0xE1 / 255.0, 0xE1 / 255.0};
constexpr Rgb kButtonPressed{0xCC / 255.0, 0xE4 / 255.0, 0xF7 / 255.0};
constexpr Rgb kButtonBorder{0xAD / 255.0, 0xAD / 255.0, 0xAD / 255.0};
constexpr const char* kControlFont = "DejaVu Sans 8";
constexpr int kCheckBoxSize = 13;

void SetColour(cairo_t* cr, const Rgb& colour) {
    cairo_set_source_rgb(cr, colour.m_red, colour.m_green, colour.m_blue);
}

// Has no default case, so a compiler can warn when a new colour is not handled; black shares the
// final return.
Rgb LampRgb(LampColour colour) {
    switch (colour) {
    case LampColour::kWhite:
        return kWhite;
    case LampColour::kYellow:
        return kYellow;
    case LampColour::kGreen:
        return kGreen;
    case LampColour::kRed:
        return kRed;
    case LampColour::kBlack:
        break;
    }
    return kBlack;
}

// A one-pixel outline just inside (left, top)-(right, bottom).
void FrameRect(cairo_t* cr, int left, int top, int right, int bottom) {
    // Cairo centres a stroke on its path, so the half-pixel shift makes a one-pixel line cover
    // whole pixels. Left 184 and right 344 give a path from 184.5 to 343.5, which covers pixels
    // 184 to 343.
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    SetColour(cr, kBlack);
    cairo_stroke(cr);
}

void FillRect(cairo_t* cr, int left, int top, int right, int bottom, const Rgb& colour) {
    // A fill needs no half-pixel shift, because whole coordinates already lie on pixel edges.
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// Only adds a segment to the current path; the caller sets the colour and strokes.
void Line(cairo_t* cr, int x0, int y0, int x1, int y1) {
    cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
}

void Triangle(cairo_t* cr, double tipX, double tipY, double baseY, double left, double right, bool filled) {
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, left, baseY);
    cairo_line_to(cr, right, baseY);
    cairo_close_path(cr);
    if (filled) {
        SetColour(cr, kArrowFill);
        // Keeps the path for the outline below; a plain cairo_fill would clear it and leave
        // nothing to stroke.
        cairo_fill_preserve(cr);
    }
    SetColour(cr, kBlack);
    cairo_stroke(cr);
}

// Caption text in the rectangle, centred or starting at its left edge, centred vertically.
void Caption(cairo_t* cr, const char* text, double left, double top, double width, double height,
             bool centred) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kControlFont);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the font description, so this one can be freed at once. The
    // layout itself is released at the end.
    pango_font_description_free(font);
    pango_layout_set_text(layout, text, -1);
    int textWidth = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    // A 40-pixel text in a 90-pixel button starts 25 pixels from its left edge.
    const double x = centred ? left + (width - textWidth) / 2 : left;
    SetColour(cr, kBlack);
    cairo_move_to(cr, x, top + (height - textHeight) / 2);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

} // namespace

void DemoStagePainter::paint(cairo_t* cr, const DemoStagePicture& picture) {
    // Paired with the restore at the end, so the caller gets its line width, colour and
    // antialiasing back unchanged.
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0, 0, picture.m_width, picture.m_height);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    paintLamp(cr, picture.m_lamp);
    paintArrows(cr, picture);
    paintStage(cr, picture);
    for (const DemoStagePicture::Control& control : picture.m_controls)
        paintControl(cr, control);
    cairo_restore(cr);
}

void DemoStagePainter::paintLamp(cairo_t* cr, LampColour colour) {
    // Radius 9.5 plus half the line width gives an outer radius of 10. The path must be empty
    // here, or Cairo would join its current point to the arc with a line.
    cairo_arc(cr, 20, 20, 9.5, 0, 2 * G_PI);
    SetColour(cr, LampRgb(colour));
    cairo_fill_preserve(cr);
    SetColour(cr, kBlack);
    cairo_stroke(cr);
}

void DemoStagePainter::paintArrows(cairo_t* cr, const DemoStagePicture& picture) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // The up arrow has its tip at 40 and base at 80; the down arrow is turned over, with its base
    // at 90 and tip at 130.
    Triangle(cr, 30, 40, 80, 10, 50, picture.m_upArrowFilled);
    Triangle(cr, 30, 130, 90, 10, 50, picture.m_downArrowFilled);
}

void DemoStagePainter::paintStage(cairo_t* cr, const DemoStagePicture& picture) {
    const int top = 0;
    const int right = picture.m_width;
    const int bottom = picture.m_height;
    const int s = picture.m_crossheadOffset;
    cairo_save(cr);
    // Turned off for sharp edges in the schematic; the inner save and restore keep this setting
    // away from the controls painted next.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    FrameRect(cr, right - 300, bottom - 80, right - 140, bottom - 20);
    // The column ends one pixel lower than the base begins, so both outlines share the same row of
    // pixels.
    FrameRect(cr, right - 200, top + 20, right - 160, bottom - 79);
    // The two filled blocks and the start of the specimen move down together by the crosshead
    // offset, while the frame and base stay where they are.
    FillRect(cr, right - 240, top + 30 + s, right - 150, top + 50 + s, kBlack);
    FillRect(cr, right - 240, top + 60 + s, right - 210, top + 90 + s, kGrey);
    // The specimen: twenty zigzag segments down from the grip, then straight to the base.
    const int step = (bottom - s - top - 170) / 20;
    // With a height of 380 and an offset of 0 the step is 210 / 20 = 10, so the zigzag runs from y
    // = 90 to 290. A larger offset shortens the step and the specimen looks compressed.
    int x = right - 225;
    int y = top + 90 + s;
    for (int segment = 0; segment < 20; ++segment) {
        const int nextX = segment % 2 == 0 ? right - 205 : right - 245;
        Line(cr, x, y, nextX, y + step);
        x = nextX;
        y += step;
    }
    // Takes up what the integer division left over, here the 10 pixels from 290 to 300, so the
    // specimen always ends at the base line.
    Line(cr, x, y, right - 225, bottom - 80);
    SetColour(cr, kBlack);
    // Strokes all segments as one path, since Line() draws nothing by itself.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DemoStagePainter::paintControl(cairo_t* cr, const DemoStagePicture::Control& view) {
    // m_control is dereferenced without a test, so each entry of the picture must point to a
    // control.
    const DemoStageControl& control = *view.m_control;
    const DemoStageRect& r = control.m_rect;
    const double width = r.m_right - r.m_left;
    const double height = r.m_bottom - r.m_top;
    if (control.m_kind == DemoStageControl::Kind::kPushButton) {
        cairo_rectangle(cr, r.m_left + 0.5, r.m_top + 0.5, width - 1, height - 1);
        SetColour(cr, view.m_pressed ? kButtonPressed : kButtonFace);
        cairo_fill_preserve(cr);
        SetColour(cr, kButtonBorder);
        cairo_stroke(cr);
        Caption(cr, control.m_caption, r.m_left, r.m_top, width, height, true);
        return;
    }
    const double boxTop = r.m_top + (height - kCheckBoxSize) / 2;
    cairo_rectangle(cr, r.m_left + 0.5, boxTop + 0.5, kCheckBoxSize - 1, kCheckBoxSize - 1);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, kBlack);
    cairo_stroke(cr);
    if (view.m_checked) {
        cairo_move_to(cr, r.m_left + 3, boxTop + 6.5);
        cairo_line_to(cr, r.m_left + 5.5, boxTop + 9.5);
        cairo_line_to(cr, r.m_left + 10, boxTop + 3.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Set back to 1, or the outlines of the controls after a checked box would come out
        // thicker.
        cairo_set_line_width(cr, 1);
    }
    // The text starts 17 pixels in, 13 for the box and 4 for the gap. The width has no effect here
    // because the caption is not centred.
    Caption(cr, control.m_caption, r.m_left + kCheckBoxSize + 4, r.m_top, width - kCheckBoxSize - 4, height,
            false);
}
