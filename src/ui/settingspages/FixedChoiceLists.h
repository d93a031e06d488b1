#pragma once

#include "SimpleListManager.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PrinterSpooler;

// The choice lists that no settings manager holds: the program's fixed vocabularies (ask types, export
// modes, themes, ...), the units offered for each quantity and a few lists made from current data
// (input lines, printers, load cells, channel types). Ids match exactly (case and blanks count).
//
// How long a list lives depends on its id:
// - built once: made at the first request and kept until exit, so its phrases keep the language and its
//   data the state of that request (the two channel lists keep one list per variant);
// - rebuilt (the three input-line lists): every request makes a new list that replaces the kept one;
// - per call (the nine unit lists): every request makes a list nobody else keeps.
// A list is handed out shared, so a replaced or per-call list goes with the last button over it.
//
// Building reads the settings records it needs; a missing record or field throws BaseException
// "operator->() NULL PTR" and nothing is kept. GUI thread only.
class FixedChoiceLists {
public:
    enum class Keeping { kBuiltOnce, kRebuilt, kPerCall };
    using ListPtr = SmartCountedPtr<SimpleListManager>;

    struct Description {
        Keeping keeping;
        // The width a button over the list starts with, before it fits its captions.
        int initialWidth;
    };

    // Where the data-made lists look; null is the system's print service and the channel manager's flags.
    struct Sources {
        PrinterSpooler* spooler = nullptr;
        bool (*encoderTypesInUse)() = nullptr;
        bool (*encoderInterpolationsInUse)() = nullptr;
    };

    // The sources must outlive the lists.
    FixedChoiceLists();
    explicit FixedChoiceLists(Sources sources);
    ~FixedChoiceLists();
    FixedChoiceLists(const FixedChoiceLists&) = delete;
    FixedChoiceLists& operator=(const FixedChoiceLists&) = delete;

    // The process-wide lists (a test may put its own in their place, ZendalInstanceSeam).
    static FixedChoiceLists& instance();

    // Every id, in the order of the catalogue.
    static std::vector<std::wstring> ids();
    static std::optional<Description> describe(const ZendalDataGuid& id);

    // The list of the id, kept, rebuilt or new as its keeping says; empty for an id that names none.
    ListPtr list(const ZendalDataGuid& id);

private:
    ListPtr printers();

    std::unique_ptr<PrinterSpooler> m_ownSpooler;
    Sources m_sources;
    // By id; the channel lists keep their long variant under the id followed by "+".
    std::map<std::wstring, ListPtr> m_slots;
};

// Whether the unit lists offer imperial units: with a current test its distance unit is "Distin", else
// the display format's system of units is "EnglishImperialUnits" (record 0 of DisplayFormatManager; a
// missing record or field throws BaseException "operator->() NULL PTR").
bool UseImperialUnitChoices();
