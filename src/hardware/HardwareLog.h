#pragma once

#include <string>

// Where the stand hardware writes its diagnostics: the shared-memory debug log. A test puts a double in
// its place (ZendalInstanceSeam) to read what was written. Any thread may write.
class HardwareLog {
public:
    HardwareLog() = default;
    HardwareLog(const HardwareLog&) = delete;
    HardwareLog& operator=(const HardwareLog&) = delete;
    virtual ~HardwareLog();

    // One line or more of UTF-8 text, written as given.
    virtual void writeText(const std::string& text);
    // Whether written text goes anywhere; a double takes everything.
    virtual bool takesText();

    // Writes through the double when one is in place.
    static void write(const std::string& text);
    // Whether a line written now would be kept (a double in place, or a viewer running): a line made at
    // every sample is built only then. Whether the viewer runs is looked at as each frame begins (FrameFact).
    static bool wanted();
};
