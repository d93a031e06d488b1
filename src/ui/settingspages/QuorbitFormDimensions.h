#pragma once

#include "QuorbitDimension.h"
#include "QuorbitDimensionManager.h"
#include "QuorbitForm.h"

// The named values of the readout, one at a time; each store raises the stored record's changed flag.
// GUI thread only.
class QuorbitFormDimensions
    : public QuorbitForm<SmartCountedPtr<QuorbitDimension>, QuorbitDimensionManager, QuorbitDimension> {
public:
    QuorbitFormDimensions() = default;
    QuorbitFormDimensions(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    bool titleAsHeading() override { return false; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"DimensionsSettings"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelDimension"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"DimensionName"); }
    void afterCommit(RecordPtr record) override { record->setChanged(true); }
    Window createInstance() override { return Window(new QuorbitFormDimensions); }
};
