/*
 * Answers what run exports and imports need from outside: folder paths, unit labels, the nominals
 * option and the follow-up of an import. Calls go through current(), which prefers a test double,
 * then the installed services, then a built-in object made on first use. Unit texts first try two
 * process-wide function pointers and are otherwise put together from the display settings' unit
 * keys. The column text falls back to the label, so a label function alone changes both.
 */
#include "RunExportServices.h"

#include "CoefficientDisplayUnits.h"
#include "FileDialogs.h"
#include "IniSettings.h"
#include "QuorbitFileManager.h"
#include "RunViewsAccess.h"
#include "ShowNominalsOption.h"
#include "TestLibraryAccess.h"
#include "UnitsTable.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {

RunExportServices* g_installedExportServices = nullptr;
RunExportServices::UnitTextFunction g_unitLabelFunction = nullptr;
RunExportServices::UnitTextFunction g_unitTextFunction = nullptr;

// The abbreviation of a unit key, or of a rate setting's time unit.
std::wstring UnitKeyAbbreviation(const std::wstring& unitKey) {
    // The two rate settings are answered before the table lookup; a key without a table row gives
    // an empty text.
    if (unitKey == L"RateSeconds")
        return L"s";
    if (unitKey == L"RateMinutes")
        return L"min";
    const UnitsTableRow* row = FindUnitsTableRow(unitKey);
    return row ? std::wstring(row->abbreviation) : std::wstring();
}

// Kinds whose quantity has no unit of the display settings.
bool HasNoUnit(std::int32_t kind) {
    switch (kind) {
    case 0: case 6: case 7: case 8: case 9: case 10: case 11: case 13: case 18: case 19: case 20: case 25:
    case 40:
        return true;
    default:
        // Kinds above 41 count as unitless, so a new kind numbered 42 or more gets an empty label
        // until this test is changed.
        return kind > 41;
    }
}

const ZendalSeamRegistry::Declaration kRunExportServicesSeam(
    "RunExportServices", [] { return g_installedExportServices != nullptr; },
    ZendalSeamRegistry::Default::Real);

} // namespace

RunExportServices::~RunExportServices() = default;

std::wstring RunExportServices::exportsFolderPath(const std::wstring& fileName) {
    return QuorbitFileManager::instance().pathInFolder(ZendalDataGuid(L"FMExports"), fileName);
}

std::wstring RunExportServices::exportFilePath(const std::wstring& folder, const std::wstring& fileName) {
    return folder + L"\\" + fileName;
}

std::wstring RunExportServices::unitLabelForKind(std::int32_t kind) {
    // An installed function takes over for all kinds, including 14 and 16, which are special only
    // below.
    if (g_unitLabelFunction)
        return g_unitLabelFunction(kind);
    if (kind == 14)
        return L"%";
    // A speed is built from the label of kind 2 and the time unit of kind 29: "mm" with
    // RateMinutes gives "mm/min". The inner call is virtual, so a derived class's label for kind 2
    // is used here too.
    if (kind == 16)
        return unitLabelForKind(2) + L"/" + UnitKeyAbbreviation(ResolutionTextForUnitKind(29).denominator);
    if (HasNoUnit(kind))
        return {};
    const UnitKindTexts texts = ResolutionTextForUnitKind(kind);
    std::wstring label = UnitKeyAbbreviation(texts.unit);
    // The slash comes only with a denominator key: "N" alone stays "N", while "N" over "mm"
    // becomes "N/mm".
    if (!texts.denominator.empty())
        label += L"/" + UnitKeyAbbreviation(texts.denominator);
    return label;
}

std::wstring RunExportServices::unitTextForFieldKind(std::int32_t kind) {
    if (g_unitTextFunction)
        return g_unitTextFunction(kind);
    return unitLabelForKind(kind);
}

void RunExportServices::setUnitLabelFunction(UnitTextFunction function) {
    g_unitLabelFunction = function;
}

void RunExportServices::setUnitTextFunction(UnitTextFunction function) {
    g_unitTextFunction = function;
}

bool RunExportServices::showNominals() {
    return ShowNominalsOption();
}

void RunExportServices::deselectAllRuns(KvTest& test) {
    RunViewsAccess::current().deselectAllRows(test);
}

void RunExportServices::runsImported(KvTest& test) {
    // The record is updated before the counters are raised, so whoever reacts to a counter finds
    // it already written.
    TestLibraryAccess::current().updateTestRecord(test);
    RunViewsAccess& views = RunViewsAccess::current();
    views.raiseRunListChangeCounter();
    views.raiseDataViewChangeCounter();
}

bool RunExportServices::chooseRunFiles(std::wstring& files, std::int32_t capacity, const std::wstring& folder) {
    return ChooseRunFilesToLoad(files, capacity, folder);
}

RunExportServices& RunExportServices::current() {
    if (RunExportServices* fake = ZendalInstanceSeam<RunExportServices>::override())
        return *fake;
    if (g_installedExportServices)
        return *g_installedExportServices;
    static RunExportServices builtIn;
    return builtIn;
}

void RunExportServices::install(RunExportServices* services, std::source_location where) {
    g_installedExportServices = services;
    kRunExportServicesSeam.recordInstall(where);
}
