#pragma once

#include "LayoutToolbarSubgroup.h"

class ToolbarRow;

// The 50-pixel strip across the top of the vertical desktop: the prompt area over the left row, the
// graph tools for the selected runs right of it, and at the right edge the file menu, feedback, extra
// toolbar, load-cell, speed and display buttons. Red while a main-log error is pending. It follows the
// Coordinator's mode, view and current tool, the run selection and the speed mode as they were at the
// last build. GUI thread only.
class J4VerticalTopToolbar : public LayoutToolbarSubgroup {
public:
    J4VerticalTopToolbar();
    J4VerticalTopToolbar(int x, int y, int width, int height);
    ~J4VerticalTopToolbar() override;

    void build() override;
    // A rebuild of the group is a build.
    void buildButtons() override { build(); }
    void paintBackground(DeviceContext dc) override;
    Window createInstance() override;

private:
    // Answers whether it made "FeedbackButton".
    bool buildRightHandGroup(ToolbarRow& row);
    // False when a pause step holds the test: then nothing more is built.
    bool buildToolButtons(ToolbarRow& row, ZendalLayoutWindow& prompt, bool feedbackMade);
};
