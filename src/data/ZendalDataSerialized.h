#pragma once

#include "SmartCountedPtr.h"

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
};
