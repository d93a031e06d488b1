#include "ZendiXML.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <typeinfo>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsXmlBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

bool IsClosingTag(std::u16string_view tag) {
    return !tag.empty() && tag.front() == u'/';
}

std::u16string_view WithoutLeadingBlanks(std::u16string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsXmlBlank(text[at]))
        ++at;
    return text.substr(at);
}

constexpr std::size_t kWidenBlock = 8;

std::size_t RoundedToBlocks(std::size_t count) {
    return (count + kWidenBlock - 1) & ~(kWidenBlock - 1);
}

// Whether both hold the same units; whole blocks of eight are compared while they end before
// `readable` (names in the buffer are followed by their ">").
[[gnu::always_inline]] inline bool SameUnits(std::u16string_view left, std::u16string_view right,
                                             const char16_t* readable) {
    const std::size_t count = left.size();
    if (count != right.size())
        return false;
#if defined(__SSE2__)
    const std::size_t rounded = RoundedToBlocks(count);
    if (static_cast<std::size_t>(readable - left.data()) >= rounded &&
        static_cast<std::size_t>(readable - right.data()) >= rounded) {
        for (std::size_t at = 0; at < count; at += kWidenBlock) {
            const __m128i leftUnits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left.data() + at));
            const __m128i rightUnits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right.data() + at));
            unsigned differ =
                ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(leftUnits, rightUnits)));
            // Two mask bits a unit; what follows the names in their last block does not count.
            if (count - at < kWidenBlock)
                differ &= (1u << (2 * (count - at))) - 1;
            if ((differ & 0xFFFF) != 0)
                return false;
        }
        return true;
    }
#else
    (void)readable;
#endif
    return std::memcmp(left.data(), right.data(), count * 2) == 0;
}

// The units widened into `out`, which has room for their count rounded up to whole blocks of eight.
// Whole blocks are read while they end before `readable` (the units after the text are a tag's, inside
// the buffer); otherwise, and for text with a surrogate, one unit at a time. Gives the count written.
[[gnu::always_inline]] inline std::size_t WidenInBlocks(wchar_t* out, std::u16string_view units,
                                                        const char16_t* readable, bool& ampersand) {
#if defined(__SSE2__)
    static_assert(sizeof(wchar_t) == 4);
    const char16_t* const in = units.data();
    const std::size_t count = units.size();
    const std::size_t blocks = RoundedToBlocks(count) / kWidenBlock;
    if (static_cast<std::size_t>(readable - in) >= blocks * kWidenBlock) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xF800));
        const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xD800));
        const __m128i ampersandUnit = _mm_set1_epi16(static_cast<short>(u'&'));
        unsigned surrogates = 0;
        unsigned ampersands = 0;
        for (std::size_t block = 0; block < blocks; ++block) {
            const __m128i unitsHere =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + block * kWidenBlock));
            auto* const to = reinterpret_cast<__m128i*>(out + block * kWidenBlock);
            _mm_storeu_si128(to, _mm_unpacklo_epi16(unitsHere, zero));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(unitsHere, zero));
            unsigned surrogatesHere = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(unitsHere, surrogateMask), surrogateBits)));
            unsigned ampersandsHere =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(unitsHere, ampersandUnit)));
            if (block + 1 == blocks) {
                // Two mask bits a unit; what follows the text in its last block does not count.
                const unsigned kept = (1u << (2 * (count - block * kWidenBlock))) - 1;
                surrogatesHere &= kept;
                ampersandsHere &= kept;
            }
            surrogates |= surrogatesHere;
            ampersands |= ampersandsHere;
        }
        ampersand = ampersands != 0;
        if (surrogates == 0)
            return count;
    }
#else
    (void)readable;
#endif
    return WidenUtf16(out, units, ampersand);
}

