/*
 * Makes shaded buttons and links them into a column in which each button is anchored to its
 * predecessor.
 */
#include "StandardButtons.h"

#include "ZendalLayoutButton.h"
#include "ZendiTextManager.h"

SmartCountedPtr<ZendalLayoutWindow> MakeStandardButton(const wchar_t* id) {
    // One fixed phrase sets the size, so buttons match whatever their own id is.
    const ZendalDataGuid sizeKey(L"Channels");
    return SmartCountedPtr<ZendalLayoutWindow>(
        new ZendalLayoutButton(ZendalDataGuid(id), 0, 0, PhraseDisplayWidth(sizeKey),
                               PhraseDisplayHeight(sizeKey), ZendalLayoutButton::kStyleShaded));
}

// For ids A, B and C, A hangs on the page, B on A and C on B. An empty list adds nothing and
// returns an empty vector.
std::vector<SmartCountedPtr<ZendalLayoutWindow>> AddButtonColumn(ZendalLayoutWindow& page,
                                                                 const std::vector<const wchar_t*>& ids,
                                                                 int firstPlacement, int nextPlacement) {
    std::vector<SmartCountedPtr<ZendalLayoutWindow>> added;
    for (const wchar_t* const id : ids) {
        const SmartCountedPtr<ZendalLayoutWindow> button = MakeStandardButton(id);
        if (added.empty())
            button->setAnchor(&page, firstPlacement);
        else
            button->setAnchor(added.back().get(), nextPlacement);
        page.addChild(button);
        added.push_back(button);
    }
    return added;
}
