#include "ListPrintLayout.h"

#include "NimbralOSMain.h"
#include "NimbralOSPrinting.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"

namespace {
constexpr const wchar_t* kListFont = L"Segoe UI Semibold";
}

void ListPrintLayout::begin(const SmartCountedPtr<NimbralOSPrinting>& job) {
    m_job = job;
    m_scale = m_job->printScale();
    const auto truncated = [this](double factor) { return static_cast<std::int32_t>(m_scale * factor); };
    m_fontSize = truncated(20.0) / 4 * 4;
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    m_normalStyle = osMain->newTextStyle(kListFont, m_fontSize, 0);
    m_largeStyle = osMain->newTextStyle(kListFont, 2 * m_fontSize, 0);
    const std::int32_t margin = truncated(5.0);
    m_spacingA = m_spacingB = m_spacingC = margin;
    m_spacingD = 0;
    m_headerHeight = truncated(24.0);
    m_printableWidth = m_job->pageWidth() - 3 * margin;
    m_printableHeight = m_job->pageHeight() - m_headerHeight;
    m_pageNumber = 1;
    m_counter = 0;
}
