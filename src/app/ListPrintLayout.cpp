/*
 * Works out the fonts, edges and line height of a printed list view in printer pixels. begin has
 * to run first, as it takes the print scale and page size from the job and sets plain defaults.
 * ReadPageSetup relies on that scale, replaces the fonts and the four edges by the INI settings,
 * and leaves the indents and line height as they were.
 */
#include "ListPrintLayout.h"

#include "IniSettings.h"
#include "NimbralOSMain.h"
#include "NimbralOSPrinting.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kListFont = L"Segoe UI Semibold";
constexpr int kWidePage = 2000;

// A size of 0 would make a font the text layer cannot measure.
SmartCountedPtr<NimbralOSTextStyle> ListFont(int size) {
    return OSMainAccess::current()->newTextStyle(kListFont, std::max(size, 1), 0);
}

// 31.7 becomes 31, then 28. Anything from 0 to under 4 becomes 0, which ListFont raises to 1.
int DownToFour(double size) { return static_cast<int>(size) / 4 * 4; }

} // namespace

void ListPrintLayout::begin(NimbralOSPrinting& job) {
    m_deviceContext = job.deviceContext();
    m_dpiScale = job.printScale();
    const auto truncated = [this](double factor) { return static_cast<std::int32_t>(m_dpiScale * factor); };
    // A print scale of 3 gives 60; 3.3 gives 64, the next multiple of 4 down.
    m_baseFontSize = truncated(20.0) / 4 * 4;
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    m_textFont = osMain->newTextStyle(kListFont, m_baseFontSize, 0);
    m_largeFont = osMain->newTextStyle(kListFont, 2 * m_baseFontSize, 0);
    const std::int32_t margin = truncated(5.0);
    m_left = margin;
    m_top = 0;
    m_textIndent = margin;
    m_extraIndent = margin;
    m_lineHeight = truncated(24.0);
    m_right = job.pageWidth() - 3 * margin;
    m_bottom = job.pageHeight() - m_lineHeight;
    m_contentTop = 0;
    m_columnPageCount = 0;
    m_pageNumber = 1;
    m_counter = 0;
}

void ReadPageSetup(NimbralOSPrinting& job, ListPrintLayout& layout, double annotationScale,
                   double textScale) {
    const int textSize =
        static_cast<int>(ReadIniInt(IniFileName, L"PageSetup", L"FontSize", L"20") * textScale);
    int annotationSize =
        static_cast<int>(ReadIniInt(IniFileName, L"PageSetup", L"AnnotationFontSize", L"12") * annotationScale);
    // 12 x 0.5 gives 6, raised to 8; at a scale of exactly 1 the configured size stands, however
    // small.
    if (annotationScale != 1.0)
        annotationSize = std::max(annotationSize, 8);
    const double r = layout.m_dpiScale;
    const int textDeviceSize = DownToFour(textSize * r);
    layout.m_annotationFont = ListFont(annotationSize);
    layout.m_annotationDeviceFont = ListFont(DownToFour(annotationSize * r));
    layout.m_textFont = ListFont(textDeviceSize);
    layout.m_largeFont = ListFont(2 * textDeviceSize);

    const int width = job.pageWidth();
    const int height = job.pageHeight();
    const bool wide = width > kWidePage;
    const std::wstring margin = wide ? L"500" : L"10";
    layout.m_left = ReadIniInt(IniFileName, L"PageSetup", L"LeftMargin", margin) / 2;
    layout.m_top = ReadIniInt(IniFileName, L"PageSetup", L"TopMargin", margin) / 2;
    layout.m_right = width - ReadIniInt(IniFileName, L"PageSetup", L"RightMargin", margin) / 2;
    layout.m_bottom = height - ReadIniInt(IniFileName, L"PageSetup", L"BottomMargin", margin) / 2;
    // The whole BottomMargin, not half of it, serves as the least width and height. With 1000 on a
    // page 2400 wide, edges at 250 and 2150 leave 1900 and stay; edges at 900 and 1500 leave 600,
    // so they become 1000 and 2400.
    const int least = ReadIniIntDirect(IniFileName, L"PageSetup", L"BottomMargin", wide ? 1000 : 10);
    if (layout.m_right < layout.m_left + least) {
        layout.m_left = least;
        layout.m_right = width;
    }
    if (layout.m_bottom < layout.m_top + least) {
        layout.m_top = least;
        layout.m_bottom = height;
    }
}
