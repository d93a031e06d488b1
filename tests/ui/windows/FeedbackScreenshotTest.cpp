/*
 * Presses the feedback button by posting its event to a FormApplication, then looks at what has
 * appeared in the Diagnostics folder. The fixture sets up a screen of two known colours, a fixed
 * stored clock and a UTC time zone, so that both the pixels and the file name can be predicted.
 * The tests cover the picture itself, the copy of the test file beside it, and the setting with
 * which a press writes nothing.
 */
#include "WindowsTestSupport.h"

#include "CairoPictures.h"
#include "DataFolder.h"
#include "FeedbackScreenshot.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "ScopedTimeZone.h"
#include "FixedStoredClock.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class FeedbackScreenshotTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        m_app = SmartCountedPtr<FormApplication>(new FormApplication(0, 0, kWidth, kHeight, L"FormApplication"));
        m_app->build();
        // The screen: a red window with a blue popup-sized square over its top left corner.
        m_screen = ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, kWidth, kHeight, L"Screen"));
        m_screen->setBackgroundColour(NimbralOSColor{200, 0, 0});
        const ZendalLayoutWindow::Window corner(new ZendalLayoutWindow(0, 0, 20, 10, L"Corner"));
        corner->setBackgroundColour(NimbralOSColor{0, 0, 200});
        m_screen->addChild(corner);
        m_product.setTopWindow(m_screen);
        m_keys->m_clientWidth = kWidth;
        m_keys->m_clientHeight = kHeight;
        // The program's start-up makes the folder.
        std::filesystem::create_directories(dataDir() + "/Diagnostics");
    }
    void TearDown() override {
        // Drops the product's reference to the screen before the base fixture is torn down;
        // m_screen still holds the window until the fixture itself is destroyed.
        m_product.setTopWindow({});
        WindowsFixture::TearDown();
    }
    int post(const wchar_t* id) { return m_app->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    std::string diagnostics(const std::string& name) const { return dataDir() + "/Diagnostics/" + name; }

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr const char* kPicture = "Feedback_20240305_040709.png";
    ScopedTimeZone m_utc{"UTC0"};
    FixedStoredClock m_clock{1709611629}; // 5 March 2024 04:07:09 UTC
    // Must stay below m_clock, whose address it takes: members are destroyed in reverse order, so
    // the seam is undone while the clock still exists.
    ZendalInstanceSeam<StoredTimeClock>::Scoped m_useClock{&m_clock};
    SmartCountedPtr<FormApplication> m_app;
    ZendalLayoutWindow::Window m_screen;
};

// Binary mode keeps the bytes as they are on disk. A missing file gives an empty string, so the
// caller's comparison fails instead of an exception being thrown.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the colour as 0xRRGGBB. Rows are found by the stride, since cairo may pad them, and the
// top byte is masked off because it holds alpha or nothing of use. x and y must lie inside the
// picture; nothing checks them.
std::uint32_t PixelAt(cairo_surface_t* picture, int x, int y) {
    cairo_surface_flush(picture);
    const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

TEST_F(FeedbackScreenshotTest, TheScreenIsPaintedOffscreenIntoAPictureNamedByTheLocalTime) {
    EXPECT_EQ(post(L"FeedbackButton"), LayoutCode::kEventHandled);
    cairo_surface_t* const picture = CairoPictures::FromPngFile(diagnostics(kPicture));
    ASSERT_TRUE(picture) << "no readable " << kPicture;
    EXPECT_EQ(cairo_image_surface_get_width(picture), kWidth);
    EXPECT_EQ(cairo_image_surface_get_height(picture), kHeight);
    // (5, 5) lies inside the 20 by 10 corner window and (40, 30) outside it. A colour part of 200
    // is 0xC8, hence 0x0000C8 for blue and 0xC80000 for red.
    EXPECT_EQ(PixelAt(picture, 5, 5), 0x0000C8u) << "the child over the corner";
    EXPECT_EQ(PixelAt(picture, 40, 30), 0xC80000u) << "the screen's own background";
    cairo_surface_destroy(picture);
    EXPECT_TRUE(takePosted().empty());
}

TEST_F(FeedbackScreenshotTest, TheNamePadsEveryFieldAndTheTestIsCopiedOnlyWhenNotRunning) {
    EXPECT_EQ(FeedbackScreenshot::fileName(0), L"Feedback_19700101_000000.png");
    EXPECT_EQ(FeedbackScreenshot::fileName(1709611629), L"Feedback_20240305_040709.png");
    // The last second of 2024: one more would change all six fields of the name.
    EXPECT_EQ(FeedbackScreenshot::fileName(1735689599), L"Feedback_20241231_235959.png");

    gKvTestPtr = KvTestPtr(new KvTest);
    gKvTestPtr->setTestFilePath(ToAppDataPath(L"Tests\\Pull 5.vnttestdef"));
    gKvTestPtr->setRunning(true);
    post(L"FeedbackButton");
    EXPECT_TRUE(std::filesystem::exists(diagnostics(kPicture)));
    EXPECT_FALSE(std::filesystem::exists(diagnostics("Pull 5.vnttestdef"))) << "a running test is not copied";

    gKvTestPtr->setRunning(false);
    // One second later the name ends in 040710, so the second press cannot be mistaken for the
    // picture left by the first.
    m_clock.set(m_clock.now() + 1);
    post(L"FeedbackButton");
    EXPECT_TRUE(std::filesystem::exists(diagnostics("Feedback_20240305_040710.png")));
    const std::string copy = ReadFile(diagnostics("Pull 5.vnttestdef"));
    // FF FE is the byte order mark of little-endian UTF-16 text.
    EXPECT_EQ(copy.substr(0, 2), "\xFF\xFE") << "a test file";
}

TEST_F(FeedbackScreenshotTest, TheOptionMinusOneTakesNothing) {
    writeDataFile("Settings/Vantrel.ini", "[Options]\r\nFeedbackButton=-1\r\n");
    gKvTestPtr = KvTestPtr(new KvTest);
    // With a test and its path in place, the empty folder shows that the copy is left out as well
    // as the picture.
    gKvTestPtr->setTestFilePath(ToAppDataPath(L"Tests\\Pull 5.vnttestdef"));
    EXPECT_EQ(post(L"FeedbackButton"), LayoutCode::kEventHandled);
    EXPECT_TRUE(std::filesystem::is_empty(dataDir() + "/Diagnostics"));
}

} // namespace
