#include "DeviceContextText.h"

#include "CoverageCompositing.h"
#include "NimbralOSIcon.h"
#include "NimbralOSImage.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "OSMainAccess.h"
#include "WholePixelPicture.h"
#include "ZendalDataGuid.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The layout flags of the screens' text primitive.
enum TextFormat : unsigned {
    kLeftAligned = 0x0,
    kCentred = 0x1,
    kRightAligned = 0x2,
    kVerticallyCentred = 0x4,
    kWordBreak = 0x10,
    kSingleLine = 0x20,
    kMeasureOnly = 0x400,
};
constexpr unsigned kOneLine = kSingleLine | kWordBreak | kVerticallyCentred;
constexpr unsigned kMeasuring = kMeasureOnly | kWordBreak | kCentred;

constexpr int kIconSign = 444;
constexpr int kIconPlain = 445;
constexpr int kBitmapSign = 535;
constexpr int kBitmapPlain = 537;
constexpr int kLoadKindWithoutSignMode = 23;
// The line height of the font a device context starts with.
constexpr int kPlainFontPixels = 13;
constexpr double kQuarterTurn = 1.57079632679489661923;

constexpr NimbralOSColor kNumberGrey{192, 192, 192, 0, false};
constexpr NimbralOSColor kFractionGrey{128, 128, 128, 0, false};
using NimbralOSColors::kBlack;
constexpr NimbralOSColor kCaretBlue{0, 0, 255, 0, false};

double TextColorChannel(std::int32_t value) {
    return (value & 0xFF) / 255.0;
}

// One context for measuring and drawing alike, with whole-pixel advances, so a width measured for layout
// is the width drawn on every surface.
PangoContext* TextContext() {
    static PangoContext* const context = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return context;
}

const PangoFontDescription* PlainFont() {
    static PangoFontDescription* const font = [] {
        PangoFontDescription* made = pango_font_description_new();
        pango_font_description_set_family(made, "DejaVu Sans");
        pango_font_description_set_absolute_size(made, kPlainFontPixels * PANGO_SCALE);
        return made;
    }();
    return font;
}

const PangoFontDescription* FontFromHandle(std::uintptr_t handle) {
    const auto* const font = reinterpret_cast<const PangoFontDescription*>(handle);
    return font ? font : PlainFont();
}

const PangoFontDescription* FontOf(const DeviceContextText::Style& style) {
    return FontFromHandle(style->fontHandle());
}

const PangoFontDescription* FontAt(const DeviceContextText::Style& style, int index) {
    return FontFromHandle(style->fontHandleAt(index));
}

struct TextExtent {
    int width = 0;
    int height = 0;
};

// How a layout breaks its text: one paragraph, wrapped at words (the alignment and width count then), or
// as it stands.
enum class Breaking : unsigned char { OneParagraph, WrappedLeft, WrappedCentred, WrappedRight, AsItStands };

Breaking BreakingOf(unsigned format) {
    if (format & kSingleLine)
        return Breaking::OneParagraph;
    if (!(format & kWordBreak))
        return Breaking::AsItStands;
    return (format & kCentred)        ? Breaking::WrappedCentred
           : (format & kRightAligned) ? Breaking::WrappedRight
                                      : Breaking::WrappedLeft;
}

bool IsWrapped(Breaking breaking) {
    return breaking == Breaking::WrappedLeft || breaking == Breaking::WrappedCentred ||
           breaking == Breaking::WrappedRight;
}

// A glyph's coverage as Cairo's image backend composites it, trimmed to its ink: a byte a pixel, row by
// row (none for a glyph without ink), and its top left from the glyph's origin. A glyph that is not a plain
// grey mask (colour, sub-pixel) is not usable.
struct GlyphMask {
    bool usable = false;
    std::vector<unsigned char> coverage;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The glyphs of one run of a laid-out text in Pango's units: the run's origin (its line's left plus the
// runs before it, and the line's baseline) and each glyph's place from there.
struct GlyphRun {
    struct Glyph {
        unsigned long index;
        int x;
        int y;
    };
    cairo_scaled_font_t* font;
    int x;
    int y;
    std::vector<Glyph> glyphs;
};

struct PlacedGlyph {
    const GlyphMask* mask; // kept for the process
    int left;
    int top;
};

// A text laid out in a font: its Pango layout (shaped once), its pixel size and, where Pango's renderer
// would only show plain glyphs, those glyphs ready to show again.
struct LaidOutText {
    PangoLayout* layout = nullptr;
    TextExtent extent;
    bool wrapped = false;
    bool glyphsOnly = false;
    // Plain glyphs on whole pixels whose masks neither overlap nor miss: written straight into a picture.
    bool composable = false;
    std::vector<GlyphRun> runs;
    // When composable, the masks with ink in the order Cairo shows them, each at its top left from the
    // text's: one list to walk at every draw.
    std::vector<PlacedGlyph> placed;
};

void FreeGlyphRuns(std::vector<GlyphRun>& runs) {
    for (const GlyphRun& run : runs)
        cairo_scaled_font_destroy(run.font);
    runs.clear();
}

// Whether a run's attributes are only those Pango adds itself for shaping and breaking (a single-paragraph
// layout shows its line breaks; hyphens), which its renderer passes over.
bool OnlyShapingAttributes(const GSList* attributes) {
    for (const GSList* each = attributes; each; each = each->next) {
        const PangoAttrType type = static_cast<const PangoAttribute*>(each->data)->klass->type;
        if (type != PANGO_ATTR_SHOW && type != PANGO_ATTR_INSERT_HYPHENS)
            return false;
    }
    return true;
}

// The runs of the layout as Pango's renderer places them, line by line from its iterator; false (and no
// runs) where the renderer would do more than show glyphs: attributes, shifted runs, unknown glyphs.
bool CollectGlyphRuns(PangoLayout* layout, std::vector<GlyphRun>& runs) {
    PangoLayoutIter* const iter = pango_layout_get_iter(layout);
    bool plain = true;
    do {
        PangoRectangle logical;
        PangoLayoutLine* const line = pango_layout_iter_get_line_readonly(iter);
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        int runX = 0;
        for (GSList* each = line->runs; each && plain; each = each->next) {
            const auto* const run = static_cast<const PangoGlyphItem*>(each->data);
            PangoFont* const font = run->item->analysis.font;
            cairo_scaled_font_t* const scaled = font && PANGO_IS_CAIRO_FONT(font)
                                                    ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font))
                                                    : nullptr;
            if (!OnlyShapingAttributes(run->item->analysis.extra_attrs) || run->y_offset != 0 ||
                run->start_x_offset != 0 || run->end_x_offset != 0 || !scaled ||
                cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
                plain = false;
                break;
            }
            GlyphRun drawn{cairo_scaled_font_reference(scaled), logical.x + runX, baseline, {}};
            int position = 0;
            for (int index = 0; index < run->glyphs->num_glyphs; ++index) {
                const PangoGlyphInfo& glyph = run->glyphs->glyphs[index];
                if (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG)
                    plain = false;
                else if (glyph.glyph != PANGO_GLYPH_EMPTY)
                    drawn.glyphs.push_back(
                        {glyph.glyph, position + glyph.geometry.x_offset, glyph.geometry.y_offset});
                position += glyph.geometry.width;
            }
            runs.push_back(std::move(drawn));
            runX += position;
        }
    } while (plain && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (!plain)
        FreeGlyphRuns(runs);
    return plain;
}

// ---- glyphs written straight into the picture

// The masks of the glyphs drawn so far, taken once from Cairo's own drawing of each glyph alone. Every font
// with a mask is kept referenced, so no other font takes its address while its masks are kept.
class GlyphMasks {
public:
    static GlyphMasks& instance() {
        static auto* const masks = new GlyphMasks;
        return *masks;
    }

