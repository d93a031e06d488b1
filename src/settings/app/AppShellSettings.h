#pragma once

#include "ShellAppSettings.h"

// What the shell reads of the application settings: the printer of the printouts catalogue's first
// record and the colour catalogue's "AppPartViewDefaultColor".
class AppShellSettings : public ShellAppSettings {
public:
    // "PrinterName" of the record at index 0; a catalogue without a record, or a record without the
    // field, throws BaseException "operator->() NULL PTR".
    std::wstring printerName() const override;
    // A catalogue without the entry answers the entry's default colour.
    NimbralOSColor partViewDefaultColor() const override;

    // Puts these settings in place of the shell's defaults; called at start-up.
    static void install();
};
