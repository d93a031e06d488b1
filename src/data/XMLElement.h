#pragma once

#include <string>
#include <string_view>

// One node of a tree built by the XML reader: a name, a text (entities already decoded), the next
// sibling and the first child. An element owns its child chain: deleting it deletes every child too,
// so a tree is freed by deleting its root.
class XMLElement {
public:
    XMLElement() = default;
    explicit XMLElement(std::wstring name) : m_name(std::move(name)) {}
    virtual ~XMLElement();

    XMLElement(const XMLElement&) = delete;
    XMLElement& operator=(const XMLElement&) = delete;

    // Name and text.
    virtual const std::wstring& name() const { return m_name; }
    virtual bool nameEquals(std::wstring_view text) const { return m_name == text; }
    virtual void setName(std::wstring_view text) { m_name.assign(text); }
    virtual const std::wstring& text() const { return m_text; }
    // Decodes the entities lt, gt, amp, quot and apos; any other ampersand is kept as it is.
    virtual void setText(std::wstring_view text);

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
    void setDecodedText(std::wstring text) { m_text = std::move(text); }

private:
    std::wstring m_name;
    std::wstring m_text;
    XMLElement* m_nextSibling = nullptr;
    XMLElement* m_firstChild = nullptr;
};

// Appends the text with the five entities decoded (the reader's rule) to `out`.
void AppendXmlDecoded(std::wstring& out, std::wstring_view text);
