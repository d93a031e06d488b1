#pragma once

#include "NimbralOSTextStyle.h"

#include <pango/pango-font.h>

// A text style whose font is a Pango font description, taken from a process-wide cache keyed by
// (name, size, flags) so every window that asks for the same style shares one font. Every face is
// DejaVu Sans (fontconfig's stand-in for the faces the screens name); the name only keys the cache. The
// size is the height of a line (ascent plus descent) in pixels; bit 0 of the flags makes the font italic,
// bit 1 marks text drawn turned by 90 degrees. Fonts are never freed. GUI thread only.
class NimbralOSXPTextStyle : public NimbralOSTextStyle {
public:
    static constexpr const char* kFaceName = "DejaVu Sans";

    NimbralOSXPTextStyle(std::wstring name, int size, int styleFlags);

    std::uintptr_t fontHandleAt(int index) const override;
    std::uintptr_t fontHandle() const override { return reinterpret_cast<std::uintptr_t>(m_font); }
    int fontSizeAt(int index) const override;
    int fontCount() const override;

    const PangoFontDescription* fontDescription() const { return m_font; }
    static const PangoFontDescription* fontDescriptionAt(int index);
    // Whether the font was made for a style turned by 90 degrees.
    static bool isTurned(const PangoFontDescription* font);

private:
    PangoFontDescription* m_font = nullptr;
};
