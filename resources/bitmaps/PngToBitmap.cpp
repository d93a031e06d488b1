// Turns a rendered picture (PNG) into the 24-bit Windows bitmap file that the program's bitmap
// resources are read from. Bitmaps have no transparency: the picture is laid over the background
// colour given as RRGGBB, the colour of the place it is drawn on.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Appends the low bytes of value with the lowest first, the little-endian order of the bitmap
// format, whatever the byte order of the machine. Put(out, 54, 4) gives the bytes 36 00 00 00 in
// hex.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Bottom-up rows of blue, green, red, each padded to whole 4-byte words.
std::string BitmapFile(cairo_surface_t* picture) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    // Integer division rounds up to a multiple of four: a width of 5 gives 15 colour bytes, 18 / 4
    // * 4 = 16, so one zero byte is added per row.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // An RGB24 pixel holds red in bits 16 to 23, green below it and blue lowest. The mask
        // drops the unused top byte, and writing the low byte first gives the blue, green, red
        // order.
        for (int x = 0; x < width; ++x)
            Put(pixels, row[x] & 0xFFFFFF, 3);
        pixels.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
    }
    std::string file = "BM";
    // The pixels start at byte 54: 14 bytes of file header and 40 of info header.
    Put(file, static_cast<std::uint32_t>(54 + pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, 54, 4);
    Put(file, 40, 4);
    Put(file, static_cast<std::uint32_t>(width), 4);
    // A positive height tells a bitmap reader that the lowest row comes first, so it must agree
    // with the downward loop over y above.
    Put(file, static_cast<std::uint32_t>(height), 4);
    Put(file, 1, 2);
    Put(file, 24, 2);
    Put(file, 0, 4);
    Put(file, static_cast<std::uint32_t>(pixels.size()), 4);
    Put(file, 2835, 4);
    Put(file, 2835, 4);
    Put(file, 0, 4);
    Put(file, 0, 4);
    return file + pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_to_bitmap IN.png RRGGBB OUT.bmp\n");
        return 2;
    }
    cairo_surface_t* source = cairo_image_surface_create_from_png(argv[1]);
    // Cairo returns a surface object even on failure, so the status has to be asked, and the
    // failed surface is still destroyed.
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "png_to_bitmap: cannot read %s\n", argv[1]);
        cairo_surface_destroy(source);
        return 1;
    }
    const unsigned long background = std::strtoul(argv[2], nullptr, 16);
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(flat);
    cairo_set_source_rgb(cr, ((background >> 16) & 0xFF) / 255.0, ((background >> 8) & 0xFF) / 255.0,
                         (background & 0xFF) / 255.0);
    // The background must be painted first; the picture then blends over it wherever it is not
    // opaque.
    cairo_paint(cr);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly, as BitmapFile does.
    cairo_surface_flush(flat);
    const std::string file = BitmapFile(flat);
    cairo_surface_destroy(flat);
    cairo_surface_destroy(source);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    // An open that failed or bytes that could not be written show up here, because flush pushes
    // out the buffer and the stream keeps its error state.
    if (!out.flush()) {
        std::fprintf(stderr, "png_to_bitmap: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
