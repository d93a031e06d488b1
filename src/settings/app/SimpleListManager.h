#pragma once

#include "SimpleList.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"

#include <string>

// The entries of one choice list, in the order they were added. Each user makes its own; it has no
// process-wide instance and is no section of the settings file.
class SimpleListManager
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SmartCountedPtr<SimpleList>,
                                                     SimpleList> {
public:
    using RecordPtr = SmartCountedPtr<SimpleList>;

    SimpleListManager() = default;

    std::wstring elementName() const override { return L"simpleListManager"; }

    // Takes the new entry and adds it under its id.
    RecordPtr addRecord(SimpleList* record) {
        const RecordPtr made(record);
        add(made->recordKey(), made);
        return made;
    }
};
