/*
 * Stores a vector as a named element with one child per coordinate and reads it back by child
 * name.
 */
#include "Vector3DXml.h"

#include "XMLElement.h"
#include "XMLElementWriters.h"
#include "ZendalDataUnicodeString.h"

void WriteVector3DXml(const SmartCountedPtr<NimbralOSFileForWriting>& file, const std::wstring& name,
                      const Vector3D& vector) {
    file->writeWide(L"<" + name + L">");
    file->writeWideLineEnd();
    XMLWriteDouble(file, L"x", vector.x());
    XMLWriteDouble(file, L"y", vector.y());
    XMLWriteDouble(file, L"z", vector.z());
    file->writeWide(L"</" + name + L">");
    file->writeWideLineEnd();
}

bool ReadVector3DXml(XMLElement* element, const std::wstring& name, Vector3D& vector) {
    XMLElement* found = nullptr;
    if (!element || !element->findSibling(name, found))
        return false;
    XMLElement* const first = found->firstChild();
    // An element without children still counts as found, so the answer is true and the vector
    // keeps its values.
    if (!first)
        return true;
    for (std::int32_t index = 0; index < 3; ++index) {
        static const wchar_t* const kNames[3] = {L"x", L"y", L"z"};
        XMLElement* child = nullptr;
        // Each search starts again at the first child, so the children may stand in another order
        // than x, y, z.
        if (first->findSibling(kNames[index], child))
            vector.componentRef(index) = ZendalDataUnicodeString(child->text()).toDouble();
    }
    return true;
}
