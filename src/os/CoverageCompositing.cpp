#include "CoverageCompositing.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if !defined(__SSE2__)

// x / 255 rounded as pixman rounds it, for x up to 255 · 255.
inline std::uint32_t Divide255(std::uint32_t x) {
    return ((x + 0x80u) * 0x101u) >> 16;
}

// One pixel under coverage m, the source opaque (0xFFRRGGBB): the source's alpha under m is m itself.
inline std::uint32_t Blend(std::uint32_t source, std::uint32_t pixel, std::uint32_t m) {
    const std::uint32_t rest = 255u - m;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum =
            Divide255(((source >> shift) & 0xFFu) * m) + Divide255(((pixel >> shift) & 0xFFu) * rest);
        out |= std::min(sum, 255u) << shift;
    }
    return out;
}

inline void BlendOne(std::uint32_t* pixel, std::uint32_t source, std::uint32_t m) {
    if (m == 255u)
        *pixel = source;
    else if (m != 0u)
        *pixel = Blend(source, *pixel, m);
}

#else

// Four pixels at a time in 16-bit lanes (two pixels to a register), pixman's own steps: x / 255 is
// (x + 128) · 257 / 65536, and the source's alpha under m (the source is opaque) is m itself.
class FourPixels {
public:
    explicit FourPixels(std::uint32_t source)
        : m_solid(_mm_set1_epi32(static_cast<int>(source))),
          m_source(_mm_unpacklo_epi8(m_solid, _mm_setzero_si128())) {}

    void blend(std::uint32_t* pixels, const unsigned char* coverage) const {
        std::uint32_t four;
        std::memcpy(&four, coverage, sizeof four);
        if (four == 0u)
            return;
        auto* const at = reinterpret_cast<__m128i*>(pixels);
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(at, m_solid);
            return;
        }
        _mm_storeu_si128(at, blended(_mm_loadu_si128(at), four));
    }

    // The last one to three pixels of a row.
    void blendTail(std::uint32_t* pixels, const unsigned char* coverage, int count) const {
        if (count >= 2) {
            std::uint16_t two;
            std::memcpy(&two, coverage, sizeof two);
            if (two != 0u) {
                auto* const at = reinterpret_cast<__m128i*>(pixels);
                _mm_storel_epi64(at, blended(_mm_loadl_epi64(at), two));
            }
            pixels += 2;
            coverage += 2;
            count -= 2;
        }
        if (count == 1 && *coverage != 0u) {
            const int pixel = static_cast<int>(*pixels);
            *pixels =
                static_cast<std::uint32_t>(_mm_cvtsi128_si32(blended(_mm_cvtsi32_si128(pixel), *coverage)));
        }
    }

private:
    // Up to four pixels, their coverages the bytes of `coverage` from the lowest.
    __m128i blended(__m128i pixel, std::uint32_t coverage) const {
        const __m128i zero = _mm_setzero_si128();
        __m128i m = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(coverage)), zero);
        m = _mm_unpacklo_epi16(m, m);
        const __m128i low = sum(_mm_unpacklo_epi8(pixel, zero), _mm_unpacklo_epi32(m, m));
        const __m128i high = sum(_mm_unpackhi_epi8(pixel, zero), _mm_unpackhi_epi32(m, m));
        return _mm_packus_epi16(low, high);
    }
    static __m128i divide255(__m128i x) {
        return _mm_mulhi_epu16(_mm_adds_epu16(x, _mm_set1_epi16(0x80)), _mm_set1_epi16(0x101));
    }
    __m128i sum(__m128i pixel, __m128i m) const {
        const __m128i rest = _mm_xor_si128(m, _mm_set1_epi16(0xFF));
        return _mm_adds_epu8(divide255(_mm_mullo_epi16(m_source, m)),
                             divide255(_mm_mullo_epi16(pixel, rest)));
    }

    __m128i m_solid;
    __m128i m_source;
};

#endif

} // namespace

void CompositeCoverage(unsigned char* pixels, int stride, const unsigned char* coverage, int coverageStride,
                       int width, int height, std::uint32_t colour) {
    const std::uint32_t source = 0xFF000000u | (colour & 0xFFFFFFu);
#if defined(__SSE2__)
    const FourPixels four(source);
#endif
    for (int row = 0; row < height; ++row) {
        auto* const line =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) * stride);
        const unsigned char* const mask = coverage + static_cast<std::ptrdiff_t>(row) * coverageStride;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4)
            four.blend(line + x, mask + x);
        four.blendTail(line + x, mask + x, width - x);
#else
        for (; x < width; ++x)
            BlendOne(line + x, source, mask[x]);
#endif
    }
}
