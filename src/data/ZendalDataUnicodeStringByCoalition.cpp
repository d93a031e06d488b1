/*
 * Implements a record field: a text with a key and descriptive attributes that loads from, and
 * saves as, one XML element named after the key. Loading first puts attributes back to defaults
 * and then reads the children present, while saving writes only what differs from those defaults,
 * so the two sides depend on the same default values. The value setters store through the string
 * base class and then notify the watch.
 */
#include "ZendalDataUnicodeStringByCoalition.h"

#include "AssignIfDiffers.h"
#include "XMLElement.h"
#include "ZendalOSServices.h"
#include "ZendiXMLEscape.h"

// A fresh field starts at control type 1 while load falls back to 0; since save leaves out only 0,
// the 1 is written and survives a reload.
ZendalDataUnicodeStringByCoalition::ZendalDataUnicodeStringByCoalition() : m_controlType(1) {}

ZendalDataUnicodeStringByCoalition::ZendalDataUnicodeStringByCoalition(const std::wstring& key,
                                                                       const std::wstring& defaultText,
                                                                       std::int32_t kind)
    : m_key(key), m_controlType(kind) {
    // A virtual call made in a constructor stops at this class, so this runs the override below,
    // which also notifies the watch, and not one from a derived class.
    fromWideString(defaultText);
}

ZendalDataUnicodeStringByCoalition::ZendalDataUnicodeStringByCoalition(const std::wstring& key,
                                                                       const std::wstring& defaultText,
                                                                       std::int32_t kind,
                                                                       const std::wstring& listId)
    : m_key(key), m_listId(listId), m_controlType(kind) {
    fromWideString(defaultText);
}

ZendalDataUnicodeStringByCoalition::ZendalDataUnicodeStringByCoalition(
    const std::wstring& key, const std::wstring& defaultText, std::int32_t kind,
    const ZendalDataNumber4& maxLen, std::int32_t textType, std::int32_t coefficientLoadType)
    : m_key(key), m_controlType(kind), m_maxLen(maxLen), m_textType(textType),
      m_coefficientLoadType(coefficientLoadType) {
    fromWideString(defaultText);
}

namespace {

// A member takes the other's; a text already equal is left as it is.
template <class Member> void TakeMember(Member& own, const Member& other) {
    own = other;
}
// For texts and keys these plain overloads win over the template above, which is left with the
// other member types.
void TakeMember(std::wstring& own, const std::wstring& other) {
    AssignIfDiffers(own, other);
}
void TakeMember(ZendalDataGuid& own, const ZendalDataGuid& other) {
    AssignIfDiffers(own, other);
}
// The comma fold runs left to right, so members are taken in the order the caller lists them.
template <auto... Members, class Object> void TakeMembers(Object& own, const Object& other) {
    (TakeMember(own.*Members, other.*Members), ...);
}

} // namespace

ZendalDataUnicodeStringByCoalition&
ZendalDataUnicodeStringByCoalition::operator=(const ZendalDataUnicodeStringByCoalition& other) {
    using Field = ZendalDataUnicodeStringByCoalition;
    // Copies the failed-element name. The string base's own assignment is not called; its text is
    // taken as m_text below, so that an equal text stays untouched.
    ZendalDataSerialized::operator=(other);
    // A member added to the class must be added here too, or assignment silently skips it. No
    // setter runs, so changed() is not called from here.
    TakeMembers<&Field::m_text, &Field::m_key, &Field::m_listId, &Field::m_controlType, &Field::m_maxLen,
                &Field::m_textType, &Field::m_coefficientLoadType, &Field::m_flags, &Field::m_extraData,
                &Field::m_extraStr, &Field::m_enabled, &Field::m_watch>(*this, other);
    return *this;
}

// The text is stored before the watch is told, so whatever changed() looks at is already the new
// value; the other setters keep this order.
void ZendalDataUnicodeStringByCoalition::fromBool(bool value) {
    ZendalDataUnicodeString::fromBool(value);
    m_watch.changed();
}

void ZendalDataUnicodeStringByCoalition::fromInt(std::int32_t value) {
    ZendalDataUnicodeString::fromInt(value);
    m_watch.changed();
}

void ZendalDataUnicodeStringByCoalition::setDouble(double value) {
    ZendalDataUnicodeString::setDouble(value);
    m_watch.changed();
}

