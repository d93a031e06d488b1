#pragma once

#include "DemoStageControl.h"

#include <vector>

// The colours the status lamp can show.
enum class LampColour { kWhite, kYellow, kGreen, kRed, kBlack };

// Everything one paint of the stage window draws, taken from the controller and the window's own
// state, so that drawing needs no lock.
struct DemoStagePicture {
    struct Control {
        const DemoStageControl* m_control{nullptr};
        bool m_checked{false};
        bool m_pressed{false}; // a push button held down with the pointer on it
    };

    int m_width{0}; // client area
    int m_height{0};
    LampColour m_lamp{LampColour::kYellow};
    bool m_upArrowFilled{false};
    bool m_downArrowFilled{false};
    int m_crossheadOffset{0}; // pixels below the top position
    std::vector<Control> m_controls;
};
