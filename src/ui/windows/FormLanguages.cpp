/*
 * Creates a button of equal size for each entry of kLanguages and links them by anchors, so their
 * order on the page is the order of the array.
 */
#include "FormLanguages.h"

#include "ColorCatalogSource.h"
#include "CoordinatorHost.h"
#include "LayoutLanguageButton.h"
#include "ZendiTextManager.h"

#include <utility>

FormLanguages::FormLanguages(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

FormLanguages::~FormLanguages() = default;

void FormLanguages::build() {
    const ColorCatalogSource& colours = ColorCatalogSource::current();
    if (const auto background = colours.atKey(ZendalDataGuid(L"AppSettingsBackground")))
        setBackgroundColourSettings(background);
    if (const auto text = colours.atKey(ZendalDataGuid(L"AppSettingsText")))
        setTextColourSettings(text);
    CoordinatorHost::current().setManagerPrompt(L"LanguagesSettings");
    // One phrase sets the size of all the buttons, which keeps them even whatever language each
    // one stands for.
    const ZendalDataGuid sizeKey(L"Channels");
    const int buttonWidth = PhraseDisplayWidth(sizeKey);
    const int buttonHeight = PhraseDisplayHeight(sizeKey);
    ZendalLayoutWindow* previous = nullptr;
    for (const wchar_t* language : kLanguages) {
        const Window button(new LayoutLanguageButton(ZendalDataGuid(language), 0, 0, buttonWidth, buttonHeight,
                                                     language));
        // The first button has no predecessor and goes to the top left corner; each later one
        // depends on the button added just before it.
        button->setAnchor(previous, previous ? kPlaceBelowWrapping : kPlaceTopLeft);
        addChild(button);
        previous = button.get();
    }
}

ZendalLayoutWindow::Window FormLanguages::createInstance() {
    // The new page takes over neither position, size, name nor buttons from this one.
    return Window(new FormLanguages());
}