// A name, or with `decode` a leaf's text with the entities decoded, as wide text in the tree's storage.
[[gnu::always_inline]] inline std::wstring_view Store(XMLTreeStorage& storage, std::u16string_view units,
                                                      const char16_t* readable, bool decode) {
    wchar_t* const room = storage.reserveUnits(RoundedToBlocks(units.size()));
    bool ampersand = false;
    std::size_t count = WidenInBlocks(room, units, readable, ampersand);
    if (decode && ampersand)
        count = DecodeXmlEntitiesInPlace(room, count);
    storage.commitUnits(count);
    return {room, count};
}

} // namespace

namespace {

struct Chunk {
    std::uint64_t open;  // one bit for each "<"
    std::uint64_t close; // and ">"
};

constexpr int kChunkUnits = 64;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTREL_XML_AVX2 1
// Where the processor has them, 32 units at a time.
[[gnu::target("avx2")]] Chunk BracketsAvx2(const char16_t* units) {
    const __m256i openUnit = _mm256_set1_epi16(static_cast<short>(u'<'));
    const __m256i closeUnit = _mm256_set1_epi16(static_cast<short>(u'>'));
    Chunk chunk{0, 0};
    for (int half = 0; half < 2; ++half) {
        const auto* const at = reinterpret_cast<const __m256i*>(units + 32 * half);
        const __m256i low = _mm256_loadu_si256(at);
        const __m256i high = _mm256_loadu_si256(at + 1);
        // Packing works within each 128-bit lane; the permutation puts the units back in order.
        const __m256i opens = _mm256_permute4x64_epi64(
            _mm256_packs_epi16(_mm256_cmpeq_epi16(low, openUnit), _mm256_cmpeq_epi16(high, openUnit)), 0xD8);
        const __m256i closes = _mm256_permute4x64_epi64(
            _mm256_packs_epi16(_mm256_cmpeq_epi16(low, closeUnit), _mm256_cmpeq_epi16(high, closeUnit)),
            0xD8);
        chunk.open |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(opens)))
                      << (32 * half);
        chunk.close |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(closes)))
                       << (32 * half);
    }
    return chunk;
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

Chunk BracketsOfUnits(const char16_t* units) {
#if defined(VANTREL_XML_AVX2)
    if (kHasAvx2)
        return BracketsAvx2(units);
#endif
    Chunk chunk{0, 0};
#if defined(__SSE2__)
    const __m128i openUnit = _mm_set1_epi16(static_cast<short>(u'<'));
    const __m128i closeUnit = _mm_set1_epi16(static_cast<short>(u'>'));
    for (int quarter = 0; quarter < 4; ++quarter) {
        const auto* const at = reinterpret_cast<const __m128i*>(units + 16 * quarter);
        const __m128i low = _mm_loadu_si128(at);
        const __m128i high = _mm_loadu_si128(at + 1);
        const auto bitsOf = [&](__m128i wanted) {
            const __m128i matches =
                _mm_packs_epi16(_mm_cmpeq_epi16(low, wanted), _mm_cmpeq_epi16(high, wanted));
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(matches)))
                   << (16 * quarter);
        };
        chunk.open |= bitsOf(openUnit);
        chunk.close |= bitsOf(closeUnit);
    }
#else
    for (int at = 0; at < kChunkUnits; ++at) {
        chunk.open |= static_cast<std::uint64_t>(units[at] == u'<') << at;
        chunk.close |= static_cast<std::uint64_t>(units[at] == u'>') << at;
    }
#endif
    return chunk;
}

// The brackets of the 64 units from `start`, those past the count left out.
[[gnu::noinline]] Chunk BracketsOfChunk(const char16_t* buffer, std::int64_t count, std::int64_t start) {
    const char16_t* const units = buffer + start;
    if (count - start >= kChunkUnits)
        return BracketsOfUnits(units);
    // The last chunk is short: its units are copied so that nothing past the buffer is read.
    char16_t last[kChunkUnits];
    std::fill(std::copy(units, buffer + count, last), last + kChunkUnits, u'\0');
    return BracketsOfUnits(last);
}

} // namespace

