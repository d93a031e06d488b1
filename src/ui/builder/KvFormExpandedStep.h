#pragma once

#include "ZendalLayoutWindow.h"

#include <string>

// The selected step of the current test opened in place in the steps list: a thin host whose content,
// drawing and presses are the step's own. It keeps the test's step-number pick mode in step with the
// focus of the batch fields ("CoefStartingStep", "LastBatchStep"), and takes no pointer input while the
// coefficient picker lies over it (the test's picker flag). All state lives in the current test; the
// editor removes and rebuilds the window at every layout change. GUI thread only.
class KvFormExpandedStep : public ZendalLayoutWindow {
public:
    // The window factory's empty window.
    KvFormExpandedStep();
    // At (x, y), white, named "Unknown"; clears the pick mode and lets the selected step build its editor
    // into it (keepCoefficient keeps the data step's selected result open). The step holds the window by
    // counted pointer, so it is made here rather than by a constructor.
    static SmartCountedPtr<KvFormExpandedStep> make(int x, int y, int width, int height,
                                                    bool keepCoefficient);
    ~KvFormExpandedStep() override;

    // The content is made once, by make.
    void build() override {}

    // ---- Pointer input, refused while the picker is open ----
    // A left press inside while visible; a move or release while this window holds the capture.
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool routePointerToChildren(ZendalLayoutEvent event, int* closeFlag) override;
    // Presses, captured moves and releases inside go to the selected step.
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;

    // ---- Painting: the step's expanded form is the background ----
    void paintBackground(DeviceContext) override {}
    void paintContent(DeviceContext dc) override;

    // ---- Events: the batch fields' focus sets and clears the pick mode; then the children ----
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;

    Window createInstance() override;

private:
    KvFormExpandedStep(int x, int y, int width, int height);
    // This window as its parent holds it; empty outside a tree.
    Window self() const;
    bool isInside(const ZendalLayoutEvent& event) const;
};
