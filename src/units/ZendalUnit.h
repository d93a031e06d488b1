#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <string>

// One unit of the unit list that keyed choice lists offer: "cId" (the unit's key), "UnitName" (the
// phrase of the key in the language current when the record is made), "UnitAbbreviation" and
// "UnitConversion" (a formula through another unit's abbreviation, kept as text, never evaluated).
class ZendalUnit
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid,
                                                     SmartCountedPtr<ZendalDataUnicodeStringByCoalition>,
                                                     ZendalDataUnicodeStringByCoalition> {
public:
    // Empty, as a record read from XML starts.
    ZendalUnit() = default;
    ZendalUnit(const ZendalDataGuid& key, const std::wstring& abbreviation, const std::wstring& conversion);

    std::wstring elementName() const override { return L"unit"; }
};
