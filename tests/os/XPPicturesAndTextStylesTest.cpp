/*
 * Tests text styles, icons, bitmap images and date text, using Pango and cairo to look at the
 * fonts and surfaces they produce. Fonts and icons are kept in process-wide stores, so those tests
 * compare against a count read during the test instead of a fixed number. The date test runs in a
 * fixture that pins the time zone to UTC, and it swaps in a settings object of its own to choose
 * the date order.
 */
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPIcon.h"
#include "NimbralOSXPImage.h"
#include "NimbralOSXPTextStyle.h"
#include "ShellStandSettings.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// The pixel height of one line of text in the font.
int LineHeight(const PangoFontDescription* font) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    const int height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    // The metrics and the context are owned here and must be released; the default font map
    // belongs to Pango and is left alone.
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    // Pango measures in units of 1/1024 pixel, and adding half a pixel first rounds to the
    // nearest: 25190 units (24.6 pixels) plus 512 is 25702, which divides to 25.
    return (height + PANGO_SCALE / 2) / PANGO_SCALE;
}

class FixedDateMode final : public ShellStandSettings {
public:
    explicit FixedDateMode(std::wstring mode) : m_mode(std::move(mode)) {}
    std::wstring displayDateMode() const override { return m_mode; }
    std::wstring m_mode;
};

} // namespace

TEST(XPTextStyleTest, EqualKeysShareOneFontAndAnyDifferenceMakesAnother) {
    const NimbralOSXPTextStyle first(L"Segoe UI Semibold", 28, 0);
    // Read once the first style exists, so its font is already counted, along with fonts left by
    // earlier tests.
    const int before = first.fontCount();
    const NimbralOSXPTextStyle same(L"Segoe UI Semibold", 28, 0);
    EXPECT_EQ(same.fontHandle(), first.fontHandle());
    EXPECT_EQ(same.fontCount(), before);

    const NimbralOSXPTextStyle italic(L"Segoe UI Semibold", 28, NimbralOSTextStyle::kItalic);
    const NimbralOSXPTextStyle smaller(L"Segoe UI Semibold", 20, 0);
    const NimbralOSXPTextStyle renamed(L"Arial", 28, 0);
    EXPECT_EQ(renamed.fontCount(), before + 3);
    EXPECT_NE(italic.fontHandle(), first.fontHandle());
    EXPECT_NE(smaller.fontHandle(), first.fontHandle());
    EXPECT_NE(renamed.fontHandle(), first.fontHandle());

    // The process-wide lists run in creation order.
    EXPECT_EQ(first.fontHandleAt(before + 2), renamed.fontHandle());
    // With a count of 5 before, italic sits at index 5, smaller at 6 and renamed at 7. Index 8 is
    // past the end and yields 0, as does a negative index.
    EXPECT_EQ(first.fontSizeAt(before + 1), 20);
    EXPECT_EQ(first.fontHandleAt(before + 3), 0u);
    EXPECT_EQ(first.fontSizeAt(-1), 0);
    EXPECT_EQ(italic.styleFlags(), NimbralOSTextStyle::kItalic);
}

TEST(XPTextStyleTest, SizeIsTheLineHeightInDejaVuSans) {
    const NimbralOSXPTextStyle style(L"Segoe UI", 24, NimbralOSTextStyle::kItalic);
    const PangoFontDescription* font = style.fontDescription();
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(pango_font_description_get_family(font), "DejaVu Sans");
    EXPECT_EQ(pango_font_description_get_style(font), PANGO_STYLE_ITALIC);
    EXPECT_EQ(pango_font_description_get_weight(font), 500);
    // An absolute size is in device units, so no screen resolution enters into the height measured
    // below.
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(font));
    EXPECT_NEAR(LineHeight(font), 24, 1);
    EXPECT_NEAR(LineHeight(NimbralOSXPTextStyle(L"Segoe UI", 60, 0).fontDescription()), 60, 1);
}

TEST(XPIconTest, IconsComeFromTheResourceFolderAtTheAskedSizeOncePerKey) {
    NimbralOSXPIcon tile;
    tile.load(596, 0, 48, 48);
    ASSERT_NE(tile.surface(), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(tile.surface()), 48);
    EXPECT_EQ(tile.width(), 48);
    const int cached = NimbralOSXPIcon::cachedCount();

    NimbralOSXPIcon again;
    again.load(596, 0, 48, 48);
    EXPECT_EQ(again.handle(), tile.handle());
    EXPECT_EQ(NimbralOSXPIcon::cachedCount(), cached);
    NimbralOSXPIcon large;
    large.load(596, 0, 64, 64);
    EXPECT_NE(large.handle(), tile.handle());

    NimbralOSXPIcon missing;
    missing.load(99999, 0, 32, 32);
    // An unknown id leaves the handle at 0, but the asked size is still reported.
    EXPECT_EQ(missing.handle(), 0u);
    EXPECT_EQ(missing.width(), 32);
}

TEST(XPImageResourceTest, BitmapResourceIsMadeAtTheAskedSize) {
    NimbralOSXPImage sign;
    sign.loadResource(535, 16, 16);
    ASSERT_NE(sign.surface(), nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(sign.surface()), 16);
    NimbralOSXPImage missing;
    missing.loadResource(99999, 20, 10);
    EXPECT_EQ(missing.handle(), 0u);
    EXPECT_EQ(missing.width(), 20);
    EXPECT_EQ(missing.height(), 10);
}

class XPDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because setenv may invalidate the pointer getenv returned.
        if (const char* zone = std::getenv("TZ"))
            m_savedZone = zone;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Empty when TZ was not set at all, in which case TearDown removes the variable instead of
    // setting it to an empty string.
    std::optional<std::string> m_savedZone;
};

TEST_F(XPDateTimeTest, DisplayTextPutsMonthOrDayFirstByTheDateMode) {
    NimbralOSXPDateTime when;
    when.setSeconds(1709647629); // 5 March 2024, 14:07:09 UTC
    {
        // Declared before the scope object, so it is destroyed after it and stays valid while
        // installed.
        FixedDateMode english(L"DateEnglish");
        ZendalInstanceSeam<ShellStandSettings>::Scoped use(&english);
        EXPECT_EQ(when.toDisplayText(), L"14:07:09 3/5/2024");
    }
    EXPECT_EQ(when.toDisplayText(), L"14:07:09 5/3/2024");
    // 3661 seconds past midnight: the hour has no leading zero, minutes and seconds do.
    when.setSeconds(946688461); // 1 January 2000, 01:01:01
    EXPECT_EQ(when.toDisplayText(), L"1:01:01 1/1/2000");

    NimbralOSXPDateTime now;
    EXPECT_EQ(now.seconds(), 0);
    // Taken before setToNow, so a second ticking over in between cannot fail the comparison.
    const std::time_t before = std::time(nullptr);
    now.setToNow();
    EXPECT_GE(now.seconds(), before);
}
