#pragma once

#include "QuorbitForm.h"
#include "ZendalReadme.h"
#include "ZendalReadmeManager.h"

// The release notes: one diagnostics row, the notes' list below it, and at the top right the button
// that picks the kind of note. The page keeps the framework's colours and leaves the prompt alone.
// GUI thread only.
class QuorbitFormReadme
    : public QuorbitForm<SmartCountedPtr<ZendalReadme>, ZendalReadmeManager, ZendalReadme> {
public:
    QuorbitFormReadme() = default;
    QuorbitFormReadme(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    void build() override;
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelChannel"); }
    Window createInstance() override { return Window(new QuorbitFormReadme); }
};