    const GlyphMask& find(cairo_scaled_font_t* font, unsigned long index) {
        const Key key{font, index};
        if (const auto found = m_masks.find(key); found != m_masks.end())
            return found->second;
        if (m_fonts.insert(font).second)
            cairo_scaled_font_reference(font);
        return m_masks.emplace(key, Take(font, index)).first->second;
    }

private:
    using Key = std::pair<cairo_scaled_font_t*, unsigned long>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.first) ^
                   (std::hash<unsigned long>()(key.second) * 0x9e3779b97f4a7c15ULL);
        }
    };

    GlyphMasks() = default;

    // Cairo draws the glyph alone in opaque white over a clear picture with room around its ink: each
    // pixel's alpha is then the glyph's coverage, and a grey mask leaves every channel equal to it.
    static GlyphMask Take(cairo_scaled_font_t* font, unsigned long index) {
        GlyphMask mask;
        cairo_font_options_t* const options = cairo_font_options_create();
        cairo_scaled_font_get_font_options(font, options);
        const bool grey = cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_GRAY;
        cairo_font_options_destroy(options);
        if (!grey || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
            return mask;
        cairo_glyph_t glyph{index, 0.0, 0.0};
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(font, &glyph, 1, &ink);
        constexpr int kRoom = 4;
        constexpr double kLargest = 4096.0;
        if (!(std::abs(ink.x_bearing) < kLargest && std::abs(ink.y_bearing) < kLargest && ink.width >= 0.0 &&
              ink.width < kLargest && ink.height >= 0.0 && ink.height < kLargest))
            return mask;
        const int originX = kRoom - static_cast<int>(std::floor(ink.x_bearing));
        const int originY = kRoom - static_cast<int>(std::floor(ink.y_bearing));
        const int width = static_cast<int>(std::ceil(ink.width)) + 2 * kRoom + 1;
        const int height = static_cast<int>(std::ceil(ink.height)) + 2 * kRoom + 1;
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* const cairo = cairo_create(surface);
        cairo_set_scaled_font(cairo, font);
        cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
        glyph.x = originX;
        glyph.y = originY;
        cairo_show_glyphs(cairo, &glyph, 1);
        const bool drawn = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cairo);
        cairo_surface_flush(surface);
        const unsigned char* const data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const auto at = [data, stride](int x, int y) {
            return *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride +
                                                           x * 4);
        };
        bool plain = drawn && data;
        int left = width, top = height, right = 0, bottom = 0;
        for (int y = 0; plain && y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = at(x, y);
                const std::uint32_t alpha = pixel >> 24;
                if (pixel != alpha * 0x01010101u ||
                    (alpha != 0 && (x == 0 || y == 0 || x == width - 1 || y == height - 1))) {
                    plain = false;
                    break;
                }
                if (alpha != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
            }
        if (plain && right > left) {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    mask.coverage.push_back(static_cast<unsigned char>(at(x, y) >> 24));
            mask.left = left - originX;
            mask.top = top - originY;
            mask.width = right - left;
            mask.height = bottom - top;
        }
        cairo_surface_destroy(surface);
        mask.usable = plain;
        return mask;
    }

    std::unordered_map<Key, GlyphMask, KeyHash> m_masks;
    std::unordered_set<cairo_scaled_font_t*> m_fonts;
};

// Whether the runs can be written straight into a picture: every glyph on a whole pixel with a usable mask,
// and no two masks of one run overlapping (Cairo adds overlapping masks of one show before it composites
// them; apart, each is composited over the picture in turn, which is what is done here).
// The masks are listed in `placed`.
bool Composable(const std::vector<GlyphRun>& runs, std::vector<PlacedGlyph>& placed) {
    const auto overlap = [](const PlacedGlyph& one, const PlacedGlyph& other) {
        return one.left < other.left + other.mask->width && other.left < one.left + one.mask->width &&
               one.top < other.top + other.mask->height && other.top < one.top + one.mask->height;
    };
    placed.clear();
    for (const GlyphRun& run : runs) {
        if (run.x % PANGO_SCALE != 0 || run.y % PANGO_SCALE != 0)
            return false;
        const std::size_t runBegin = placed.size();
        for (const GlyphRun::Glyph& glyph : run.glyphs) {
            if (glyph.x % PANGO_SCALE != 0 || glyph.y % PANGO_SCALE != 0)
                return false;
            const GlyphMask& mask = GlyphMasks::instance().find(run.font, glyph.index);
            if (!mask.usable)
                return false;
            if (mask.coverage.empty())
                continue;
            const PlacedGlyph here{&mask, (run.x + glyph.x) / PANGO_SCALE + mask.left,
                                   (run.y + glyph.y) / PANGO_SCALE + mask.top};
            for (std::size_t other = runBegin; other < placed.size(); ++other)
                if (overlap(here, placed[other]))
                    return false;
            placed.push_back(here);
        }
    }
    return true;
}