void ZendalDataUnicodeStringByCoalition::fromWideString(const std::wstring& text) {
    ZendalDataUnicodeString::fromWideString(text);
    m_watch.changed();
}

void ZendalDataUnicodeStringByCoalition::fromInt64(std::int64_t value) {
    ZendalDataUnicodeString::fromInt64(value);
    m_watch.changed();
}

bool ZendalDataUnicodeStringByCoalition::load(XMLElement* element) {
    if (!element)
        return false;
    // The element's name is taken as the key whatever it is, and a record then lists the field
    // under that key.
    m_key.fromWideString(element->name());
    // Because save omits default values, a missing child has to mean the default; without these
    // resets a reused field would keep, say, its earlier list id.
    fromWideString(std::wstring());
    m_controlType.fromInt(0);
    m_listId.clear();
    m_maxLen.fromInt(kDefaultMaxLen);
    m_textType.fromInt(kDefaultTextType);
    m_coefficientLoadType.fromInt(0);
    m_flags.fromInt(0);
    m_extraData.fromInt(0);
    m_enabled.clear();

    XMLElement* const first = element->firstChild();
    // An element without children is a valid field with empty text. Answering false would make the
    // record holding it treat the child as failed.
    if (!first)
        return true;
    // Each search starts again at the first child, so the children need no fixed order; a name
    // that is not found leaves its target as it was reset.
    const auto readInto = [first](const wchar_t* name, ZendalData& target) {
        XMLElement* found = nullptr;
        if (first->findSibling(name, found))
            target.fromWideString(found->text());
    };
    // The field itself is the target here, so the virtual fromWideString stores the text and
    // notifies the watch a second time.
    readInto(L"data", *this);
    readInto(L"controlType", m_controlType);
    readInto(L"listId", m_listId);
    readInto(L"maxLen", m_maxLen);
    readInto(L"textType", m_textType);
    readInto(L"coefficientLoadType", m_coefficientLoadType);
    readInto(L"flags", m_flags);
    readInto(L"extraData", m_extraData);
    // This member is a plain std::wstring, not a ZendalData, so readInto cannot take it.
    if (XMLElement* found = nullptr; first->findSibling(L"extraStr", found))
        m_extraStr = found->text();
    readInto(L"enabled", m_enabled);
    return true;
}

bool ZendalDataUnicodeStringByCoalition::save(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    NimbralOSFileForWriting& out = FileOf(file);
    ZendalOSServices& services = ZendalOSServices::installed();
    bool written = true;
    // The write stands left of the &&, so later parts are still attempted after a failure, yet one
    // failure keeps the result false. Escaping stops a "<" or "&" in the text from being read as
    // markup.
    const auto child = [&](const wchar_t* name, const std::wstring& text) {
        const std::wstring tag(name);
        written = services.writeWide(out, L"<" + tag + L">" + EscapeLessThanAndAmpersand(text) + L"</" + tag +
                                              L">") &&
                  written;
        services.writeWideLineEnd(out);
    };
    const std::wstring key = m_key.toWideString();
    // The key becomes the tag unescaped, so it has to be a valid XML name.
    written = services.writeWide(out, L"<" + key + L">") && written;
    // The conditions from here on mirror the defaults in load. Changing a default on one side only
    // would make an omitted value come back different.
    if (!m_text.empty())
        child(L"data", m_text);
    if (m_controlType.toInt() != 0)
        child(L"controlType", m_controlType.toWideString());
    if (!m_listId.isEmpty())
        child(L"listId", m_listId.toWideString());
    if (m_maxLen.toInt() != kDefaultMaxLen)
        child(L"maxLen", m_maxLen.toWideString());
    if (m_textType.toInt() != kDefaultTextType)
        child(L"textType", m_textType.toWideString());
    if (m_coefficientLoadType.toInt() != 0)
        child(L"coefficientLoadType", m_coefficientLoadType.toWideString());
    if (m_flags.toInt() != 0)
        child(L"flags", m_flags.toWideString());
    if (m_extraData.toInt() != 0)
        child(L"extraData", m_extraData.toWideString());
    if (!m_extraStr.empty())
        child(L"extraStr", m_extraStr);
    if (!m_enabled.isEmpty())
        child(L"enabled", m_enabled.toWideString());
    written = services.writeWide(out, L"</" + key + L">") && written;
    services.writeWideLineEnd(out);
    // A false answer ends the save of the list that holds this field.
    return written;
}
