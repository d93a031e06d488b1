#pragma once

#include <cstdint>

// The colour setting that a swatch edits; the settings adapt their colour records to it.
class FrameworkColorRecord {
public:
    FrameworkColorRecord() = default;
    FrameworkColorRecord(const FrameworkColorRecord&) = delete;
    FrameworkColorRecord& operator=(const FrameworkColorRecord&) = delete;
    virtual ~FrameworkColorRecord() = default;

    virtual std::int32_t red() const = 0;
    virtual std::int32_t green() const = 0;
    virtual std::int32_t blue() const = 0;
    virtual void setColour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t fourth) = 0;
};