// The "<" and ">" of the buffer in order, found 64 code units at a time: a chunk's brackets are one bit a
// unit, so that the next one is a bit scan rather than a loop and a branch on each unit.
class ZendiXML::Brackets {
public:
    // The brackets at or after `from`.
    Brackets(const char16_t* units, std::int32_t count, std::int32_t from) : m_units(units), m_count(count) {
        if (from >= count) {
            m_chunk = count / kChunk; // past the last chunk: no bracket is left
            return;
        }
        load(from / kChunk);
        m_brackets &= ~std::uint64_t{0} << (from % kChunk);
    }

    // The position of the next "<" (or ">"), passing over the other brackets before it; the count when
    // there is none.
    std::int32_t nextOpen() { return next<true>(); }
    std::int32_t nextClose() { return next<false>(); }

private:
    static constexpr std::int64_t kChunk = 64;

    template <bool kOpen> [[gnu::always_inline]] std::int32_t next() {
        for (;;) {
            const std::uint64_t found = m_brackets & (kOpen ? m_open : ~m_open);
            if (found != 0) {
                // This one and every bracket before it are passed.
                m_brackets &= ~(found ^ (found - 1));
                return static_cast<std::int32_t>(m_chunk * kChunk + __builtin_ctzll(found));
            }
            if ((m_chunk + 1) * kChunk >= m_count) {
                m_brackets = 0;
                return m_count;
            }
            load(m_chunk + 1);
        }
    }

    void load(std::int64_t chunk) {
        m_chunk = chunk;
        const Chunk brackets = BracketsOfChunk(m_units, m_count, chunk * kChunk);
        m_open = brackets.open;
        m_brackets = brackets.open | brackets.close;
    }

    const char16_t* m_units;
    std::int32_t m_count;
    std::int64_t m_chunk = 0;
    std::uint64_t m_brackets = 0; // those of the chunk not yet passed
    std::uint64_t m_open = 0;     // which of the chunk's are "<"
};

// The elements open while a document is read, innermost last; each owns the children linked into it.
class ZendiXML::OpenElements {
public:
    struct Open {
        XMLElement* element;
        std::u16string_view name; // its tag in the buffer, when the tokens' views stay
    };

    bool empty() const { return m_count == 0; }
    bool full() const { return m_count == kMaxOpenElements; }
    void push(XMLElement* element, std::u16string_view name) { m_open[m_count++] = {element, name}; }
    const Open& innermost() const { return m_open[m_count - 1]; }
    void pop() { --m_count; }
    XMLElement* outermost() const { return m_open[0].element; }
    // Deletes every open element from the `from`th on (0: the outermost).
    void deleteFrom(std::size_t from) {
        for (std::size_t i = from; i < m_count; ++i)
            delete m_open[i].element;
        m_count = 0;
    }

private:
    std::array<Open, kMaxOpenElements> m_open;
    std::size_t m_count = 0;
};

std::size_t WidenUtf16(wchar_t* out, std::u16string_view units, bool& ampersand) {
    // One pass without branches for the usual text; only one with a surrogate takes the second.
    const std::size_t count = units.size();
    const char16_t* const in = units.data();
    unsigned surrogates = 0;
    unsigned ampersands = 0;
    // Names and most texts are short: a plain loop beats the vector loop's set-up.
#pragma GCC unroll 4
    for (std::size_t at = 0; at < count; ++at) {
        const char16_t unit = in[at];
        out[at] = static_cast<wchar_t>(unit);
        surrogates |= static_cast<unsigned>((unit & 0xF800) == 0xD800);
        ampersands |= static_cast<unsigned>(unit == u'&');
    }
    ampersand = ampersands != 0;
    if (surrogates == 0)
        return count;
    std::size_t written = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const char16_t unit = in[at];
        if (unit < 0xD800 || unit > 0xDFFF) {
            out[written++] = static_cast<wchar_t>(unit);
            continue;
        }
        if (unit <= 0xDBFF && at + 1 < count && in[at + 1] >= 0xDC00 && in[at + 1] <= 0xDFFF) {
            out[written++] = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (in[at + 1] - 0xDC00));
            ++at;
            continue;
        }
        out[written++] = static_cast<wchar_t>(0xFFFD);
    }
    return written;
}

