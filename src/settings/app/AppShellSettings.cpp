/*
 * Answers the shell's questions from the printouts catalogue and the colour catalogue, through one
 * object that install hands over.
 */
#include "AppShellSettings.h"

#include "ColorManagerCatalogSource.h"
#include "PrintoutsManager.h"

namespace {

const ZendalDataGuid kPartViewDefaultColor(L"AppPartViewDefaultColor");

} // namespace

std::wstring AppShellSettings::printerName() const {
    return PrintoutsManager::instance().printouts()->fieldText(L"PrinterName");
}

NimbralOSColor AppShellSettings::partViewDefaultColor() const {
    static const ColorManagerCatalogSource colours;
    return colours.colourOf(kPartViewDefaultColor);
}

void AppShellSettings::install() {
    // Static, so the address handed over stays valid after this returns.
    static AppShellSettings settings;
    ShellAppSettings::install(&settings);
}
