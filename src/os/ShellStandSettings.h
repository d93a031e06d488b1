#pragma once

#include <source_location>
#include <string>

// What the shell reads of the stand and test settings (the desktop and display-format records). The
// settings subsystem sits above this folder and installs the real reader at start-up; until then the
// defaults answer as records with no such values would: the keyboard may open, dates are day first.
class ShellStandSettings {
public:
    virtual ~ShellStandSettings() = default;

    // The reader in use: a test double, else the installed one, else the defaults.
    static ShellStandSettings& instance();
    static void install(ShellStandSettings* settings,
                        std::source_location where = std::source_location::current());

    // DesktopSettings "DisplayKeyboard" of the current desktop record.
    virtual std::wstring desktopDisplayKeyboard() const { return {}; }
    // DisplayFormatSettings "DateMode" of the current display-format record.
    virtual std::wstring displayDateMode() const { return {}; }
};
