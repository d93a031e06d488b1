#pragma once

#include "SmartCountedPtr.h"

#include <cstdint>

class NimbralOSPrinting;
class NimbralOSTextStyle;

// The page layout of one printing of a list view, set up from the printing job's scale and page size
// by begin and then used page by page by the list view's printing.
class ListPrintLayout {
public:
    // Fills the layout from the job; a missing job or operating-system main object throws BaseException
    // "operator->() NULL PTR".
    void begin(const SmartCountedPtr<NimbralOSPrinting>& job);

    SmartCountedPtr<NimbralOSPrinting> m_job;
    double m_scale = 1.0;
    // scale x 20, truncated, then down to a multiple of 4.
    std::int32_t m_fontSize = 0;
    SmartCountedPtr<NimbralOSTextStyle> m_normalStyle;
    SmartCountedPtr<NimbralOSTextStyle> m_largeStyle;
    // Three equal to the margin (scale x 5, truncated), one 0.
    std::int32_t m_spacingA = 0;
    std::int32_t m_spacingB = 0;
    std::int32_t m_spacingC = 0;
    std::int32_t m_spacingD = 0;
    std::int32_t m_headerHeight = 0;
    std::int32_t m_printableWidth = 0;
    std::int32_t m_printableHeight = 0;
    std::int32_t m_pageNumber = 1;
    std::int32_t m_counter = 0;
};
