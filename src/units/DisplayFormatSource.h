#pragma once

#include "ZendalDataGuid.h"

#include <cstdint>
#include <source_location>
#include <string>

// Where the formatters read the current display-format notation: the unit, resolution and style items
// of the record at index 0 of the display-format settings, by key. The settings subsystem installs its
// manager here at start-up; until then the built-in current notation with its metric defaults answers.
class DisplayFormatSource {
public:
    DisplayFormatSource() = default;
    DisplayFormatSource(const DisplayFormatSource&) = delete;
    DisplayFormatSource& operator=(const DisplayFormatSource&) = delete;
    virtual ~DisplayFormatSource();

    // The value text of an item of the current notation. A missing record or item throws BaseException
    // "operator->() NULL PTR", as dereferencing its empty counted pointer does.
    virtual std::wstring itemText(const ZendalDataGuid& key) const = 0;

    // The item read as a number (first comma taken as the point, 0 when it does not parse).
    double itemNumber(const ZendalDataGuid& key) const;

    bool isCommaRadix() const;
    bool isEngineeringNotation() const;
    double minEngineeringThreshold() const;
    double maxEngineeringThreshold() const;

    // The installed source (a test double first, ZendalInstanceSeam), else the built-in one.
    static const DisplayFormatSource& current();
    // Installs the settings' own source; null goes back to the built-in one. It must outlive its use.
    static void install(const DisplayFormatSource* source,
                        std::source_location where = std::source_location::current());

    // Moves whenever a format call may give another text for the same value: an item of the notation
    // changed (WatchedValues), another notation or another source in place. A format result kept from
    // one frame to the next holds while it stays. Never throws.
    static std::uint64_t notationStamp();

protected:
    // A source whose notation can be put in place of another moves WatchedValues when it finds it was,
    // and watches every item it reads. Never throws.
    virtual void noteNotationInPlace() const {}
};
