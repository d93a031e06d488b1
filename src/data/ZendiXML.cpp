#include "ZendiXML.h"

#include <algorithm>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsXmlBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

bool IsClosingTag(std::u16string_view tag) {
    return !tag.empty() && tag.front() == u'/';
}

// The first `unit` in [from, end), or end; eight units at a time where the processor can.
inline __attribute__((always_inline)) const char16_t* FindUnit(const char16_t* from, const char16_t* end, char16_t unit) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    while (end - from >= 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted));
        if (found != 0)
            return from + (__builtin_ctz(static_cast<unsigned>(found)) >> 1);
        from += 8;
    }
#endif
    while (from < end && *from != unit)
        ++from;
    return from;
}

} // namespace

namespace {

// A leaf's text as wide text with the entities decoded, in the tree's storage.
std::wstring_view StoreText(XMLTreeStorage& storage, std::u16string_view units) {
    wchar_t* const room = storage.allocateUnits(units.size());
    bool ampersand = false;
    std::size_t count = WidenUtf16(room, units, ampersand);
    if (ampersand)
        count = DecodeXmlEntitiesInPlace(room, count);
    return {room, count};
}

} // namespace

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

bool ZendiXML::nextToken(ZendiXMLToken& token) {
    const char16_t* const units = m_units;
    const char16_t* const end = units + m_count;
    std::int32_t at = m_position;
    while (at < m_count && IsXmlBlank(units[at]))
        ++at;
    const std::int32_t textStart = at;
    const std::int32_t textEnd = static_cast<std::int32_t>(FindUnit(units + at, end, u'<') - units);
    if (textEnd >= m_count) {
        m_position = m_count;
        token = {};
        return false;
    }
    const std::int32_t tagStart = textEnd + 1;
    at = static_cast<std::int32_t>(FindUnit(units + tagStart, end, u'>') - units);
    if (at >= m_count) {
        m_position = m_count;
        token = {};
        return false;
    }
    if (static_cast<std::size_t>(at - tagStart) > kMaxTagLength) {
        m_position = tagStart;
        noteTagTooLong();
        token = {};
        return false;
    }
    token.text = std::u16string_view(units + textStart, textEnd - textStart);
    token.tag = std::u16string_view(units + tagStart, at - tagStart);
    m_position = at + 1;
    return true;
}

void ZendiXML::finish(ZendiXMLResult result) {
    m_status.result = result;
    m_status.offset = inputOffset();
    // Counting lines costs a pass over the input; only a parse that went wrong needs them.
    m_status.line = result == ZendiXMLResult::Complete ? 0 : inputLine();
}

XMLElement* ZendiXML::fail(ZendiXMLResult result, std::vector<XMLElement*>& open) {
    finish(m_tagTooLong ? ZendiXMLResult::TagTooLong : result);
    // The storage outlives these: placed elements are only destroyed, the root is freed.
    for (XMLElement* element : open)
        delete element;
    open.clear();
    return nullptr;
}

std::wstring_view ZendiXML::storeName(XMLTreeStorage& storage, std::u16string_view units) {
    wchar_t* const room = storage.allocateUnits(units.size());
    bool ampersand = false;
    return {room, WidenUtf16(room, units, ampersand)};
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
    m_tagTooLong = false;
    // Every element but the root, and every name and text, goes in one storage that the root keeps.
    auto storage = std::make_unique<XMLTreeStorage>();
    std::vector<XMLElement*> open; // innermost last; each owns the children linked into it so far
    open.reserve(32);
    ZendiXMLToken token;
    if (!nextToken(token))
        return fail(ZendiXMLResult::Empty, open);

    XMLElement* root = nullptr;
    const auto element = [&](std::wstring_view name) {
        if (root)
            return XMLElement::placeIn(*storage, name);
        root = new XMLElement;
        root->setStoredName(name);
        return root;
    };
    const auto done = [&](ZendiXMLResult result, XMLElement* closedRoot) {
        finish(result);
        closedRoot->keepStorage(std::move(storage));
        return closedRoot;
    };

    // The input ended after a leaf or a closing tag: the root keeps what was closed; the elements still
    // open below it were never linked in and go.
    const auto endOfInput = [&]() -> XMLElement* {
        if (m_tagTooLong)
            return fail(ZendiXMLResult::TagTooLong, open);
        XMLElement* const first = open.front();
        for (std::size_t i = 1; i < open.size(); ++i)
            delete open[i];
        open.clear();
        return done(ZendiXMLResult::Partial, first);
    };

    for (;;) {
        if (IsClosingTag(token.tag)) {
            if (open.empty())
                return fail(ZendiXMLResult::ClosingTagWithoutOpen, open);
            const std::u16string_view closeName = token.tag.substr(1);
            if (closeName.empty() || sameName(open.back()->nameView(), closeName)) {
                XMLElement* const closed = open.back();
                open.pop_back();
                if (open.empty())
                    return done(ZendiXMLResult::Complete, closed);
                open.back()->prependChild(closed);
            }
            if (!nextToken(token))
                return endOfInput();
            continue;
        }

        // The token's views end with the next token: the name goes to the storage first.
        const std::wstring_view name = storeName(*storage, token.tag);
        if (!nextToken(token))
            return fail(ZendiXMLResult::CutAfterOpeningTag, open);

        if (!IsClosingTag(token.tag)) {
            if (open.size() >= kMaxOpenElements)
                return fail(ZendiXMLResult::NestedTooDeep, open);
            open.push_back(element(name));
            continue;
        }

        const std::u16string_view closeName = token.tag.substr(1);
        if (!closeName.empty() && !sameName(name, closeName))
            return fail(ZendiXMLResult::MismatchedClosingTag, open);
        XMLElement* const leaf = element(name);
        leaf->setStoredText(StoreText(*storage, token.text));
        if (open.empty())
            return done(ZendiXMLResult::Complete, leaf);
        open.back()->prependChild(leaf);
        if (!nextToken(token))
            return endOfInput();
    }
}

XMLElement* ZendiXML::restoreOrder(XMLElement* element) {
    return XMLElement::reverseChains(element);
}
