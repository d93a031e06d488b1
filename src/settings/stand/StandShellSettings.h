#pragma once

#include "ShellStandSettings.h"

// The shell's view of the desktop and display-format records: "DisplayKeyboard" of the desktop record
// and "DateMode" of the current notation, read afresh at every call. A record or field that is missing
// answers as the shell's defaults do (empty), so a date or the keyboard button never throws.
class StandShellSettings : public ShellStandSettings {
public:
    std::wstring desktopDisplayKeyboard() const override;
    std::wstring displayDateMode() const override;

    // Makes the shell read these records; the application calls it at start-up.
    static void install();
};
