#pragma once

#include <cstdint>
#include <string>

// The operator's feedback: a picture of the whole screen, painted offscreen from the window tree at the
// main window's client size, and a copy of the current test when it is not running, both in the
// diagnostics folder, then the feedback program. INI [Options] "FeedbackButton" -1 turns it off. GUI
// thread only.
class FeedbackScreenshot {
public:
    // "Feedback_YYYYMMDD_hhmmss.png" of the local time of the seconds since 1970.
    static std::wstring fileName(std::int64_t seconds);
    // The picture's path in the data folder, empty when nothing was written.
    static std::wstring take();
};
