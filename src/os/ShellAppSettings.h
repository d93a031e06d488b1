#pragma once

#include "NimbralOSColor.h"

#include <source_location>
#include <string>

// What the shell reads of the application settings (the printouts record and the colour catalogue).
// The settings subsystem sits above this folder and installs the real reader at start-up; until then
// the defaults answer as the built-in records would: the system's default printer, black parts.
class ShellAppSettings {
public:
    static constexpr const wchar_t* kNoPrinter = L"NoPrinter";

    ShellAppSettings() = default;
    ShellAppSettings(const ShellAppSettings&) = delete;
    ShellAppSettings& operator=(const ShellAppSettings&) = delete;
    virtual ~ShellAppSettings() = default;

    // The reader in use: a test double (ZendalInstanceSeam), else the installed one, else the defaults.
    static ShellAppSettings& instance();
    // Null goes back to the defaults. The reader must outlive its use.
    static void install(ShellAppSettings* settings,
                        std::source_location where = std::source_location::current());

    // "PrinterName" of the first printouts record; "NoPrinter" stands for the system's default printer.
    // The installed reader throws BaseException "operator->() NULL PTR" for a missing record or field.
    virtual std::wstring printerName() const { return kNoPrinter; }
    // The colour of the entry "AppPartViewDefaultColor", the colour of every new graphical object.
    virtual NimbralOSColor partViewDefaultColor() const { return {}; }
};
