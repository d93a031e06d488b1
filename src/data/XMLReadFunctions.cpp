/*
 * Reads named values out of a chain of sibling elements. Each reader leaves the search and the
 * step to FindText and then converts the text it gets; a null from there leaves the target as it
 * was. Reading in the order of the chain keeps each search short.
 */
#include "XMLReadFunctions.h"

#include "XMLElement.h"
#include "ZendalDataUnicodeString.h"

namespace {

// The found element's text, with the iterator moved one step; null when the element is not there.
const std::wstring* FindText(XMLElement*& iterator, const std::wstring& name) {
    XMLElement* found = nullptr;
    if (!iterator || !iterator->findSibling(name, found))
        return nullptr;
    // The step starts from the iterator's element, not from the found one: in a chain A, B, C with
    // the iterator at A, looking for C gives C's text and leaves the iterator at B. After the last
    // element the iterator is null, and later reads find nothing.
    iterator = iterator->nextSibling();
    return &found->text();
}

} // namespace

void XMLReadBool(XMLElement*& iterator, const std::wstring& name, bool& target) {
    if (const std::wstring* text = FindText(iterator, name))
        target = ZendalDataUnicodeString(*text).toBool();
}

void XMLReadInt(XMLElement*& iterator, const std::wstring& name, std::int32_t& target) {
    XMLReadIntFound(iterator, name, target);
}

// The answer tells a missing element from one whose text gives the number the target already held.
bool XMLReadIntFound(XMLElement*& iterator, const std::wstring& name, std::int32_t& target) {
    const std::wstring* text = FindText(iterator, name);
    if (!text)
        return false;
    target = ZendalDataUnicodeString(*text).toInt();
    return true;
}

void XMLReadInt64(XMLElement*& iterator, const std::wstring& name, std::int64_t& target) {
    if (const std::wstring* text = FindText(iterator, name))
        target = ZendalDataUnicodeString(*text).toInt64();
}

void XMLReadDouble(XMLElement*& iterator, const std::wstring& name, double& target) {
    if (const std::wstring* text = FindText(iterator, name))
        target = ZendalDataUnicodeString(*text).toDouble();
}

void XMLReadFloat(XMLElement*& iterator, const std::wstring& name, float& target) {
    if (const std::wstring* text = FindText(iterator, name))
        target = static_cast<float>(ZendalDataUnicodeString(*text).toDouble());
}

void XMLReadGuid(XMLElement*& iterator, const std::wstring& name, ZendalDataGuid& target) {
    // The text is stored unchanged, so an element with an empty text empties the target.
    if (const std::wstring* text = FindText(iterator, name))
        target.fromWideString(*text);
}

void XMLReadString(XMLElement*& iterator, const std::wstring& name, std::wstring& target) {
    if (const std::wstring* text = FindText(iterator, name))
        target = *text;
}