// Where a text is drawn: a Cairo context alone, or a device context's, whose clip Cairo gets only when it
// draws.
struct TextTarget {
    cairo_t* cairo = nullptr;
    const NimbralOSXPDeviceContext* dc = nullptr;

    static TextTarget Of(const NimbralOSXPDeviceContext& dc) { return {dc.pathContext(), &dc}; }
    // Cairo to draw with, its clip up to date.
    cairo_t* drawing() const { return dc ? dc->syncedCairo() : cairo; }
    std::optional<WholePixelPicture> pixels() const {
        return dc ? dc->pixels() : WholePixelPicture::Of(cairo);
    }
};

// Composites the text's glyphs with its top left at the point, clipped to the rectangle, in the colour,
// straight into the picture, as Cairo's image backend would show them: false (nothing drawn) where the
// picture or the text does not allow it.
bool CompositeGlyphs(const TextTarget& target, const LaidOutText& text, int x, int y, int left, int top,
                     int right, int bottom, NimbralOSColor colour) {
    // Text placed far away goes through Cairo: whole-pixel places could overflow there.
    constexpr int kFarAway = 1 << 24;
    if (!text.composable || std::abs(x) > kFarAway || std::abs(y) > kFarAway)
        return false;
    std::optional<WholePixelPicture> picture = target.pixels();
    if (!picture || !picture->data())
        return false;
    // The clip's parts (apart from each other) in device pixels. Kept from text to text (GUI thread only).
    static std::vector<WholePixelPicture::Box> parts;
    parts.clear();
    picture->forEachPart(left, top, std::max(right - left, 0), std::max(bottom - top, 0),
                         [](const WholePixelPicture::Box& part) { parts.push_back(part); });
    unsigned char* const data = picture->data();
    const int stride = picture->stride();
    const int originX = x + picture->shiftX();
    const int originY = y + picture->shiftY();
    for (const PlacedGlyph& glyph : text.placed) {
        const GlyphMask& mask = *glyph.mask;
        const int glyphLeft = originX + glyph.left;
        const int glyphTop = originY + glyph.top;
        for (const WholePixelPicture::Box& part : parts) {
            const int fromX = std::max(glyphLeft, part.left);
            const int fromY = std::max(glyphTop, part.top);
            const int toX = std::min(glyphLeft + mask.width, part.right);
            const int toY = std::min(glyphTop + mask.height, part.bottom);
            if (toX <= fromX || toY <= fromY)
                continue;
            CompositeCoverage(data + static_cast<std::ptrdiff_t>(fromY) * stride + fromX * 4, stride,
                              mask.coverage.data() +
                                  static_cast<std::ptrdiff_t>(fromY - glyphTop) * mask.width +
                                  (fromX - glyphLeft),
                              mask.width, toX - fromX, toY - fromY, colour.rgb());
        }
    }
    return true;
}

// Draws the laid-out text with its top left at the point, as pango_cairo_show_layout would: the same glyphs
// in the same fonts at the same places, worked out in the same order.
void ShowLaidOut(cairo_t* cairo, const LaidOutText& text, int x, int y) {
    // A surface that keeps the text with its glyphs (PDF) gets it through Pango, which maps the two.
    if (!text.glyphsOnly || cairo_surface_has_show_text_glyphs(cairo_get_target(cairo))) {
        cairo_move_to(cairo, x, y);
        pango_cairo_show_layout(cairo, text.layout);
        return;
    }
    // Pango leaves the current point where the text began.
    cairo_move_to(cairo, x, y);
    std::vector<cairo_glyph_t> glyphs;
    for (const GlyphRun& run : text.runs) {
        const double baseX = static_cast<double>(x) + static_cast<double>(run.x) / PANGO_SCALE;
        const double baseY = static_cast<double>(y) + static_cast<double>(run.y) / PANGO_SCALE;
        glyphs.clear();
        for (const GlyphRun::Glyph& glyph : run.glyphs)
            glyphs.push_back({glyph.index, baseX + static_cast<double>(glyph.x) / PANGO_SCALE,
                              glyph.y == 0 ? baseY : baseY + static_cast<double>(glyph.y) / PANGO_SCALE});
        cairo_set_scaled_font(cairo, run.font);
        cairo_show_glyphs(cairo, glyphs.data(), static_cast<int>(glyphs.size()));
    }
}

PangoLayout* NewLayout(const PangoFontDescription* font, std::wstring_view text, Breaking breaking,
                       int width) {
    PangoLayout* layout = pango_layout_new(TextContext());
    pango_layout_set_font_description(layout, font);
    const std::string utf8 = Vantrel::Text::ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (breaking == Breaking::OneParagraph) {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    } else if (IsWrapped(breaking)) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout, breaking == Breaking::WrappedCentred ? PANGO_ALIGN_CENTER
                                           : breaking == Breaking::WrappedRight ? PANGO_ALIGN_RIGHT
                                                                                : PANGO_ALIGN_LEFT);
    }
    return layout;
}

