/*
 * Keeps one colour as decimal text and turns it into numbers each time it is read. Reading bridges
 * missing fields with defaults from ColorManager; writing does not, and ends by marking a redraw
 * as pending.
 */
#include "ColorSettings.h"

#include "ColorManager.h"
#include "RedrawRequest.h"
#include "RequestRedraw.h"

namespace {

std::wstring DecimalText(std::int32_t value) {
    return std::to_wstring(value);
}

} // namespace

ColorSettings::ColorSettings(const ZendalDataGuid& key, std::int32_t red, std::int32_t green,
                             std::int32_t blue, std::int32_t alpha) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"ColorR", DecimalText(red), 1, 6, 8, 0);
    addField(L"ColorG", DecimalText(green), 1, 6, 8, 0);
    addField(L"ColorB", DecimalText(blue), 1, 6, 8, 0);
    addField(L"ColorA", DecimalText(alpha), 1, 6, 8, 0);
    addField(L"ColorIsSel", L"0", 0);
}

std::int32_t ColorSettings::partOr(const wchar_t* field, std::int32_t fallback) const {
    // holdsField asks without leaving an empty entry, so painting changes nothing.
    auto& self = const_cast<ColorSettings&>(*this);
    return self.holdsField(field) ? self.atKey(field)->toInt() : fallback;
}

ColorValue ColorSettings::colour() const {
    auto& self = const_cast<ColorSettings&>(*this);
    ColorValue fallback;
    // The default is looked up only when a part is missing, because the lookup may write to the
    // log. With "ColorG" missing, red and blue still come from the record and only green from the
    // default.
    if (!self.holdsField(L"ColorR") || !self.holdsField(L"ColorG") || !self.holdsField(L"ColorB")) {
        const ZendalDataGuid key = self.holdsField(L"cId") ? self.recordKey() : ZendalDataGuid();
        fallback = ColorManager::fallbackColour(key);
    }
    return {partOr(L"ColorR", fallback.m_red), partOr(L"ColorG", fallback.m_green),
            partOr(L"ColorB", fallback.m_blue), 0, false};
}

void ColorSettings::setColour(ColorValue colour) {
    atKey(L"ColorR")->fromInt(colour.m_red);
    atKey(L"ColorG")->fromInt(colour.m_green);
    atKey(L"ColorB")->fromInt(colour.m_blue);
    // Reached only after all three parts were written; a missing field throws before a repaint is
    // asked for.
    CurrentRedrawRequest().setPending();
}
