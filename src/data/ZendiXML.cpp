#include "ZendiXML.h"

#include <algorithm>
#include <memory>

namespace {

bool IsXmlBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
}

bool IsClosingTag(std::u16string_view tag) {
    return !tag.empty() && tag.front() == u'/';
}

// Whether the UTF-16 name equals the wide name; `scratch` takes the conversion when one is needed.
bool SameName(const std::wstring& name, std::u16string_view units, std::wstring& scratch) {
    if (name.size() == units.size()) {
        bool plain = true;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i] >= 0xD800 && units[i] <= 0xDFFF) {
                plain = false;
                break;
            }
            if (static_cast<wchar_t>(units[i]) != name[i])
                return false;
        }
        if (plain)
            return true;
    }
    scratch.clear();
    AppendUtf16AsWide(scratch, units);
    return scratch == name;
}

// A leaf's text as wide text with the entities decoded; most texts hold no ampersand and take one pass.
std::wstring DecodedText(std::u16string_view units) {
    std::wstring wide;
    AppendUtf16AsWide(wide, units);
    if (units.find(u'&') == std::u16string_view::npos)
        return wide;
    std::wstring decoded;
    decoded.reserve(wide.size());
    AppendXmlDecoded(decoded, wide);
    return decoded;
}

} // namespace

void AppendUtf16AsWide(std::wstring& out, std::u16string_view units) {
    const std::size_t count = units.size();
    const std::size_t start = out.size();
    out.resize(start + count);
    wchar_t* const target = out.data() + start;
    std::size_t written = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const char16_t unit = units[at];
        if (unit < 0xD800 || unit > 0xDFFF) {
            target[written++] = static_cast<wchar_t>(unit);
            continue;
        }
        if (unit <= 0xDBFF && at + 1 < count && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
            target[written++] =
                static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[at + 1] - 0xDC00));
            ++at;
            continue;
        }
        target[written++] = static_cast<wchar_t>(0xFFFD);
    }
    out.resize(start + written);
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
    std::int32_t at = m_position;
    while (at < m_count && IsXmlBlank(units[at]))
        ++at;
    const std::int32_t textStart = at;
    while (at < m_count && units[at] != u'<')
        ++at;
    if (at >= m_count) {
        m_position = m_count;
        token = {};
        return false;
    }
    const std::int32_t textEnd = at;
    const std::int32_t tagStart = at + 1;
    at = tagStart;
    while (at < m_count && units[at] != u'>')
        ++at;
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
    for (XMLElement* element : open)
        delete element;
    open.clear();
    return nullptr;
}

XMLElement* ZendiXML::parse() {
    m_tagTooLong = false;
    std::vector<XMLElement*> open; // innermost last; each owns the children linked into it so far
    ZendiXMLToken token;
    if (!nextToken(token))
        return fail(ZendiXMLResult::Empty, open);

    // The input ended after a leaf or a closing tag: the root keeps what was closed; the elements still
    // open below it were never linked in and go.
    const auto endOfInput = [&]() -> XMLElement* {
        if (m_tagTooLong)
            return fail(ZendiXMLResult::TagTooLong, open);
        XMLElement* const root = open.front();
        for (std::size_t i = 1; i < open.size(); ++i)
            delete open[i];
        open.clear();
        finish(ZendiXMLResult::Partial);
        return root;
    };

    for (;;) {
        if (IsClosingTag(token.tag)) {
            if (open.empty())
                return fail(ZendiXMLResult::ClosingTagWithoutOpen, open);
            const std::u16string_view closeName = token.tag.substr(1);
            if (closeName.empty() || SameName(open.back()->name(), closeName, m_closeName)) {
                XMLElement* const closed = open.back();
                open.pop_back();
                if (open.empty()) {
                    finish(ZendiXMLResult::Complete);
                    return closed;
                }
                open.back()->prependChild(closed);
            }
            if (!nextToken(token))
                return endOfInput();
            continue;
        }

        m_openName.assign(token.tag);
        if (!nextToken(token))
            return fail(ZendiXMLResult::CutAfterOpeningTag, open);

        std::wstring name;
        AppendUtf16AsWide(name, m_openName);
        if (!IsClosingTag(token.tag)) {
            if (open.size() >= kMaxOpenElements)
                return fail(ZendiXMLResult::NestedTooDeep, open);
            open.push_back(new XMLElement(std::move(name)));
            continue;
        }

        const std::u16string_view closeName = token.tag.substr(1);
        if (!closeName.empty() && !SameName(name, closeName, m_closeName))
            return fail(ZendiXMLResult::MismatchedClosingTag, open);
        auto leaf = std::make_unique<XMLElement>(std::move(name));
        leaf->setDecodedText(DecodedText(token.text));
        if (open.empty()) {
            finish(ZendiXMLResult::Complete);
            return leaf.release();
        }
        open.back()->prependChild(leaf.release());
        if (!nextToken(token))
            return endOfInput();
    }
}

XMLElement* ZendiXML::restoreOrder(XMLElement* element) {
    // Iterative over the chain, recursive into children: the depth is bounded by the parse stack.
    XMLElement* previous = nullptr;
    while (element) {
        XMLElement* const next = element->nextSibling();
        element->setFirstChild(restoreOrder(element->firstChild()));
        element->setNextSibling(previous);
        previous = element;
        element = next;
    }
    return previous;
}
