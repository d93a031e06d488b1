#pragma once

#include "XMLElement.h"
#include "ZendalDataListOrderedAndKeyed.h"
#include "ZendalDataSerialized.h"
#include "ZendalDataUnicodeStringByCoalition.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <string>
#include <type_traits>

// An ordered and keyed list that loads and saves itself as one XML element beginning with its
// "moduleVersion". A record is such a list of record fields keyed by field name; a manager is such a
// list of records keyed by their "cId" value, and one section of the settings file.
template <class K, class T, class E>
class ZendalDataListOrderedAndKeyedSerialized : public ZendalDataListOrderedAndKeyed<K, T>,
                                                public ZendalDataSerialized {
public:
    static constexpr std::int32_t kCurrentModuleVersion = 3;
    static constexpr bool kIsRecord = std::is_base_of_v<ZendalDataUnicodeStringByCoalition, E>;

    ZendalDataListOrderedAndKeyedSerialized() = default;

    // The XML element name; records and managers answer their own name.
    virtual std::wstring elementName() const { return this->typeName(); }
    // A record answers its "cId" value (a record without one throws); a manager an empty key.
    virtual K recordKey() {
        if constexpr (kIsRecord) {
            const K idKey(std::wstring(L"cId"));
            const T field = this->containsKey(idKey) ? this->atKey(idKey) : T();
            return K(field->toWideString());
        } else {
            return K();
        }
    }
    // A record answers the translated text of its record key; a manager an empty text.
    virtual std::wstring sortText() {
        if constexpr (kIsRecord)
            return ZendiTextManager::instance().phraseText(recordKey());
        else
            return std::wstring();
    }
    virtual bool isOldVersion() const { return m_moduleVersion < kCurrentModuleVersion; }
    // A child that failed to load; true skips the rest and counts the load as done.
    virtual bool childFailed(XMLElement* /*child*/) { return false; }
    virtual bool saveExtra(const SmartCountedPtr<NimbralOSFileForWriting>& /*file*/) { return true; }
    virtual void afterLoad() {}
    // Repeated while true, before an old-version element is added.
    virtual bool upgradeStep(T& /*element*/) { return false; }
    virtual void upgrade(T& /*element*/) {}
    // Repeated while true, after an old-version element is added.
    virtual bool afterUpgrade(T& /*element*/) { return false; }

    std::int32_t moduleVersion() const { return m_moduleVersion; }
    void setModuleVersion(std::int32_t version) { m_moduleVersion = version; }

    // `element` is the first of the siblings among which this list finds its own element by name. An
    // element that is found but cannot be read (a child that fails, or throws) leaves the list as it was
    // before, runs afterLoad all the same and answers false, so one damaged record never empties a
    // catalogue; failedElement then names the element.
    bool load(XMLElement* element) override;

    bool save(const SmartCountedPtr<NimbralOSFileForWriting>& file) override;

private:
    // Replaces the elements by the children of the found element; false at the first child that fails
    // unless childFailed skips the rest.
    bool loadChildren(XMLElement* found);

    std::int32_t m_moduleVersion = kCurrentModuleVersion;
};

// The larger members are defined out of the class: not being inline, they are left to the one source
// that makes a list declared made elsewhere (VANTREL_RECORD_LIST_TEMPLATES).
template <class K, class T, class E>
bool ZendalDataListOrderedAndKeyedSerialized<K, T, E>::load(XMLElement* element) {
    setFailedElement(std::wstring());
    XMLElement* found = nullptr;
    if (!element || !element->findSibling(elementName(), found))
        return false;
    const ZendalDataListOrderedAndKeyed<K, T> before(*this);
    const std::int32_t versionBefore = m_moduleVersion;
    bool loaded = false;
    try {
        loaded = loadChildren(found);
    } catch (...) {
        loaded = false;
    }
    if (!loaded) {
        static_cast<ZendalDataListOrderedAndKeyed<K, T>&>(*this) = before;
        m_moduleVersion = versionBefore;
        setFailedElement(elementName());
    }
    afterLoad();
    return loaded;
}

template <class K, class T, class E>
bool ZendalDataListOrderedAndKeyedSerialized<K, T, E>::save(
    const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    NimbralOSFileForWriting& out = FileOf(file);
    ZendalOSServices& services = ZendalOSServices::installed();
    const std::wstring name = elementName();
    bool written = services.writeWide(out, L"<" + name + L">");
    services.writeWideLineEnd(out);
    written = services.writeWide(out, L"<moduleVersion>") && written;
    written = services.writeWideEscaped(out, ZendalDataNumber4(m_moduleVersion).toWideString()) && written;
    written = services.writeWide(out, L"</moduleVersion>") && written;
    services.writeWideLineEnd(out);
    for (std::int32_t i = 0; i < this->size(); ++i) {
        const T item = this->at(i);
        if (!item.get())
            throw BaseException("operator->() NULL PTR", "SmartCountedPtr", 56, "list element");
        if (!item->save(file))
            return false;
    }
    if (!saveExtra(file))
        return false;
    written = services.writeWide(out, L"</" + name + L">") && written;
    services.writeWideLineEnd(out);
    return written;
}

template <class K, class T, class E>
bool ZendalDataListOrderedAndKeyedSerialized<K, T, E>::loadChildren(XMLElement* found) {
    this->clear();
    XMLElement* child = found->firstChild();
    if (child && child->nameEquals(L"moduleVersion")) {
        ZendalDataNumber4 version;
        version.fromWideString(child->text());
        m_moduleVersion = version.toInt();
        child = child->nextSibling();
    }
    for (; child; child = child->nextSibling()) {
        T item(new E());
        if (!item->load(child))
            return childFailed(child);
        if (!isOldVersion()) {
            this->add(Vantrel::Data::ElementKey(item), item);
            continue;
        }
        while (upgradeStep(item)) {
        }
        upgrade(item);
        this->add(Vantrel::Data::ElementKey(item), item);
        while (afterUpgrade(item)) {
        }
    }
    return true;
}

// The templates of a keyed list of R records, for a header to declare made elsewhere (prefix extern) and
// its source to make (no prefix): see SettingsCatalogue.h.
#define VANTREL_RECORD_LIST_TEMPLATES(prefix, R)                                                             \
    prefix template class ZendalDataListOrdered<SmartCountedPtr<R>>;                                         \
    prefix template class ZendalDataListKeyed<ZendalDataGuid, SmartCountedPtr<R>>;                           \
    prefix template class ZendalDataListOrderedAndKeyed<ZendalDataGuid, SmartCountedPtr<R>>;                 \
    prefix template class ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SmartCountedPtr<R>, R>
