#include "XMLElement.h"

#include "XMLTreeStorage.h"

#include <array>
#include <utility>

struct XMLElement::Owned {
    std::wstring name;
    std::wstring text;
    bool nameMade = false; // whether `name` holds the current name
    bool textMade = false;
    std::unique_ptr<XMLTreeStorage> storage;
};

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

XMLElement* XMLElement::placeIn(XMLTreeStorage& storage, std::wstring_view name) {
    auto* const element = new (storage.allocate(sizeof(XMLElement))) XMLElement;
    element->m_placed = true;
    element->setStoredName(name);
    return element;
}

void XMLElement::keepStorage(std::unique_ptr<XMLTreeStorage> storage) {
    owned().storage = std::move(storage);
}

XMLElement::Owned& XMLElement::owned() const {
    if (!m_owned)
        m_owned = std::make_unique<Owned>();
    return *m_owned;
}

const std::wstring& XMLElement::name() const {
    Owned& parts = owned();
    if (!parts.nameMade) {
        parts.name.assign(m_name, m_nameLength);
        parts.nameMade = true;
    }
    return parts.name;
}

void XMLElement::setName(std::wstring_view text) {
    Owned& parts = owned();
    parts.name.assign(text);
    parts.nameMade = true;
    m_name = parts.name.data();
    m_nameLength = static_cast<std::uint32_t>(parts.name.size());
}

const std::wstring& XMLElement::text() const {
    Owned& parts = owned();
    if (!parts.textMade) {
        parts.text.assign(m_text, m_textLength);
        parts.textMade = true;
    }
    return parts.text;
}

void XMLElement::setText(std::wstring_view text) {
    std::wstring decoded;
    decoded.reserve(text.size());
    AppendXmlDecoded(decoded, text);
    Owned& parts = owned();
    parts.text = std::move(decoded);
    parts.textMade = true;
    m_text = parts.text.data();
    m_textLength = static_cast<std::uint32_t>(parts.text.size());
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

} // namespace

std::size_t DecodeXmlEntitiesInPlace(wchar_t* units, std::size_t count) {
    // The decoded text is never longer, so it is written over the text as it is read.
    const std::wstring_view text(units, count);
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < count) {
        const wchar_t unit = units[at++];
        if (unit != L'&') {
            units[written++] = unit;
            continue;
        }
        const std::wstring_view rest = text.substr(at);
        const Entity* match = nullptr;
        for (const Entity& entity : kEntities) {
            if (rest.substr(0, entity.reference.size()) == entity.reference) {
                match = &entity;
                break;
            }
        }
        if (!match) {
            units[written++] = L'&';
            continue;
        }
        units[written++] = match->character;
        at += match->reference.size();
    }
    return written;
}

void AppendXmlDecoded(std::wstring& out, std::wstring_view text) {
    const std::size_t start = out.size();
    out.append(text);
    out.resize(start + DecodeXmlEntitiesInPlace(out.data() + start, text.size()));
}