// The layouts of the texts drawn and measured lately, so a repaint draws and measures the same texts
// without shaping them again (shaping is most of a text's cost). Keyed by font handle, text, breaking
// and, for wrapped text, width. Two generations: a text is looked up in the current one, then in the
// previous one (and moved up); when the current one is full, the previous one is freed and the current
// one takes its place, so the latest kGenerationSize texts always stay and at most twice as many are kept.
// Font handles live for the process (NimbralOSXPTextStyle never frees a font); one that is freed must
// empty the cache first (DeviceContextText::ForgetLaidOutTexts).
class LaidOutTexts {
public:
    static constexpr std::size_t kGenerationSize = 4096;

    static LaidOutTexts& instance() {
        static auto* const cache = new LaidOutTexts;
        return *cache;
    }

    const LaidOutText& find(const PangoFontDescription* font, std::wstring_view text, unsigned format,
                            int width) {
        const Breaking breaking = BreakingOf(format);
        const KeyView wanted{font, text, breaking, IsWrapped(breaking) ? std::max(width, 1) : 0};
        const std::size_t hash = Hash()(wanted);
        RecentSet& recent = m_recent[hash % kRecentSets];
        for (const Recent& way : recent)
            if (way.entry && way.hash == hash && way.entry->first.view() == wanted)
                return way.entry->second;
        // The newer way stays; the older one gives way.
        const auto remembered = [&recent, hash](const Generation::value_type& entry) -> const LaidOutText& {
            recent[1] = recent[0];
            recent[0] = {hash, &entry};
            return entry.second;
        };
        if (const auto found = m_current.find(wanted); found != m_current.end())
            return remembered(*found);
        Generation::node_type earlier;
        if (const auto found = m_previous.find(wanted); found != m_previous.end())
            earlier = m_previous.extract(found);
        if (m_current.size() >= kGenerationSize) {
            Free(m_previous);
            m_previous = std::move(m_current);
            m_current.clear();
            forgetRecent();
        }
        if (earlier)
            return remembered(*m_current.insert(std::move(earlier)).position);
        LaidOutText made{
            NewLayout(font, text, breaking, wanted.width), {}, IsWrapped(breaking), false, false, {}, {}};
        pango_layout_get_pixel_size(made.layout, &made.extent.width, &made.extent.height);
        made.glyphsOnly = m_showsGlyphs && CollectGlyphRuns(made.layout, made.runs);
        made.composable = made.glyphsOnly && Composable(made.runs, made.placed);
        if (!made.composable)
            made.placed.clear();
        return remembered(*m_current.emplace(Key(font, text, breaking, wanted.width), std::move(made)).first);
    }

    void clear() {
        forgetRecent();
        Free(m_current);
        Free(m_previous);
    }
    void setShowsGlyphs(bool shows) {
        clear();
        m_showsGlyphs = shows;
    }

private:
    struct KeyView {
        const PangoFontDescription* font;
        std::wstring_view text;
        Breaking breaking;
        int width;
        bool operator==(const KeyView&) const = default;
    };
    // A short text (most are numbers) is kept in the key itself, so a lookup compares it where it finds the
    // key, without reading another place in memory.
    class Key {
    public:
        Key(const PangoFontDescription* font, std::wstring_view text, Breaking breaking, int width)
            : m_font(font), m_size(text.size()), m_breaking(breaking), m_width(width) {
            if (m_size <= kShort)
                std::copy(text.begin(), text.end(), m_short.begin());
            else
                m_long.assign(text);
        }
        KeyView view() const {
            return {m_font, m_size <= kShort ? std::wstring_view(m_short.data(), m_size) : m_long, m_breaking,
                    m_width};
        }

    private:
        static constexpr std::size_t kShort = 15;
        const PangoFontDescription* m_font;
        std::size_t m_size;
        Breaking m_breaking;
        int m_width;
        std::array<wchar_t, kShort> m_short{};
        std::wstring m_long;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const {
            std::size_t hash = std::hash<std::wstring_view>()(key.text);
            for (const std::size_t part :
                 {std::hash<const void*>()(key.font), static_cast<std::size_t>(key.breaking),
                  static_cast<std::size_t>(key.width)})
                hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
            return hash;
        }
        std::size_t operator()(const Key& key) const { return (*this)(key.view()); }
    };
    struct Equal {
        using is_transparent = void;
        template <class First, class Second> bool operator()(const First& first, const Second& second) const {
            return View(first) == View(second);
        }
        static KeyView View(const KeyView& key) { return key; }
        static KeyView View(const Key& key) { return key.view(); }
    };
    using Generation = std::unordered_map<Key, LaidOutText, Hash, Equal>;
    // The current generation's texts by hash, two a set: a repaint finds its texts here, reading one set
    // and the text, without walking the map's buckets and chains; two texts of a hash's set (the page's
    // and another list's) do not push each other out.
    struct Recent {
        std::size_t hash = 0;
        const Generation::value_type* entry = nullptr;
    };
    using RecentSet = std::array<Recent, 2>;
    static constexpr std::size_t kRecentSets = 2 * kGenerationSize;

    void forgetRecent() { m_recent.assign(kRecentSets, RecentSet{}); }

    static void Free(Generation& generation) {
        for (auto& [key, text] : generation) {
            FreeGlyphRuns(text.runs);
            g_object_unref(text.layout);
        }
        generation.clear();
    }

    Generation m_current;
    Generation m_previous;
    std::vector<RecentSet> m_recent = std::vector<RecentSet>(kRecentSets);
    bool m_showsGlyphs = true;
};

const LaidOutText& LaidOut(const PangoFontDescription* font, std::wstring_view text, unsigned format,
                           int width) {
    return LaidOutTexts::instance().find(font, text, format, width);
}

int MeasureWidth(const PangoFontDescription* font, std::wstring_view text) {
    if (text.empty())
        return 0;
    return LaidOut(font, text, kSingleLine, 0).extent.width;
}

std::wstring_view FirstCharacters(std::wstring_view text, int count) {
    return text.substr(0, static_cast<std::size_t>(std::max(count, 0)));
}

