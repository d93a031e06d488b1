/*
 * Puts the prompt box under the generic editor page and, on apply, stores the generic rows before
 * the box's text.
 */
#include "PromptTextStep.h"

namespace {

constexpr std::int32_t kBoxTop = 55;
// The box ends at 55 + 150 = 205, just inside kContentHeight (210); a taller or lower box needs
// that constant raised too.
constexpr std::int32_t kBoxHeight = 150;
constexpr std::int32_t kFontSize = 24;

} // namespace

PromptTextStep::PromptTextStep() {
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
}

void PromptTextStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) {
    KvTestStep::buildEditorForm(page, width, height, extra);
    m_page.build(*this, page, width, kBoxTop, kBoxHeight, kFontSize);
}

void PromptTextStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool /*panel*/) {
    drawBoxedRow(dc, width, height);
}

void PromptTextStep::applyEditorValues() {
    KvTestStep::applyEditorValues();
    m_page.apply(*this);
}
