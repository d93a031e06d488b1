#pragma once

#include "SmartCountedPtr.h"

#include <string>
#include <utility>

class NimbralOSFileForWriting;
class XMLElement;

// Anything that loads itself from an XML element and saves itself as one: record fields, records,
// managers. The settings manager calls the two hooks around each section it loads and saves.
class ZendalDataSerialized {
public:
    virtual ~ZendalDataSerialized() = default;

    virtual bool load(XMLElement* element) = 0;
    virtual bool save(const SmartCountedPtr<NimbralOSFileForWriting>& file) = 0;

    // Called after the settings manager offered the section to load, and before it saves it.
    virtual void afterSectionLoad() {}
    virtual void beforeSectionSave() {}

    // The name of the element that the last load found but could not read (the list then kept what it
    // held before); empty when the last load read its element or found none.
    const std::wstring& failedElement() const { return m_failedElement; }

protected:
    void setFailedElement(std::wstring name) { m_failedElement = std::move(name); }

private:
    std::wstring m_failedElement;
};