std::wstring_view CharacterArray(const wchar_t* characters, int count) {
    if (!characters || count <= 0)
        return {};
    return std::wstring_view(characters, static_cast<std::size_t>(count));
}

struct SignPicture {
    int size;
    int baseOffset;
    int shift;
};

// A picture size that is the style's stepped size itself.
constexpr int kSteppedSize = -1;

// The sign picture from a stepped style size up (the first row whose size the style reaches).
struct SignPictureStep {
    int fromSize;
    SignPicture picture;
};

constexpr int kAnySize = std::numeric_limits<int>::min();

// clang-format off
constexpr SignPictureStep kIconSteps[] = {
    {80, {kSteppedSize, 0, 0}}, {64, {48, 2, 0}}, {48, {32, 2, 16}}, {32, {24, 0, 0}}, {24, {20, 0, 0}},
    {kAnySize, {kSteppedSize, 0, 0}},
};
constexpr SignPictureStep kBitmapSteps[] = {
    {120, {80, 5, 12}}, {80, {kSteppedSize, 0, 0}}, {64, {48, 2, 0}}, {48, {32, 2, 0}}, {32, {24, 0, 0}},
    {24, {20, 0, 0}}, {kAnySize, {kSteppedSize, 0, 0}},
};
constexpr SignPictureStep kCentredSteps[] = {
    {64, {60, 4, 0}}, {48, {44, 2, 0}}, {32, {28, 0, 0}}, {24, {20, 0, 0}},
    {kAnySize, {kSteppedSize, 1, 0}},
};
// clang-format on

// Every table ends with a row for any size.
SignPicture PictureOf(std::span<const SignPictureStep> steps, int steppedSize) {
    auto step = steps.begin();
    while (steppedSize < step->fromSize)
        ++step;
    SignPicture picture = step->picture;
    if (picture.size == kSteppedSize)
        picture.size = steppedSize;
    return picture;
}

int SteppedSize(const DeviceContextText::Style& style) {
    return style->fontSize() / 8 * 8;
}

bool StartsWithSign(const std::wstring& text) {
    return !text.empty() && (text[0] == L'-' || text[0] == L'+');
}

int PictureOffset(const SignPicture& picture, int top, int bottom) {
    return picture.size < bottom - top ? picture.baseOffset + (bottom - picture.size - top) / 2
                                       : picture.baseOffset;
}

// The top offset that centres a laid-out text of the height in the rectangle; a text taller than a line of
// the style sits two pixels higher.
int CentringOffset(int top, int bottom, int height, int styleSize) {
    return (bottom - height - top) / 2 - (height > styleSize + 8 ? 2 : 0);
}

// Draws (or with kMeasureOnly only measures) the text in the rectangle as the format says; answers the
// height of the laid-out text. The rectangle is already offset by the origin. A turned font's text is laid
// out as if upright, then turned a quarter to the left about the top-left corner of its laid-out box: it
// runs upwards from there, its top to the left, clipped to the rectangle.
int DrawFormatted(const TextTarget* target, const PangoFontDescription* font, std::wstring_view text,
                  int left, int top, int right, int bottom, NimbralOSColor colour, unsigned format,
                  int* width = nullptr, const NimbralOSColor* background = nullptr) {
    if (text.empty()) {
        if (width)
            *width = 0;
        return 0;
    }
    const LaidOutText& layout = LaidOut(font, text, format, right - left);
    const TextExtent extent = layout.extent;
    if (width)
        *width = extent.width;
    if ((format & kMeasureOnly) || !target || !target->cairo)
        return extent.height;

    int x = left;
    if (!layout.wrapped) {
        if (format & kCentred)
            x = left + (right - left - extent.width) / 2;
        else if (format & kRightAligned)
            x = right - extent.width;
    }
    int y = top;
    if ((format & kSingleLine) && (format & kVerticallyCentred))
        y = top + (bottom - top - extent.height) / 2;

    const bool turned = NimbralOSXPTextStyle::isTurned(font);
    if (!turned && !background && CompositeGlyphs(*target, layout, x, y, left, top, right, bottom, colour)) {
        // The path as showing the text leaves it.
        cairo_new_path(target->cairo);
        cairo_move_to(target->cairo, x, y);
        return extent.height;
    }
    cairo_t* const cairo = target->drawing();
    cairo_save(cairo);
    cairo_new_path(cairo);
    cairo_rectangle(cairo, left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    cairo_clip(cairo);
    if (turned) {
        cairo_translate(cairo, x, y);
        cairo_rotate(cairo, -kQuarterTurn);
        x = 0;
        y = 0;
    }
    if (background) {
        cairo_set_source_rgb(cairo, TextColorChannel(background->m_red),
                             TextColorChannel(background->m_green), TextColorChannel(background->m_blue));
        cairo_rectangle(cairo, x, y, extent.width, extent.height);
        cairo_fill(cairo);
    }
    cairo_set_source_rgb(cairo, TextColorChannel(colour.m_red), TextColorChannel(colour.m_green),
                         TextColorChannel(colour.m_blue));
    ShowLaidOut(cairo, layout, x, y);
    cairo_restore(cairo);
    return extent.height;
}

} // namespace

void DeviceContextText::DrawOn(cairo_t* cairo, std::uintptr_t fontHandle, std::wstring_view text, int left,
                               int top, int right, int bottom, NimbralOSColor colour, int alignment,
                               bool wrapped, const NimbralOSColor* background) {
    const unsigned format = wrapped          ? kWordBreak
                            : alignment == 1 ? kOneLine | kCentred
                            : alignment == 2 ? kOneLine | kRightAligned
                                             : kOneLine;
    const TextTarget target{cairo, nullptr};
    DrawFormatted(&target, FontFromHandle(fontHandle), text, left, top, right, bottom, colour, format,
                  nullptr, background);
}

void DeviceContextText::ForgetLaidOutTexts() {
    LaidOutTexts::instance().clear();
}

void DeviceContextText::ShowGlyphsThemselves(bool shows) {
    LaidOutTexts::instance().setShowsGlyphs(shows);
}

