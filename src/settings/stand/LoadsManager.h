#pragma once

#include "LoadsSettings.h"
#include "SettingsCatalogue.h"

#include <optional>

// The catalogue of the load settings: one record, "LoadSettings-zodi". Without a record every operation
// throws BaseException "operator->() NULL PTR" naming LoadsSettings.
class LoadsManager : public SettingsCatalogue<LoadsManager, LoadsSettings> {
public:
    LoadsManager();

    std::wstring elementName() const override { return L"loadsSettingsManager"; }
    // A section that fails while it is read, or fails its check after loading, keeps a record and counts
    // as not loaded, so the settings file is kept.
    bool load(XMLElement* element) override { return loadRequiringARecord(element); }
    void afterLoad() override { validateCurrentLoadCell(); }

    // "MaxLoadAllowed" of the first record; nothing (logged) when it is not a number above 0. No record
    // or no field throws BaseException "operator->() NULL PTR".
    std::optional<double> maxLoadAllowed();
    // Minus the magnitude of "PinchLoad" (command 1034 takes the pinch load as a compression); a missing
    // record or field throws.
    double pinchLoadNegative();
    // "GripLoad" of the first record; a missing record or field throws.
    double gripLoad();
    // The key in "CurLoadCell"; a missing field throws.
    ZendalDataGuid currentLoadCell();
    // The exports write loads negated: the first record's "ExportWithMinusSign" reads "Tension" exactly.
    bool exportWithMinusSign();

    // The check after the section is read: with a board the current cell is known from its chip and
    // gets no row on the settings page (control type 0), else it is a choice over the catalogue (5); a
    // section saved before "MaxLoadAllowed" existed gains it; the pinch load is an edit box. Module
    // version 6 afterwards.
    void validateCurrentLoadCell();
};

VANTREL_CATALOGUE_EXTERN(LoadsManager, LoadsSettings);
