#pragma once

#include <cstdint>
#include <string>

// A small polymorphic value that every record, editor and list cell reads and writes as a boolean, an
// integer, a double, a narrow text (UTF-8) or a wide text, whatever it stores. The base stores nothing
// and answers false, zero or empty; each value type overrides what it converts.
class ZendalData {
public:
    ZendalData() = default;
    ZendalData(const ZendalData&) = default;
    ZendalData& operator=(const ZendalData&) = default;
    virtual ~ZendalData();

    // Numbers
    virtual bool toBool() const;
    virtual void fromBool(bool value);
    virtual std::int32_t toInt() const;
    virtual void fromInt(std::int32_t value);
    virtual double toDouble() const;
    virtual void setDouble(double value);

    // Texts; fromNarrowString answers what the value type says (a count of items read, or the result)
    virtual std::string toNarrowString() const;
    virtual int fromNarrowString(const std::string& text);
    virtual std::wstring toWideString() const;
    virtual void fromWideString(const std::wstring& text);

    // Checking and naming
    virtual bool validate();
    virtual std::wstring typeName() const;
};
