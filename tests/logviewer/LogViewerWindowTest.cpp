/*
 * Runs the built viewer as a child process, sends it three lines through the shared log and
 * examines the screenshot it saves. The test first waits until the shared segment names the child
 * as viewer, then writes, waits for the child to exit and reads the PNG. The picture is judged by
 * its shape alone: the window's size, the edge of the menu bar and the rows holding dark pixels.
 */
#include "LogViewerTestSupport.h"
#include "SharedLogLayout.h"
#include "SharedMemoryLog.h"
#include "SharedMemorySegment.h"
#include "TempDataFolder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

using namespace LogViewerTest;
using namespace Vantrel::SharedLog;

namespace {

constexpr int kScrollBarWidth = 17;

// One run of dark rows in the list: a drawn line of text, and how far to the right it reaches.
struct TextBand {
    int top, bottom, right;
};

class Picture {
public:
    explicit Picture(const std::string& path)
        : m_surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // On failure cairo returns a surface in an error state, not null, so this has to be checked
    // before pixels are read.
    bool valid() const { return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    int height() const { return cairo_image_surface_get_height(m_surface); }
    // Brightness 0..255 of a pixel (the window is opaque).
    int brightness(int x, int y) const {
        // Rows lie a stride apart, which may be more than the width times four bytes.
        const unsigned char* row = cairo_image_surface_get_data(m_surface) +
                                   static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        // Mean of red, green and blue. It reaches 255 only when all three are 255, since 765 / 3 =
        // 255, so white() accepts pure white alone.
        return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
    }
    bool white(int x, int y) const { return brightness(x, y) == 255; }

private:
    cairo_surface_t* m_surface;
};

bool ViewerAnnouncedBy(pid_t viewer) {
    Vantrel::Platform::SharedMemorySegment segment;
    // The order matters: the data is read only once the segment is open, and the pid counts only
    // under the right magic number.
    return segment.openExisting(kLogMapName, kLogSegmentSize) &&
           LogViewerRecord(segment.data())->magic == kLogLayoutMagic &&
           LogViewerRecord(segment.data())->viewerPid.load() == viewer;
}

class LogViewerWindowTest : public TempDataFolder {};

} // namespace

// The program, on SDL's offscreen display, draws the lines it reads and saves its window as a PNG.
TEST_F(LogViewerWindowTest, ShowsTheLinesItReads) {
    const std::string program = BuiltProgram("vntlog");
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    std::filesystem::create_directories(dataDir());
    const std::string picture = dataDir() + "/vntlog.png";
    // The child is told to save its picture after three lines, the number written below.
    const pid_t viewer =
        StartProgram({program, "--screenshot", picture, "--after-lines", "3"},
                     {"SDL_VIDEODRIVER=offscreen",
                      std::string("LSAN_OPTIONS=suppressions=") + LOGVIEWER_GUI_SUPPRESSIONS});
    ASSERT_GT(viewer, 0);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Lines written before a viewer has announced itself are dropped, so writing must wait. The
    // loop may also end at the deadline, hence the check after it.
    while (!ViewerAnnouncedBy(viewer) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ViewerAnnouncedBy(viewer));

    SharedMemoryLog writer;
    writer.writeNarrow("short\n");
    writer.writeNarrow("a somewhat longer line\n");
    writer.printf("%s %d\n", "the longest line of the three, by far the widest one", 3);
    // The picture is complete only once the child has ended, so it is loaded after this.
    ASSERT_EQ(WaitForExit(viewer), 0);

    const Picture shot(picture);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 475);
    EXPECT_EQ(shot.height(), 420);
    // The menu bar is grey; the list starts at the first white row.
    int listTop = 0;
    while (listTop < shot.height() && !shot.white(1, listTop))
        ++listTop;
    ASSERT_GT(listTop, 10) << "no menu bar";
    ASSERT_LT(listTop, shot.height() / 2);

    std::vector<TextBand> bands;
    bool inBand = false;
    // Consecutive rows with dark pixels form one band and a row without any closes it: dark rows
    // 30 to 38, a light row 39 and a dark row 40 would give two bands.
    for (int y = listTop; y < shot.height(); ++y) {
        int right = -1;
        // Leaves out the scroll bar, whose dark parts would count as text: at a width of 475,
        // columns 0 to 457 are scanned.
        for (int x = 0; x < shot.width() - kScrollBarWidth; ++x) {
            if (shot.brightness(x, y) < 128)
                right = x;
        }
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand)
            bands.push_back(TextBand{y, y, right});
        inBand = true;
        bands.back().bottom = y;
        bands.back().right = std::max(bands.back().right, right);
    }
    ASSERT_EQ(bands.size(), 3u) << "one band of text per line";
    // The lines were written from shortest to longest, so growing right edges show them in that
    // order.
    EXPECT_LT(bands[0].right, bands[1].right);
    EXPECT_LT(bands[1].right, bands[2].right);
    // The space above the first band must be smaller than the distance between two lines, which
    // leaves no room for an empty line on top.
    EXPECT_LT(bands[0].top - listTop, bands[1].top - bands[0].top) << "the first line is at the top";
}
