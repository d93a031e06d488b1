#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalDataSingleton.h"
#include "ZendalUnit.h"

#include <string>

// The unit list of the keyed choice lists ("BA4C2C7D-5AF8-4B29-AA5F-4BB8A5709C3B"), shown by
// "UnitName": millimetres, inches and degrees, made once on first use (in the language of that
// moment) and kept until exit. It is no section of the settings file: nothing loads or saves it but
// an explicit call. GUI thread only.
class ZendalUnitManager
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, SmartCountedPtr<ZendalUnit>, ZendalUnit>,
      public ZendalDataSingleton<ZendalUnitManager> {
public:
    static constexpr const wchar_t* kChoiceListKey = L"BA4C2C7D-5AF8-4B29-AA5F-4BB8A5709C3B";
    static constexpr std::int32_t kModuleVersion = 3;

    // Module version 3 and the built-in units Distmm, Distin and UnitDegree, in this order.
    ZendalUnitManager();

    std::wstring elementName() const override { return L"unitManager"; }
};

VANTREL_RECORD_LIST_TEMPLATES(extern, ZendalUnit);
