#pragma once

#include "QuorbitCoordinateSystem.h"
#include "SettingsCatalogue.h"

// The coordinate systems of the readout dimensions: Axis1, Axis2, Axis3 and None, in this order. Only a
// choice list (its key below); not a section of the settings file, so every run starts from these
// records, named in the language current when the catalogue is first used. GUI thread only.
class QuorbitCoordinateSystemManager
    : public SettingsCatalogue<QuorbitCoordinateSystemManager, QuorbitCoordinateSystem> {
public:
    static constexpr const wchar_t* kChoiceListKey = L"4E9D811F-4EDB-45C4-9240-98F5A4CA7397";

    QuorbitCoordinateSystemManager();

    std::wstring elementName() const override { return L"coordinateSystemManager"; }
};

VANTREL_CATALOGUE_EXTERN(QuorbitCoordinateSystemManager, QuorbitCoordinateSystem);
