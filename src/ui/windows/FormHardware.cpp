/*
 * Turns the text lines handed out by the hardware manager into a chain of plain labels, each
 * hanging from the one before it, after setting the prompt and the settings colours.
 */
#include "FormHardware.h"

#include "ColorCatalogSource.h"
#include "CoordinatorHost.h"
#include "HardwareManager.h"
#include "ZendalLayoutLabel.h"

FormHardware::FormHardware(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

FormHardware::~FormHardware() = default;

void FormHardware::build() {
    setFirstChildPlacement(kPlaceTopLeft);
    CoordinatorHost::current().setManagerPrompt(L"HardwareHeader");
    const ColorCatalogSource& colours = ColorCatalogSource::current();
    if (const auto background = colours.atKey(ZendalDataGuid(L"AppSettingsBackground")))
        setBackgroundColourSettings(background);
    if (const auto text = colours.atKey(ZendalDataGuid(L"AppSettingsText")))
        setTextColourSettings(text);
    HardwareManager& hardware = HardwareManager::instance();
    ZendalLayoutWindow* previous = this;
    for (std::int32_t line = 0;; ++line) {
        std::wstring text = hardware.infoLine(line);
        if (text.empty())
            break;
        const SmartCountedPtr<ZendalLayoutLabel> label(
            new ZendalLayoutLabel(0, 0, width() - 20, kLineHeight, std::move(text), false, false));
        // The first label is anchored to the page itself and relies on the first-child placement
        // set at the start.
        label->setAnchor(previous, previous == this ? kPlaceNone : kPlaceBelow);
        label->setPlainLine();
        addChild(Window(label));
        previous = label.get();
    }
}

ZendalLayoutWindow::Window FormHardware::createInstance() {
    return Window(new FormHardware(x(), y(), width(), height()));
}