int DeviceContextText::WidthOn(std::uintptr_t fontHandle, std::wstring_view text) {
    return MeasureWidth(FontFromHandle(fontHandle), text);
}

int DeviceContextText::WrappedHeightOn(std::uintptr_t fontHandle, std::wstring_view text, int width) {
    return DrawFormatted(nullptr, FontFromHandle(fontHandle), text, 0, 0, width, 0, kBlack,
                         kMeasureOnly | kWordBreak);
}

namespace {

// DrawFormatted on the device context's own surface, offset by its origin.
int DrawAt(NimbralOSXPDeviceContext& dc, const PangoFontDescription* font, std::wstring_view text, int left,
           int top, int right, int bottom, NimbralOSColor colour, unsigned format) {
    int originX = 0;
    int originY = 0;
    dc.origin(originX, originY);
    const TextTarget target = TextTarget::Of(dc);
    return DrawFormatted(&target, font, text, left + originX, top + originY, right + originX,
                         bottom + originY, colour, format);
}

} // namespace

// ---- two styles

int DeviceContextText::drawTextTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                                         const std::wstring& text, Style firstStyle, Style restStyle) {
    return drawTwoStyles(left, top, right, bottom, colour, text, firstStyle, restStyle, false);
}

int DeviceContextText::drawTextTwoStylesCentred(int left, int top, int right, int bottom,
                                                NimbralOSColor colour, const std::wstring& text,
                                                Style firstStyle, Style restStyle) {
    return drawTwoStyles(left, top, right, bottom, colour, text, firstStyle, restStyle, true);
}

// The rest drops by the difference of the sizes, four pixels less when not centred.
int DeviceContextText::drawTwoStyles(int left, int top, int right, int bottom, NimbralOSColor colour,
                                     const std::wstring& text, const Style& firstStyle,
                                     const Style& restStyle, bool centred) {
    if (text.empty())
        return 0;
    const int firstWidth = textWidth(firstStyle, text, 1);
    const std::wstring_view rest = std::wstring_view(text).substr(1);
    const int restWidth = MeasureWidth(FontOf(restStyle), rest);
    if (centred)
        left += (right - restWidth - firstWidth - left) / 2;
    DrawAt(m_dc, FontOf(firstStyle), std::wstring_view(text).substr(0, 1), left, top, right, bottom, colour,
           kOneLine);
    const int drop = firstStyle->fontSize() - restStyle->fontSize() - (centred ? 0 : 4);
    DrawAt(m_dc, FontOf(restStyle), rest, left + firstWidth + 1, top + drop, right, bottom + drop, colour,
           kOneLine);
    return firstWidth + restWidth;
}

// ---- signed text

void DeviceContextText::drawSignedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, Style style, int fieldKind,
                                       bool iconAtLeft) {
    drawSigned(left, top, right, bottom, colour, text, style, fieldKind,
               iconAtLeft ? Placement::PictureLeft : Placement::PictureRight, Picture::Icon);
}

void DeviceContextText::drawSignedTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const std::wstring& text, Style style, int fieldKind) {
    drawSigned(left, top, right, bottom, colour, text, style, fieldKind, Placement::Centred, Picture::Icon);
}

void DeviceContextText::drawSignedTextImage(int left, int top, int right, int bottom, NimbralOSColor colour,
                                            const std::wstring& text, Style style, int fieldKind,
                                            bool iconAtLeft) {
    drawSigned(left, top, right, bottom, colour, text, style, fieldKind,
               iconAtLeft ? Placement::PictureLeft : Placement::PictureRight, Picture::Bitmap);
}

void DeviceContextText::drawSignedTextCentredAlt(int left, int top, int right, int bottom,
                                                 NimbralOSColor colour, const std::wstring& text, Style style,
                                                 int fieldKind) {
    drawSignedTextCentred(left, top, right, bottom, colour, text, style, fieldKind);
}

// The sign of the text is drawn as a picture (a plain one without a sign) beside the rest; the load kind
// without a sign mode draws the text as it is.
void DeviceContextText::drawSigned(int left, int top, int right, int bottom, NimbralOSColor colour,
                                   const std::wstring& text, const Style& style, int fieldKind,
                                   Placement placement, Picture kind) {
    if (text.empty())
        return;
    if (fieldKind == kLoadKindWithoutSignMode) {
        if (placement == Placement::Centred)
            return drawTextCentred(left, top, right, bottom, colour, text, style);
        return drawText(left, top, right, bottom, colour, text, style);
    }
    const int stepped = SteppedSize(style);
    const SignPicture picture = placement == Placement::Centred ? PictureOf(kCentredSteps, stepped)
                                : kind == Picture::Icon         ? PictureOf(kIconSteps, stepped)
                                                                : PictureOf(kBitmapSteps, stepped);
    const bool sign = StartsWithSign(text);
    const std::wstring drawn = sign ? text.substr(1) : text;
    const int drawnWidth = textWidth(style, drawn, static_cast<int>(drawn.size()));

    int pictureX = left;
    int textLeft = left + picture.size + 1;
    unsigned format = kOneLine;
    if (placement == Placement::PictureRight) {
        pictureX = right - (drawnWidth + 6) - picture.size;
        textLeft = left + 1;
        format |= kRightAligned;
    } else if (placement == Placement::Centred) {
        pictureX = left + (right - drawnWidth - picture.size - left) / 2;
        textLeft = pictureX + picture.size + 1;
    }
    const int shift = (kind == Picture::Bitmap || sign) ? picture.shift : 0;
    // A figure too wide for its picture beside it keeps the picture in its own cell: left of the cell it
    // would cover the neighbour's text (a statistics row's name).
    const int pictureLeft =
        placement == Placement::PictureRight ? std::max(pictureX - shift, left) : pictureX - shift;
    drawSignPicture(kind, sign, pictureLeft, top + PictureOffset(picture, top, bottom), picture.size);
    DrawAt(m_dc, FontOf(style), drawn, textLeft, top, right, bottom, colour, format);
}

