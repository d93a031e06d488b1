#include "NimbralOSXPTextStyle.h"

#include "SanitizerBuild.h"
#include "ZendiTextConversion.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int kWeight = 500;
// Measured at a large size so the line height scales down without rounding.
constexpr int kMeasuringPixels = 1000;

struct FontKey {
    std::u16string name; // ordered as UTF-16 text
    int size;
    int flags;

    bool operator<(const FontKey& other) const {
        return std::tie(name, size, flags) < std::tie(other.name, other.size, other.flags);
    }
};

struct FontCache {
    std::map<FontKey, PangoFontDescription*> byKey;
    std::vector<PangoFontDescription*> fonts;
    std::vector<int> sizes;
    std::set<const PangoFontDescription*> turned;
};

FontCache& Cache() {
    static auto* const cache = new FontCache;
    return *cache;
}

PangoFontDescription* BaseDescription(int flags) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, NimbralOSXPTextStyle::kFaceName);
    pango_font_description_set_weight(font, static_cast<PangoWeight>(kWeight));
    pango_font_description_set_style(font, (flags & NimbralOSTextStyle::kItalic) ? PANGO_STYLE_ITALIC
                                                                                 : PANGO_STYLE_NORMAL);
    return font;
}

// The line height (ascent + descent) of the face per pixel of its em, once per style kind.
double LineHeightPerEm(int flags) {
    static double perEm[2] = {0.0, 0.0};
    double& known = perEm[(flags & NimbralOSTextStyle::kItalic) ? 1 : 0];
    if (known > 0.0)
        return known;
    PangoFontDescription* font = BaseDescription(flags);
    pango_font_description_set_absolute_size(font, kMeasuringPixels * PANGO_SCALE);
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    const int height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    pango_font_description_free(font);
    known = height > 0 ? static_cast<double>(height) / PANGO_SCALE / kMeasuringPixels : 1.0;
    return known;
}

PangoFontDescription* MakeFont(int size, int flags) {
    PangoFontDescription* font = BaseDescription(flags);
    const double lineHeight = size == 0 ? 16.0 : std::abs(size);
    // A negative size gives the em itself, a positive one the whole line, as font heights do on screens.
    const double em = size < 0 ? lineHeight : lineHeight / LineHeightPerEm(flags);
    pango_font_description_set_absolute_size(font, em * PANGO_SCALE);
    return font;
}

} // namespace

NimbralOSXPTextStyle::NimbralOSXPTextStyle(std::wstring name, int size, int styleFlags)
    : NimbralOSTextStyle(std::move(name), size, styleFlags) {
    FontCache& cache = Cache();
    const FontKey key{Vantrel::Text::ToUtf16(m_name), size, styleFlags};
    if (const auto found = cache.byKey.find(key); found != cache.byKey.end()) {
        m_font = found->second;
        return;
    }
    m_font = MakeFont(size, styleFlags);
    cache.byKey.emplace(key, m_font);
    cache.fonts.push_back(m_font);
    cache.sizes.push_back(size);
    if (styleFlags & kTurned)
        cache.turned.insert(m_font);
}

bool NimbralOSXPTextStyle::isTurned(const PangoFontDescription* font) {
    const FontCache& cache = Cache();
    return !cache.turned.empty() && cache.turned.count(font) != 0;
}

std::uintptr_t NimbralOSXPTextStyle::fontHandleAt(int index) const {
    return reinterpret_cast<std::uintptr_t>(fontDescriptionAt(index));
}

const PangoFontDescription* NimbralOSXPTextStyle::fontDescriptionAt(int index) {
    const FontCache& cache = Cache();
    if (index < 0 || static_cast<std::size_t>(index) >= cache.fonts.size())
        return nullptr;
    return cache.fonts[static_cast<std::size_t>(index)];
}

int NimbralOSXPTextStyle::fontSizeAt(int index) const {
    const FontCache& cache = Cache();
    if (index < 0 || static_cast<std::size_t>(index) >= cache.sizes.size())
        return 0;
    return cache.sizes[static_cast<std::size_t>(index)];
}

int NimbralOSXPTextStyle::fontCount() const {
    return static_cast<int>(Cache().fonts.size());
}

#if defined(VANTREL_ADDRESS_SANITIZER)
// Fontconfig keeps the patterns of the fonts it found for the life of the process and frees none at exit;
// that is not a leak of ours, so the leak checker of sanitizer builds is told to pass over it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
