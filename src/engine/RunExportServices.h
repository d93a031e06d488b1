#pragma once

#include <cstdint>
#include <ctime>
#include <source_location>
#include <string>

class KvTest;

// What the exports and imports of runs ask of the folders above this one: the export folders, the unit
// labels of the settings pages, the nominals option of the test builder, the run list's selection and
// change counters, the test library's record and the clock of the results stamp. The application installs
// its services at start-up; until then the folders come from the file manager, unit labels from the
// display settings' units, the option from the INI file, and the run list and the test library are
// reached through their own seams.
// GUI thread only, except the unit texts, which the raw-data export worker reads too.
class RunExportServices {
public:
    RunExportServices() = default;
    RunExportServices(const RunExportServices&) = delete;
    RunExportServices& operator=(const RunExportServices&) = delete;
    virtual ~RunExportServices();

    // ---- Folders (not yet mapped into the data folder) ----
    // The name in the folder of the "FMExports" category.
    virtual std::wstring exportsFolderPath(const std::wstring& fileName);
    // The name in a folder given by the operator.
    virtual std::wstring exportFilePath(const std::wstring& folder, const std::wstring& fileName);

    // ---- Units and options ----
    // The unit of the kind's quantity in the current units ("N", "mm/min"); empty for a kind without one.
    virtual std::wstring unitLabelForKind(std::int32_t kind);
    // The unit text of a raw-data column's field kind (load 1, distance 2, stress 4, strain 5, mass 35).
    virtual std::wstring unitTextForFieldKind(std::int32_t kind);
    // [Tests] ShowNominals is 1, as read once (ShowNominalsOption).
    virtual bool showNominals();
    // The stamp a run without a date gets, in seconds since 1970.
    virtual std::time_t now() { return std::time(nullptr); }

    // ---- Run list and test library after a text import ----
    // Every row of the run list deselected (RunViewsAccess).
    virtual void deselectAllRuns(KvTest& test);
    // The test's "LastRun" and "NumRuns" in the test library (TestLibraryAccess), and the run list's and
    // the data view's change counters raised by one each.
    virtual void runsImported(KvTest& test);
    // The files the operator picks: NUL-separated, as ChooseRunFilesToLoad gives them; false on cancel.
    virtual bool chooseRunFiles(std::wstring& files, std::int32_t capacity, const std::wstring& folder);

    // The settings pages' own unit labels for the two unit operations above, installed one by one;
    // null goes back to the display settings' units.
    using UnitTextFunction = std::wstring (*)(std::int32_t kind);
    static void setUnitLabelFunction(UnitTextFunction function);
    static void setUnitTextFunction(UnitTextFunction function);

    // The installed services (a test double first, ZendalInstanceSeam), else the built-in ones.
    static RunExportServices& current();
    // Null goes back to the built-in ones. They must outlive their use.
    static void install(RunExportServices* services,
                        std::source_location where = std::source_location::current());
};