void DeviceContextText::drawSignPicture(Picture kind, bool sign, int x, int y, int size) {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (!osMain || size <= 0)
        return;
    if (kind == Picture::Icon) {
        const SmartCountedPtr<NimbralOSIcon> icon =
            osMain->newIcon(sign ? kIconSign : kIconPlain, size, size);
        if (icon)
            m_dc.drawIcon(icon, x, y, size, size);
        return;
    }
    const SmartCountedPtr<NimbralOSImage> image =
        osMain->newImageFromResource(sign ? kBitmapSign : kBitmapPlain, size, size);
    if (image && image->handle())
        m_dc.drawImage(image, x, y, image->width(), image->height(), false);
}

// ---- one line

void DeviceContextText::drawPhrase(int left, int top, int right, int bottom, NimbralOSColor colour,
                                   const ZendalDataGuid& phraseKey, Style style) {
    drawText(left, top, right, bottom, colour, PhraseTextOf(phraseKey), style);
}

void DeviceContextText::drawText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                 const std::wstring& text, Style style) {
    DrawAt(m_dc, FontOf(style), text, left, top, right, bottom, colour, kOneLine);
}

void DeviceContextText::drawTextPlain(int left, int top, int right, int bottom, NimbralOSColor colour,
                                      const std::wstring& text) {
    DrawAt(m_dc, PlainFont(), text, left, top, right, bottom, colour, kOneLine);
}

void DeviceContextText::drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                                     const std::wstring& text, Style style) {
    drawText(left, top, right, bottom, colour, text, style);
}

void DeviceContextText::drawPhraseCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                          const ZendalDataGuid& phraseKey, Style style) {
    drawTextCentred(left, top, right, bottom, colour, PhraseTextOf(phraseKey), style);
}

void DeviceContextText::drawTextCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                        const std::wstring& text, Style style) {
    DrawAt(m_dc, FontOf(style), text, left, top, right, bottom, colour, kOneLine | kCentred);
}

void DeviceContextText::drawTextRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                                      const std::wstring& text, Style style) {
    DrawAt(m_dc, FontOf(style), text, left, top, right, bottom, colour, kOneLine | kRightAligned);
}

// ---- fitted and shrunk

void DeviceContextText::drawFittedText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, const Style& style, FitMode mode) {
    const bool fitted =
        mode == FitMode::Fitted || mode == FitMode::FittedCentred || mode == FitMode::Fraction;
    const std::size_t slash = text.find(L'/');
    const bool fraction = mode == FitMode::Fraction && slash != std::wstring::npos;
    const int styleSize = style->fontSize();
    if (fitted) {
        int width = 0;
        const int height =
            DrawFormatted(nullptr, FontOf(style), text, left, top, right, bottom, colour, kMeasuring, &width);
        if (height < bottom - top - 4 && width < right - left - 4 && !fraction)
            return drawTextWrapped(left, top, right, bottom, colour, text, style, false);
    }

    int winner = -1;
    int winnerSize = 0;
    int winnerOffset = 0;
    const int fontCount = style->fontCount();
    for (int index = 0; index < fontCount; ++index) {
        const int size = style->fontSizeAt(index);
        if (size > styleSize)
            continue;
        int width = 0;
        const int height = DrawFormatted(nullptr, FontAt(style, index), text, left + 2, top, right - 2,
                                         bottom, colour, kMeasuring, &width);
        const bool fits = height <= bottom - top - 4 && (!fitted || width < right - left - 4);
        if (!fits || (winner >= 0 && size <= winnerSize))
            continue;
        winner = index;
        winnerSize = size;
        winnerOffset = CentringOffset(top, bottom, height, styleSize);
    }
    const PangoFontDescription* font =
        winner >= 0 ? FontAt(style, winner) : (fitted ? FontOf(style) : FontAt(style, 0));
    const int offset = winner >= 0 ? winnerOffset : 0;

    if (fraction) {
        const int shift = (right - left - textWidth(style, text, static_cast<int>(text.size()))) / 2;
        DrawAt(m_dc, font, text, left + shift, top + offset, right + shift, bottom - offset, kFractionGrey,
               kWordBreak);
        const std::wstring_view before = std::wstring_view(text).substr(0, slash > 0 ? slash - 1 : 0);
        DrawAt(m_dc, font, before, left + shift, top + offset, right + shift, bottom - offset, kBlack,
               kWordBreak);
        return;
    }
    unsigned format = kWordBreak;
    if (mode == FitMode::FittedCentred || mode == FitMode::Fraction)
        format |= kCentred;
    else if (mode == FitMode::ShrunkRight)
        format |= kRightAligned;
    DrawAt(m_dc, font, text, left, top + offset, right, bottom - offset, colour, format);
}

void DeviceContextText::drawTextFitted(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, Style style) {
    drawFittedText(left, top, right, bottom, colour, text, style, FitMode::Fitted);
}

void DeviceContextText::drawTextFittedCentred(int left, int top, int right, int bottom, NimbralOSColor colour,
                                              const std::wstring& text, Style style) {
    drawFittedText(left, top, right, bottom, colour, text, style, FitMode::FittedCentred);
}

void DeviceContextText::drawFractionFittedCentred(int left, int top, int right, int bottom,
                                                  NimbralOSColor colour, const std::wstring& text,
                                                  Style style) {
    drawFittedText(left, top, right, bottom, colour, text, style, FitMode::Fraction);
}

void DeviceContextText::drawTextShrunk(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, Style style) {
    drawFittedText(left, top, right, bottom, colour, text, style, FitMode::Shrunk);
}

void DeviceContextText::drawTextShrunkRight(int left, int top, int right, int bottom, NimbralOSColor colour,
                                            const std::wstring& text, Style style) {
    drawFittedText(left, top, right, bottom, colour, text, style, FitMode::ShrunkRight);
}

// ---- wrapped