void AppendUtf16AsWide(std::wstring& out, std::u16string_view units) {
    const std::size_t start = out.size();
    out.resize(start + units.size());
    bool ampersand = false;
    out.resize(start + WidenUtf16(out.data() + start, units, ampersand));
}

std::wstring ZendiXMLStatus::describe() const {
    const wchar_t* what = L"";
    switch (result) {
    case ZendiXMLResult::Complete:
        what = L"complete";
        break;
    case ZendiXMLResult::Partial:
        what = L"input ends before the root element is closed";
        break;
    case ZendiXMLResult::Empty:
        what = L"no element";
        break;
    case ZendiXMLResult::CutAfterOpeningTag:
        what = L"input ends after an opening tag";
        break;
    case ZendiXMLResult::MismatchedClosingTag:
        what = L"closing tag does not match its element";
        break;
    case ZendiXMLResult::ClosingTagWithoutOpen:
        what = L"closing tag without an open element";
        break;
    case ZendiXMLResult::TagTooLong:
        what = L"tag too long";
        break;
    case ZendiXMLResult::NestedTooDeep:
        what = L"elements nested too deep";
        break;
    }
    return std::wstring(what) + L" at line " + std::to_wstring(line) + L", offset " + std::to_wstring(offset);
}

ZendiXML::ZendiXML(const char16_t* buffer, std::int32_t count)
    : m_units(buffer), m_count(buffer && count > 0 ? count : 0), m_position(m_count > 0 ? 1 : 0) {}

std::int64_t ZendiXML::inputLine() const {
    return 1 + std::count(m_units, m_units + std::min(m_position, m_count), u'\n');
}

inline bool ZendiXML::readToken(Brackets& brackets, ZendiXMLToken& token) {
    const std::int32_t textStart = m_position;
    const std::int32_t textEnd = brackets.nextOpen();
    const std::int32_t tagStart = textEnd + 1;
    const std::int32_t tagEnd = textEnd < m_count ? brackets.nextClose() : m_count;
    if (tagEnd >= m_count) {
        m_position = m_count;
        token = {};
        return false;
    }
    if (static_cast<std::size_t>(tagEnd - tagStart) > kMaxTagLength) {
        m_position = tagStart;
        noteTagTooLong();
        token = {};
        return false;
    }
    token.text = std::u16string_view(m_units + textStart, textEnd - textStart);
    token.tag = std::u16string_view(m_units + tagStart, tagEnd - tagStart);
    m_position = tagEnd + 1;
    return true;
}

bool ZendiXML::nextToken(ZendiXMLToken& token) {
    Brackets brackets(m_units, m_count, m_position);
    if (!readToken(brackets, token))
        return false;
    token.text = WithoutLeadingBlanks(token.text);
    return true;
}

void ZendiXML::finish(ZendiXMLResult result) {
    m_status.result = result;
    m_status.offset = inputOffset();
    // Counting lines costs a pass over the input; only a parse that went wrong needs them.
    m_status.line = result == ZendiXMLResult::Complete ? 0 : inputLine();
}

XMLElement* ZendiXML::fail(ZendiXMLResult result, OpenElements& open) {
    finish(m_tagTooLong ? ZendiXMLResult::TagTooLong : result);
    // The storage outlives these: placed elements are only destroyed, the root is freed.
    open.deleteFrom(0);
    return nullptr;
}

bool ZendiXML::sameName(std::wstring_view name, std::u16string_view units) {
    if (name.size() == units.size()) {
        bool plain = true;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if ((units[i] & 0xF800) == 0xD800) {
                plain = false;
                break;
            }
            if (static_cast<wchar_t>(units[i]) != name[i])
                return false;
        }
        if (plain)
            return true;
    }
    m_scratch.clear();
    AppendUtf16AsWide(m_scratch, units);
    return m_scratch == name;
}

XMLElement* ZendiXML::parse() {
    // The buffer's own tokens are read without a call through the table; a reader of other input (a
    // file) gives its tokens through its nextToken.
    if (typeid(*this) == typeid(ZendiXML)) {
        Brackets brackets(m_units, m_count, m_position);
        return parseTokens<true>([&](ZendiXMLToken & token)
                                     __attribute__((always_inline)) { return readToken(brackets, token); });
    }
    return parseTokens<false>([this](ZendiXMLToken& token) { return nextToken(token); });
}

