#pragma once

#include "LayoutBreakoutWindow.h"

#include <span>

// The base of the test builder's step-kind popups: a sliding popup (from below) with one 64 x 64 image
// button per step kind of a family in one column, each closing the popup and posting its step-kind key
// for the test editor. A subclass only adds its buttons in its constructor; the editor then fits the
// popup around them and opens it. GUI thread only.
class LayoutTestBuilderPopup : public LayoutBreakoutWindow {
public:
    LayoutTestBuilderPopup(const ZendalDataGuid& id, int x, int y, int width, int height);
    ~LayoutTestBuilderPopup() override;

    // A light grey rounded rectangle over the whole popup, whatever background colour it was given.
    void paintBackground(DeviceContext dc) override;

protected:
    // The families, one popup each.
    enum class Family { kBreak, kBurst, kCycle, kHold, kMessage, kAutomation };
    // One button: the step-kind key it posts and its icon resource.
    struct StepKindButton {
        const wchar_t* key;
        int icon;
    };
    // The family's buttons in their order, all of them (the automation popup leaves some out).
    static std::span<const StepKindButton> familyButtons(Family family);
    // The first button at the popup's gaps (10, 10), each later one below the one before it in `nextMode`
    // (right or left edges aligned, 9 pixels apart).
    void addButtonColumn(std::span<const StepKindButton> buttons, int nextMode);
    // The family's buttons, right edges aligned.
    void addFamilyColumn(Family family) { addButtonColumn(familyButtons(family), kPlaceBelowRightAligned); }
};
