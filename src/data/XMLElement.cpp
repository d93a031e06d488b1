#include "XMLElement.h"

#include <array>
#include <utility>

XMLElement::~XMLElement() {
    deleteChildren();
}

void XMLElement::deleteChildren() {
    XMLElement* child = std::exchange(m_firstChild, nullptr);
    while (child) {
        XMLElement* const next = child->m_nextSibling;
        child->deleteChildren();
        delete child;
        child = next;
    }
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

void XMLElement::setText(std::wstring_view text) {
    std::wstring decoded;
    decoded.reserve(text.size());
    AppendXmlDecoded(decoded, text);
    m_text = std::move(decoded);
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

void AppendXmlDecoded(std::wstring& out, std::wstring_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t ampersand = text.find(L'&', at);
        if (ampersand == std::wstring_view::npos) {
            out.append(text.substr(at));
            return;
        }
        out.append(text.substr(at, ampersand - at));
        at = ampersand + 1;
        const std::wstring_view rest = text.substr(at);
        const Entity* match = nullptr;
        for (const Entity& entity : kEntities) {
            if (rest.substr(0, entity.reference.size()) == entity.reference) {
                match = &entity;
                break;
            }
        }
        if (!match) {
            out += L'&';
            continue;
        }
        out += match->character;
        at += match->reference.size();
    }
}