template <bool kViewsStay, class Next> XMLElement* ZendiXML::parseTokens(Next&& next) {
    m_tagTooLong = false;
    // Every element but the root, and every name and text, goes in one storage that the root keeps.
    auto storage = std::make_unique<XMLTreeStorage>();
    OpenElements open;
    ZendiXMLToken token;
    if (!next(token))
        return fail(ZendiXMLResult::Empty, open);

    XMLElement* root = nullptr;
    const auto element = [&](std::wstring_view name, std::wstring_view text) {
        if (root)
            return XMLElement::placeIn(*storage, name, text);
        root = new XMLElement;
        root->setStoredName(name);
        root->setStoredText(text);
        return root;
    };
    const auto done = [&](ZendiXMLResult result, XMLElement* closedRoot) {
        finish(result);
        closedRoot->keepStorage(std::move(storage));
        return closedRoot;
    };
    // Blocks of the buffer may be read past a name or text: a tag or the end of the text follows it.
    const auto store = [&](std::u16string_view units, bool decode) __attribute__((always_inline)) {
        return Store(*storage, units, kViewsStay ? m_units + m_count : units.data() + units.size(), decode);
    };
    // Units that are the same are the same name; others may still widen to one (surrogates).
    const auto closes = [&](std::wstring_view name, std::u16string_view nameUnits,
                            std::u16string_view closeName) {
        if constexpr (kViewsStay) {
            if (SameUnits(nameUnits, closeName, m_units + m_count))
                return true;
        }
        return sameName(name, closeName);
    };

    // The input ended after a leaf or a closing tag: the root keeps what was closed; the elements still
    // open below it were never linked in and go.
    const auto endOfInput = [&]() -> XMLElement* {
        if (m_tagTooLong)
            return fail(ZendiXMLResult::TagTooLong, open);
        XMLElement* const first = open.outermost();
        open.deleteFrom(1);
        return done(ZendiXMLResult::Partial, first);
    };

    for (;;) {
        if (IsClosingTag(token.tag)) {
            if (open.empty())
                return fail(ZendiXMLResult::ClosingTagWithoutOpen, open);
            const std::u16string_view closeName = token.tag.substr(1);
            const OpenElements::Open& innermost = open.innermost();
            if (closeName.empty() || closes(innermost.element->nameView(), innermost.name, closeName)) {
                XMLElement* const closed = innermost.element;
                open.pop();
                if (open.empty())
                    return done(ZendiXMLResult::Complete, closed);
                open.innermost().element->prependChild(closed);
            }
            if (!next(token))
                return endOfInput();
            continue;
        }

        // Without lasting views the token's end with the next token: the name goes to the storage first.
        const std::u16string_view nameUnits = kViewsStay ? token.tag : std::u16string_view();
        const std::wstring_view name = store(token.tag, false);
        if (!next(token))
            return fail(ZendiXMLResult::CutAfterOpeningTag, open);

        if (!IsClosingTag(token.tag)) {
            if (open.full())
                return fail(ZendiXMLResult::NestedTooDeep, open);
            open.push(element(name, {}), nameUnits);
            continue;
        }

        const std::u16string_view closeName = token.tag.substr(1);
        if (!closeName.empty() && !closes(name, nameUnits, closeName))
            return fail(ZendiXMLResult::MismatchedClosingTag, open);
        XMLElement* const leaf = element(name, store(WithoutLeadingBlanks(token.text), true));
        if (open.empty())
            return done(ZendiXMLResult::Complete, leaf);
        open.innermost().element->prependChild(leaf);
        if (!next(token))
            return endOfInput();
    }
}

XMLElement* ZendiXML::restoreOrder(XMLElement* element) {
    return XMLElement::reverseChains(element);
}

// The file may share a batch with others.
#undef VANTREL_XML_AVX2
