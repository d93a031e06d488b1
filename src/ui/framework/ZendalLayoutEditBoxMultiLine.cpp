/*
 * Draws a wrapped edit box in one of three ways: the editor paints itself while the box has the
 * focus, otherwise the stored value is drawn, or the hint phrase when that value is empty.
 */
#include "ZendalLayoutEditBoxMultiLine.h"

#include "ColorCatalogSource.h"
#include "NimbralOSDeviceContext.h"
#include "ZendalData.h"
#include "ZendalEditing.h"

#include <utility>

namespace {
using AppColorKeys::kAppColorHint;
using AppColorKeys::kAppColorText;
} // namespace

ZendalLayoutEditBoxMultiLine::ZendalLayoutEditBoxMultiLine(const ZendalDataGuid& key, int x, int y, int width,
                                                           int height, SmartCountedPtr<ZendalData> value,
                                                           SmartCountedPtr<ZendalEditing> editor,
                                                           const ZendalDataGuid& hintKey)
    : ZendalLayoutEditBox(key, x, y, width, height, std::move(value), std::move(editor), hintKey, false) {}

void ZendalLayoutEditBoxMultiLine::paintContent(DeviceContext dc) {
    NimbralOSDeviceContext& surface = *dc;
    // With the focus, the text being typed lives in the editor and the value may still be the old
    // one, so the value is not drawn here.
    if (isFocused()) {
        // The editor blinks its own caret here.
        editor()->paint(dc, textStyle(), true);
        return;
    }
    const std::wstring valueText = value()->toWideString();
    const ColorCatalogSource& colours = ColorCatalogSource::current();
    // The hint needs both a text style and a hint key; without either, the empty value goes
    // through the normal text call below.
    if (valueText.empty() && textStyle() && !hintKey().isEmpty()) {
        surface.drawPhraseBlock(5, 3, width() - 3, height() - 1, colours.colourOf(kAppColorHint), hintKey(),
                                textStyle());
        return;
    }
    surface.drawTextBlock(5, 3, width() - 3, height() - 1, colours.colourOf(kAppColorText), valueText,
                          textStyle());
}
