#pragma once

#include "ColorEntry.h"
#include "NimbralOSColor.h"
#include "SettingsRecord.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>

// The colour value of the window framework: red, green, blue, a fourth value and a flag.
using ColorValue = NimbralOSColor;

// One named colour of the interface: "cId" (the colour's name), "ColorR", "ColorG", "ColorB",
// "ColorA" (stored and edited, never painted with) and "ColorIsSel" (the row mark of the colour page).
// A window bound to the record reads `colour` each time it paints.
class ColorSettings : public SettingsRecord, public ColorEntry {
public:
    // Empty, as a record read from the settings file starts.
    ColorSettings() = default;
    ColorSettings(const ZendalDataGuid& key, std::int32_t red, std::int32_t green, std::int32_t blue,
                  std::int32_t alpha);

    std::wstring elementName() const override { return L"colorSettings"; }

    // Red, green and blue as numbers (0 for a text that is not one, no limit to 0..255); the fourth
    // value 0 and the flag cleared. A part whose field is missing takes the colour's default (0 for a
    // name without one), so a damaged record never stops a window from painting.
    ColorValue colour() const override;
    // Writes red, green and blue as decimal text and asks for a repaint; "ColorA", "ColorIsSel" and the
    // value's fourth value and flag are left alone. A missing field throws, after the ones before it
    // were written.
    void setColour(ColorValue colour) override;

private:
    std::int32_t partOr(const wchar_t* field, std::int32_t fallback) const;
};