void DeviceContextText::drawTextWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                                        const std::wstring& text, Style style, bool leftAligned) {
    const PangoFontDescription* font = FontOf(style);
    left += 2;
    right -= 2;
    const int height = DrawFormatted(nullptr, font, text, left, top, right, bottom, colour, kMeasuring);
    const int offset = std::max(CentringOffset(top, bottom, height, style->fontSize()), 0);
    DrawAt(m_dc, font, text, left, top + offset, right, bottom - offset, colour,
           kWordBreak | (leftAligned ? kLeftAligned : kCentred));
}

void DeviceContextText::drawPhraseWrapped(int left, int top, int right, int bottom, NimbralOSColor colour,
                                          const ZendalDataGuid& phraseKey, Style style, bool leftAligned) {
    drawTextWrapped(left, top, right, bottom, colour, PhraseTextOf(phraseKey), style, leftAligned);
}

int DeviceContextText::drawTextBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                     const std::wstring& text, Style style) {
    const PangoFontDescription* font = FontOf(style);
    DrawAt(m_dc, font, text, left, top, right, bottom, colour, kWordBreak);
    return DrawFormatted(nullptr, font, text, left, top, right, bottom, colour, kMeasureOnly | kWordBreak);
}

int DeviceContextText::drawPhraseBlock(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const ZendalDataGuid& phraseKey, Style style) {
    return drawTextBlock(left, top, right, bottom, colour, PhraseTextOf(phraseKey), style);
}

// ---- edit text

void DeviceContextText::drawEditText(int left, int top, int right, int bottom, int caretIndex,
                                     NimbralOSColor colour, const std::wstring& text, Style style,
                                     bool showCaret) {
    const PangoFontDescription* font = FontOf(style);
    const int lineHeight = style->fontSize();
    const int space = MeasureWidth(font, L" ");
    const std::size_t length = text.size();
    int x = 0;
    int y = 0;
    int caretX = -1;
    int caretY = 0;
    std::size_t start = 0;
    while (start <= length) {
        // A word runs to the next blank or the end; past a trailing blank it reaches one beyond the end, so
        // that a caret after that blank belongs to a word.
        std::size_t end = start;
        while (end < length && text[end] != L' ')
            ++end;
        if (end == length && end > 0 && text[end - 1] == L' ')
            ++end;
        const std::wstring_view word =
            std::wstring_view(text).substr(start, std::min(end, length) - std::min(start, length));
        const int wordWidth = MeasureWidth(font, word);
        if (x >= 1)
            x += space;
        if (left + x + wordWidth >= right) {
            x = 0;
            y += lineHeight;
        }
        if (!word.empty())
            DrawAt(m_dc, font, word, left + x, top + y, right, bottom, colour, kLeftAligned);
        if (caretIndex >= 0 && static_cast<std::size_t>(caretIndex) >= start &&
            static_cast<std::size_t>(caretIndex) <= end) {
            caretX = x;
            for (std::size_t at = start; at < static_cast<std::size_t>(caretIndex) && at < length; ++at)
                caretX += MeasureWidth(font, std::wstring_view(text).substr(at, 1));
            caretY = y;
        }
        x += wordWidth;
        start = end + 1;
    }
    if (!showCaret || caretIndex < 0)
        return;
    const int column = left + (caretX >= 0 ? caretX : x) + 1;
    m_dc.drawLine(column, top + caretY + 1, column, top + caretY + lineHeight - 2, kCaretBlue);
}

// ---- numbers

void DeviceContextText::drawNumberText(int left, int top, int right, int bottom, NimbralOSColor colour,
                                       const std::wstring& text, Style style, int allowedDecimals,
                                       std::wstring measuringText) {
    if (allowedDecimals == -1)
        return drawTextRight(left, top, right, bottom, colour, text, style);
    drawTextRight(left, top, right, bottom, kNumberGrey, text, style);
    std::size_t separator = text.find(L'.');
    if (separator == std::wstring::npos)
        separator = text.find(L',');
    // A number without a separator has no decimals to grey.
    const int decimals = separator == std::wstring::npos ? 0 : static_cast<int>(text.size() - separator - 1);
    const int excess = std::max(decimals - allowedDecimals, 0);
    if (excess == 0)
        return drawTextRight(left, top, right, bottom, colour, text, style);
    const std::size_t surplus = static_cast<std::size_t>(excess);
    const std::wstring_view measured = std::wstring_view(measuringText);
    const int surplusWidth =
        MeasureWidth(FontOf(style), measured.substr(measured.size() - std::min(surplus, measured.size())));
    const std::wstring shown = text.substr(0, text.size() - std::min(surplus, text.size()));
    drawTextRight(left, top, right - surplusWidth, bottom, colour, shown, style);
}

// ---- widths

int DeviceContextText::textWidthAt(Style style, int fontIndex, const std::wstring& text, int count) {
    return MeasureWidth(FontAt(style, fontIndex), FirstCharacters(text, count));
}

int DeviceContextText::textWidth(Style style, const std::wstring& text, int count) {
    return MeasureWidth(FontOf(style), FirstCharacters(text, count));
}

int DeviceContextText::charsWidth(Style style, const wchar_t* characters, int count) {
    return MeasureWidth(FontOf(style), CharacterArray(characters, count));
}

int DeviceContextText::textWidthPlain(const std::wstring& text, int count) {
    return MeasureWidth(PlainFont(), FirstCharacters(text, count));
}

int DeviceContextText::charsWidthPlain(const wchar_t* characters, int count) {
    return MeasureWidth(PlainFont(), CharacterArray(characters, count));
}

int DeviceContextText::signedTextWidth(Style style, const std::wstring& text, int count) {
    if (text.empty())
        return 0;
    const SignPicture picture = PictureOf(kCentredSteps, SteppedSize(style));
    std::wstring_view measured = FirstCharacters(text, count);
    if (!measured.empty() && measured[0] == L'-')
        measured.remove_prefix(1);
    return picture.size + 2 + MeasureWidth(FontOf(style), measured);
}
