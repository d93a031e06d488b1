#pragma once

#include <source_location>
#include <string>

// What the top toolbar's widgets read of the stand and the display settings, all of which sit above this
// folder. Their owners install a reader at start-up; until then there is no load cell and no unit.
class FrameworkStandReadout {
public:
    FrameworkStandReadout() = default;
    FrameworkStandReadout(const FrameworkStandReadout&) = delete;
    FrameworkStandReadout& operator=(const FrameworkStandReadout&) = delete;
    virtual ~FrameworkStandReadout();

    // The load of the newest sample in newtons; not a number when none is known.
    virtual double load() const;
    // Whether the controller has identified a load cell.
    virtual bool loadCellIdentified() const { return false; }
    // The capacity of the current load cell in the current load unit.
    virtual std::wstring loadCellCapacityText() const { return {}; }
    // The value of a display setting ("DistanceFlag", "RateFlag", ...).
    virtual std::wstring displaySetting(const std::wstring&) const { return {}; }
    // The translated phrase of a display setting's value: its unit.
    virtual std::wstring unitOf(const std::wstring&) const { return {}; }

    // The installed reader (a test double first, ZendalInstanceSeam), else the defaults.
    static const FrameworkStandReadout& current();
    static void install(const FrameworkStandReadout* readout,
                        std::source_location where = std::source_location::current());
};
