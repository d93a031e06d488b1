#include "XMLElement.h"

#include "XMLTreeStorage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// An element's own copy of its name or text, made from the stored units on first use.
struct OwnedText {
    std::wstring value;
    bool made = false; // whether `value` holds the current units

    const std::wstring& of(const wchar_t* units, std::uint32_t length) {
        if (!made) {
            value.assign(units, length);
            made = true;
        }
        return value;
    }
    // Takes `text` as the current units; gives where they now stand.
    std::wstring_view take(std::wstring text) {
        value = std::move(text);
        made = true;
        return value;
    }
};

} // namespace

struct XMLElement::Owned {
    OwnedText name;
    OwnedText text;
    std::unique_ptr<XMLTreeStorage> storage;
};

void XMLElement::OwnedDeleter::operator()(Owned* owned) const {
    delete owned;
}

static_assert(alignof(XMLElement) <= XMLTreeStorage::kAlignment);
static_assert(sizeof(void*) != 8 || sizeof(XMLElement) == 56, "a tree's elements stay small");

XMLElement::XMLElement() = default;

XMLElement::XMLElement(std::wstring name) {
    setName(name);
}

XMLElement::~XMLElement() {
    deleteChildren();
}

void XMLElement::operator delete(XMLElement* element, std::destroying_delete_t) {
    const bool placed = element->m_placed;
    element->~XMLElement();
    if (!placed)
        ::operator delete(static_cast<void*>(element));
}

void XMLElement::keepStorage(std::unique_ptr<XMLTreeStorage> storage) {
    owned().storage = std::move(storage);
}

XMLElement::Owned& XMLElement::owned() const {
    if (!m_owned)
        m_owned.reset(new Owned);
    return *m_owned;
}

const std::wstring& XMLElement::name() const {
    return owned().name.of(m_name, m_nameLength);
}

void XMLElement::setName(std::wstring_view text) {
    setStoredName(owned().name.take(std::wstring(text)));
}

const std::wstring& XMLElement::text() const {
    return owned().text.of(m_text, m_textLength);
}

void XMLElement::setText(std::wstring_view text) {
    std::wstring decoded;
    decoded.reserve(text.size());
    AppendXmlDecoded(decoded, text);
    if (decoded.size() > kMaxTextLength)
        throw std::length_error("XML element text too long");
    setStoredText(owned().text.take(std::move(decoded)));
}

void XMLElement::deleteChildren() {
    XMLElement* child = std::exchange(m_firstChild, nullptr);
    while (child) {
        XMLElement* const next = child->m_nextSibling;
        if (child->m_placed) {
            releasePlaced(child);
        } else {
            child->deleteChildren();
            delete child;
        }
        child = next;
    }
}

void XMLElement::releasePlaced(XMLElement* element) {
    // Placed elements are plain XMLElements made by the reader: their destructor would only free the
    // strings made on demand, so a large tree goes without a call per element.
    for (XMLElement* child = std::exchange(element->m_firstChild, nullptr); child;) {
        if (!child->m_firstChild && !child->m_owned && child->m_placed) {
            child = child->m_nextSibling;
            continue;
        }
        XMLElement* const next = child->m_nextSibling;
        if (child->m_placed) {
            releasePlaced(child);
        } else {
            child->deleteChildren();
            delete child;
        }
        child = next;
    }
    element->m_owned.reset();
}

XMLElement* XMLElement::reverseChains(XMLElement* element) {
    // Iterative over the chain, recursive into children: the depth is bounded by the parse stack.
    XMLElement* previous = nullptr;
    while (element) {
        XMLElement* const next = element->m_nextSibling;
        if (element->m_firstChild)
            element->m_firstChild = reverseChains(element->m_firstChild);
        element->m_nextSibling = previous;
        previous = element;
        element = next;
    }
    return previous;
}

XMLElement* XMLElement::lastSibling() const {
    XMLElement* last = m_nextSibling;
    while (last && last->m_nextSibling)
        last = last->m_nextSibling;
    return last;
}

XMLElement* XMLElement::lastChild() const {
    XMLElement* last = m_firstChild;
    while (last && last->m_nextSibling)
        last = last->m_nextSibling;
    return last;
}

bool XMLElement::findSibling(std::wstring_view name, XMLElement*& found) {
    for (XMLElement* candidate = this; candidate; candidate = candidate->m_nextSibling) {
        if (candidate->nameEquals(name)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

namespace {

struct Entity {
    std::wstring_view reference; // without the ampersand
    wchar_t character;
};

constexpr std::array<Entity, 5> kEntities = {{
    {L"lt;", L'<'},
    {L"gt;", L'>'},
    {L"amp;", L'&'},
    {L"quot;", L'"'},
    {L"apos;", L'\''},
}};

// The entity whose reference (ampersand already passed) begins at `at`, or null.
const Entity* EntityAt(const wchar_t* at, const wchar_t* end) {
    for (const Entity& entity : kEntities) {
        const std::wstring_view reference = entity.reference;
        if (static_cast<std::size_t>(end - at) < reference.size() || at[0] != reference[0])
            continue;
        std::size_t matched = 1;
        while (matched < reference.size() && at[matched] == reference[matched])
            ++matched;
        if (matched == reference.size())
            return &entity;
    }
    return nullptr;
}

} // namespace

std::size_t DecodeXmlEntitiesInPlace(wchar_t* units, std::size_t count) {
    // The decoded text is never longer, so it is written over the text as it is read, from the first
    // ampersand on.
    const wchar_t* const end = units + count;
    const wchar_t* from = std::find(units, units + count, L'&');
    wchar_t* to = units + (from - units);
    while (from < end) {
        wchar_t unit = *from++;
        if (unit == L'&') {
            if (const Entity* const entity = EntityAt(from, end)) {
                unit = entity->character;
                from += entity->reference.size();
            }
        }
        *to++ = unit;
    }
    return static_cast<std::size_t>(to - units);
}

void AppendXmlDecoded(std::wstring& out, std::wstring_view text) {
    const std::size_t start = out.size();
    out.append(text);
    out.resize(start + DecodeXmlEntitiesInPlace(out.data() + start, text.size()));
}
