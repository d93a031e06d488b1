// Draws one sheet of every picture the code asks for, for review: each picture at its own size and at
// 24 pixels on the toolbars' grey, with its number and the keys of the buttons (or the step classes and
// constants) that ask for it. Usage: contact_sheet SOURCE_ROOT RESOURCE_FOLDER OUT.png
#include "PictureNumbers.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 8;
constexpr int kCellWidth = 230;
constexpr int kCellHeight = 150;

// Gathers all requests for one picture number. The set drops repeated askers and keeps them
// sorted; both flags can be set when a number is asked for as an icon and as a bitmap.
struct Entry {
    std::set<std::string> askers;
    bool icon = false;
    bool bitmap = false;
};

// A bottom-up 24-bit bitmap file, the only kind the resource folder keeps as it is.
cairo_surface_t* ReadBitmap(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, which the size check below turns into a
    // null result.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a little-endian number of count bytes: 2C 01 gives 0x012C, or 300. The caller must
    // make sure the bytes exist.
    const auto at = [&bytes](std::size_t offset, int count) {
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
        return value;
    };
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Testing the size first
    // keeps the reads that follow inside the data.
    if (bytes.size() < 54 || bytes[0] != 'B' || at(28, 2) != 24)
        return nullptr;
    const int width = static_cast<int>(at(18, 4));
    const int height = static_cast<int>(at(22, 4));
    const std::size_t offset = at(10, 4);
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // A negative height marks a top-down bitmap, which is refused here along with files too short
    // for their pixels.
    if (width <= 0 || height <= 0 || offset + rowBytes * static_cast<std::size_t>(height) > bytes.size())
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The last row in the file is the top of the picture, so y = 0 reads row height - 1.
        const std::size_t row = offset + rowBytes * static_cast<std::size_t>(height - 1 - y);
        // The stride counts bytes, so it is applied before the cast. Blue, green and red read as a
        // little-endian number give 0xRRGGBB, the pixel layout of CAIRO_FORMAT_RGB24.
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            out[x] = at(row + static_cast<std::size_t>(x) * 3, 3);
    }
    // Cairo must be told about pixels written directly into its memory. The caller then owns the
    // surface and destroys it.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Scales both axes by the same factor to reach the given height, and restores the context so that
// later drawing is not scaled.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, double x, double y, double height) {
    const double scale = height / cairo_image_surface_get_height(picture);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Here y is the baseline and not the top of the text, and the colour is whatever source the caller
// has set.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: contact_sheet SOURCE_ROOT RESOURCE_FOLDER OUT.png\n");
        return 2;
    }
    const std::string resources = argv[2];
    const PictureNumbers::Collected collected = PictureNumbers::Collect(argv[1]);
    // Problems are reported, but the sheet is still drawn from what was collected.
    for (const std::string& problem : collected.problems)
        std::fprintf(stderr, "contact_sheet: %s\n", problem.c_str());
    std::map<int, Entry> entries;
    for (const PictureNumbers::Asked& asked : collected.asked) {
        // Creates the entry at the first request. The map orders the entries by number, which
        // fixes their order on the sheet.
        Entry& entry = entries[asked.number];
        entry.askers.insert(asked.asker);
        (asked.kind == PictureNumbers::Kind::kIcon ? entry.icon : entry.bitmap) = true;
    }

    // Rounds up to whole rows: 17 pictures give (17 + 7) / 8 = 3.
    const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellWidth, rows * kCellHeight);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_paint(cr);
    int index = 0;
    int missing = 0;
    for (const auto& [number, entry] : entries) {
        // Cells fill from left to right: index 10 lands in column 2 of row 1, at x = 460 and y =
        // 150.
        const double x = (index % kColumns) * kCellWidth;
        const double y = (index / kColumns) * kCellHeight;
        ++index;
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        // The half-pixel shift lets the one-pixel line cover whole pixels instead of blurring over
        // two.
        cairo_rectangle(cr, x + 0.5, y + 0.5, kCellWidth - 1, kCellHeight - 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const std::string name = std::to_string(number);
        cairo_surface_t* picture =
            entry.icon ? cairo_image_surface_create_from_png((resources + "/icons/" + name + ".png").c_str())
                       : ReadBitmap(resources + "/bitmaps/" + name + ".bmp");
        // The two loaders fail differently: ReadBitmap returns null, while cairo returns a surface
        // with an error status.
        const bool found = picture && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
        if (found) {
            // The width at a height of 64. A square picture puts its small copy at x + 78, and
            // both copies end at y + 70.
            const double wide =
                64.0 * cairo_image_surface_get_width(picture) / cairo_image_surface_get_height(picture);
            DrawPicture(cr, picture, x + 6, y + 6, 64);
            DrawPicture(cr, picture, x + 14 + wide, y + 46, 24);
        } else {
            ++missing;
        }
        if (picture)
            cairo_surface_destroy(picture);
        cairo_set_source_rgb(cr, found ? 0.0 : 0.8, 0.0, 0.0);
        Text(cr, x + 150, y + 20, name, 15, true);
        std::string kinds = entry.icon ? "icon" : "";
        if (entry.bitmap)
            kinds += kinds.empty() ? "bitmap" : " + bitmap";
        Text(cr, x + 150, y + 36, found ? kinds : "MISSING", 10, false);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        double line = y + 86;
        for (const std::string& asker : entry.askers) {
            // The lines start at y + 86 and step by 12, so five askers fit before the limit of y +
            // 144; further ones are left out.
            if (line > y + kCellHeight - 6)
                break;
            Text(cr, x + 6, line, asker, 10, false);
            line += 12;
        }
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, argv[3]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    std::printf("contact_sheet: %zu pictures, %d missing, in %s\n", entries.size(), missing, argv[3]);
    // Missing pictures are counted in the message but do not change the exit code, which depends
    // on writing the sheet.
    return written ? 0 : 1;
}
