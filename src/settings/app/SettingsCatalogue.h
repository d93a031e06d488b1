#pragma once

#include "BaseException.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataSingleton.h"

#include <cstdint>

// A settings catalogue: the one process-wide keyed list of R records, in the order they were added
// (never sorted), saved as one element with its module version. `M::instance()` makes it on first use
// with the fixed records of M's constructor (a test may put a double in its place, ZendalInstanceSeam);
// once made it lives until the process ends.
//
// When the catalogue is a section of the settings file, loading the file replaces every record by the
// records stored in its section (each holding exactly the stored fields), then runs `afterLoad`; a file
// without the section leaves the constructor's records and runs no `afterLoad`. The module version read
// is the one saved back. Two stored records with the same key both stay in the order; the keyed list
// holds the later one.
template <class M, class R>
class SettingsCatalogue
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SmartCountedPtr<R>, R>,
      public ZendalDataSingleton<M> {
public:
    using RecordPtr = SmartCountedPtr<R>;
    using List = ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SmartCountedPtr<R>, R>;

    // Takes the new record and adds it under its record key (a record without one throws).
    RecordPtr addRecord(R* record) {
        const RecordPtr made(record);
        this->add(made->recordKey(), made);
        return made;
    }

    // The record under the key, or an empty pointer that leaves an empty entry under the key.
    RecordPtr record(const ZendalDataGuid& key) { return this->atKey(key); }

    // The record at index 0; a catalogue without records throws BaseException "operator->() NULL PTR"
    // naming `recordClass`, as dereferencing the missing record would.
    RecordPtr firstRecord(const char* recordClass) {
        if (this->size() == 0)
            throw BaseException("operator->() NULL PTR", "SmartCountedPtr", 56, recordClass);
        return this->at(0);
    }

    // For a catalogue whose record every caller needs: a section that cannot be read keeps the records it
    // had (the list's own rule), and one that is read without any record, or whose records fail their
    // `afterLoad`, is as damaged: the constructor's records and module version come back and the section
    // counts as not loaded, so the settings file is kept. A file without the section changes nothing.
    bool loadRequiringARecord(XMLElement* element);

private:
    void restoreDefaults();
};

// The larger members are defined out of the class: not being inline, they are left to the one source
// that makes a list declared made elsewhere (VANTREL_RECORD_LIST_TEMPLATES).
template <class M, class R> bool SettingsCatalogue<M, R>::loadRequiringARecord(XMLElement* element) {
    bool loaded = false;
    try {
        loaded = List::load(element);
    } catch (...) {
        restoreDefaults();
        return false;
    }
    if (!loaded || this->size() > 0)
        return loaded;
    restoreDefaults();
    return false;
}

template <class M, class R> void SettingsCatalogue<M, R>::restoreDefaults() {
    this->setFailedElement(this->elementName());
    M defaults;
    this->clear();
    this->setModuleVersion(defaults.moduleVersion());
    for (std::int32_t index = 0; index < defaults.size(); ++index) {
        const RecordPtr record = defaults.at(index);
        this->add(record->recordKey(), record);
    }
}

// A catalogue's template code is compiled once, in its manager's source, rather than in every file that
// includes the manager: the lists' virtual functions otherwise come with each such file and take most of
// its compile. The manager's header ends with VANTREL_CATALOGUE_EXTERN(M, R), its source with
// VANTREL_CATALOGUE_MADE(M, R), or VANTREL_CATALOGUE_MADE_OVER_LIST(M, R) where another manager's source
// makes the list of R records.
#define VANTREL_CATALOGUE_EXTERN(M, R)                                                                       \
    VANTREL_RECORD_LIST_TEMPLATES(extern, R);                                                                \
    extern template class SettingsCatalogue<M, R>
#define VANTREL_CATALOGUE_MADE(M, R)                                                                         \
    VANTREL_RECORD_LIST_TEMPLATES(, R);                                                                      \
    template class SettingsCatalogue<M, R>
#define VANTREL_CATALOGUE_MADE_OVER_LIST(M, R) template class SettingsCatalogue<M, R>
