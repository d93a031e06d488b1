#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>

class NimbralOSDeviceContext;
class NimbralOSPrinting;
class NimbralOSTextStyle;

// The page layout of one printing of a list view, in printer pixels: filled from the printing job's
// resolution and page size by begin, then its text styles and edges replaced by ReadPageSetup. The
// print scale shrinks texts and column widths; rows and margins keep their size.
class ListPrintLayout {
public:
    // Fills the layout from the job; a missing operating-system main object throws BaseException
    // "operator->() NULL PTR".
    void begin(NimbralOSPrinting& job);

    SmartCountedPtr<NimbralOSDeviceContext> m_deviceContext;
    // Printer pixels per inch / 100.
    double m_dpiScale = 1.0;
    // dpiScale x 20, truncated, then down to a multiple of 4.
    std::int32_t m_baseFontSize = 0;
    SmartCountedPtr<NimbralOSTextStyle> m_annotationFont;
    SmartCountedPtr<NimbralOSTextStyle> m_annotationDeviceFont;
    // Every text of the list printing.
    SmartCountedPtr<NimbralOSTextStyle> m_textFont;
    SmartCountedPtr<NimbralOSTextStyle> m_largeFont;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_textIndent = 0;
    std::int32_t m_extraIndent = 0;
    std::int32_t m_lineHeight = 0;
    std::int32_t m_right = 0;
    std::int32_t m_bottom = 0;
    // The header's bottom, or the graph's top once the graph is printed.
    std::int32_t m_contentTop = 0;
    std::int32_t m_columnPageCount = 0;
    // Kept for the other print code.
    std::int32_t m_pageNumber = 1;
    std::int32_t m_counter = 0;
};

// The page setup of INI [PageSetup]: the four text styles at FontSize x textScale and AnnotationFontSize x
// annotationScale (at least 8 when that scale is not 1), both times the job's resolution and down to a
// multiple of 4, and the edges from half of each margin (default 10, or 500 on a page over 2000 pixels
// wide). When the margins leave less than BottomMargin across or down, that side takes the whole page
// from BottomMargin on. No text style is smaller than 1.
void ReadPageSetup(NimbralOSPrinting& job, ListPrintLayout& layout, double annotationScale,
                   double textScale);
