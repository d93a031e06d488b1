#pragma once

#include "KvTestStep.h"
#include "PromptTextPage.h"

#include <cstdint>

// What the comment and tell steps share: their free "CoefPrompt" text, the page that edits it, one
// section of one row, and the boxed row of the steps list. GUI thread only.
class PromptTextStep : public KvTestStep {
public:
    static constexpr std::int32_t kContentHeight = 210;
    static constexpr std::int32_t kExtraEditorHeight = 150;

    std::int32_t contentHeight(bool /*allExpanded*/) const override { return kContentHeight; }
    std::int32_t extraEditorHeight() const { return kExtraEditorHeight; }
    // The generic page, then the text box under it.
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) override;
    void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) override;
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    std::int32_t rowCount(std::int32_t section) const override { return section == 0 ? 1 : 0; }
    // The generic rows, then the box's text into "CoefPrompt".
    void applyEditorValues() override;

protected:
    PromptTextStep();

private:
    PromptTextPage m_page;
};
