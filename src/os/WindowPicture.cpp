/*
 * Copies a device context's surface into an image in memory, encodes that as PNG through WritePng
 * into a temporary file, and renames the file over the target. Each failure ends in Fail, which
 * logs the reason and supplies the false result.
 */
#include "WindowPicture.h"

#include "MainLog.h"
#include "NimbralOSDeviceContext.h"
#include "ZendiTextConversion.h"

#include <cairo.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::array<const wchar_t*, 1> kEncoders = {L"image/png"};

struct PngOutput {
    int fd = -1;
    bool failed = false;
};

cairo_status_t WritePng(void* closure, const unsigned char* data, unsigned int length) {
    auto* const output = static_cast<PngOutput*>(closure);
    // One write may take fewer bytes than asked, so the loop goes on with the rest. An interrupted
    // call is repeated, while a result of 0 counts as failure and so cannot loop forever.
    while (length > 0) {
        const ssize_t written = ::write(output->fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            output->failed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

bool Fail(const std::wstring& path, const wchar_t* why) {
    WriteMainLog(L"Picture not saved as " + path + L": " + why);
    return false;
}

} // namespace

int FindImageEncoder(const std::wstring& mimeType) {
    for (std::size_t i = 0; i < kEncoders.size(); ++i) {
        if (mimeType == kEncoders[i])
            return static_cast<int>(i);
    }
    return -1;
}

bool SaveWindowPicturePng(const std::wstring& path, NimbralOSDeviceContext& dc, int width, int height) {
    if (FindImageEncoder(L"image/png") < 0)
        return Fail(path, L"no PNG encoder");
    auto* const source = reinterpret_cast<cairo_t*>(dc.nativeHandle(1));
    if (!source || width <= 0 || height <= 0)
        return Fail(path, L"nothing to copy");

    cairo_surface_t* const picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* const copy = cairo_create(picture);
    // The copy has no alpha channel, so transparent parts of the source show this white.
    cairo_set_source_rgb(copy, 1.0, 1.0, 1.0);
    cairo_paint(copy);
    cairo_set_source_surface(copy, cairo_get_target(source), 0.0, 0.0);
    cairo_paint(copy);
    cairo_destroy(copy);

    const std::string target = Vantrel::Text::ToUtf8(path);
    // Staying in the target's folder keeps the rename within one file system, where it replaces
    // the old file in one step. mkostemp overwrites the X's in place, so this string then holds
    // the real name.
    std::string temporary = target + ".XXXXXX";
    PngOutput output;
    output.fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (output.fd < 0) {
        cairo_surface_destroy(picture);
        return Fail(path, L"the folder cannot be written");
    }
    ::fchmod(output.fd, 0644);
    const cairo_status_t status = cairo_surface_write_to_png_stream(picture, &WritePng, &output);
    cairo_surface_destroy(picture);
    // The data is forced to disk before the rename, so that the final name does not come to stand
    // for a half-stored file after a crash.
    const bool written = status == CAIRO_STATUS_SUCCESS && !output.failed && ::fsync(output.fd) == 0;
    ::close(output.fd);
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Fail(path, L"the file cannot be written");
    }
    return true;
}
