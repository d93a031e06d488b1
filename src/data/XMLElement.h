#pragma once

#include "XMLTreeStorage.h"

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

// One node of a tree built by the XML reader: a name, a text (entities already decoded), the next
// sibling and the first child. An element owns its child chain: deleting it deletes every child too,
// so a tree is freed by deleting its root.
//
// The reader places a tree's elements, names and texts in storage that the root owns; name() and text()
// make their wide string on first use, so a tree is read by one thread at a time.
class XMLElement {
public:
    XMLElement();
    explicit XMLElement(std::wstring name);
    virtual ~XMLElement();

    XMLElement(const XMLElement&) = delete;
    XMLElement& operator=(const XMLElement&) = delete;

    // An element the reader placed in its tree's storage is destroyed there; any other is freed.
    static void operator delete(XMLElement* element, std::destroying_delete_t);

    // Name and text.
    virtual const std::wstring& name() const;
    virtual bool nameEquals(std::wstring_view text) const { return nameView() == text; }
    virtual void setName(std::wstring_view text);
    virtual const std::wstring& text() const;
    // Decodes the entities lt, gt, amp, quot and apos; any other ampersand is kept as it is.
    virtual void setText(std::wstring_view text);

    // The same name and text without making a string.
    std::wstring_view nameView() const { return {m_name, m_nameLength}; }
    std::wstring_view textView() const { return {m_text, m_textLength}; }

    // Tree.
    virtual void deleteChildren();
    virtual XMLElement* nextSibling() const { return m_nextSibling; }
    virtual void setNextSibling(XMLElement* sibling) { m_nextSibling = sibling; }
    // The last of the following siblings; null when there is no next sibling.
    virtual XMLElement* lastSibling() const;
    virtual XMLElement* firstChild() const { return m_firstChild; }
    virtual XMLElement* lastChild() const;
    // This element or the first following sibling with the given name.
    virtual bool findSibling(std::wstring_view name, XMLElement*& found);

    // Used by the reader while it builds and reorders a tree.
    void setFirstChild(XMLElement* child) { m_firstChild = child; }
    void prependChild(XMLElement* child) {
        child->m_nextSibling = m_firstChild;
        m_firstChild = child;
    }
    // An element whose name and text stay where they are, in the tree's storage. The reader's texts are
    // shorter than its buffer, whose count is 32 bits.
    static XMLElement* placeIn(XMLTreeStorage& storage, std::wstring_view name, std::wstring_view text) {
        return new (storage.allocate(sizeof(XMLElement))) XMLElement(Placed{}, name, text);
    }
    void setStoredName(std::wstring_view name) {
        m_name = name.data();
        m_nameLength = static_cast<std::uint32_t>(name.size());
    }
    void setStoredText(std::wstring_view text) {
        if (text.size() > kMaxTextLength)
            throw std::length_error("XML element text too long");
        m_text = text.data();
        m_textLength = static_cast<std::uint32_t>(text.size());
    }
    // Reverses every sibling chain from this element on, children included; gives the new first element.
    static XMLElement* reverseChains(XMLElement* element);
    // The root keeps the storage of everything placed below it.
    void keepStorage(std::unique_ptr<XMLTreeStorage> storage);

private:
    struct Placed {};
    // Every field written at once: a new element's memory is not read before it is filled.
    XMLElement(Placed, std::wstring_view name, std::wstring_view text)
        : m_name(name.data()), m_text(text.data()), m_nameLength(static_cast<std::uint32_t>(name.size())),
          m_textLength(static_cast<std::uint32_t>(text.size())), m_placed(1) {}

    struct Owned;
    Owned& owned() const;
    // A placed element's own strings go; its storage is the root's, so nothing else is freed.
    static void releasePlaced(XMLElement* element);

    static constexpr std::size_t kMaxTextLength = (std::size_t{1} << 31) - 1;

    const wchar_t* m_name = nullptr;
    const wchar_t* m_text = nullptr;
    std::uint32_t m_nameLength = 0;
    // A text's length shares its word with the placed flag, so that a tree of many elements is smaller.
    std::uint32_t m_textLength : 31 = 0;
    std::uint32_t m_placed : 1 = 0;
    XMLElement* m_nextSibling = nullptr;
    XMLElement* m_firstChild = nullptr;
    // The strings made or set, and a root's storage; destroyed after the children.
    struct OwnedDeleter {
        void operator()(Owned* owned) const;
    };
    mutable std::unique_ptr<Owned, OwnedDeleter> m_owned;
};

// Appends the text with the five entities decoded (the reader's rule) to `out`.
void AppendXmlDecoded(std::wstring& out, std::wstring_view text);
// Decodes the five entities of the `count` units at `units` in place; gives the decoded count.
std::size_t DecodeXmlEntitiesInPlace(wchar_t* units, std::size_t count);
