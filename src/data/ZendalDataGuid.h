#pragma once

#include "ZendalData.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// The key of records, fields, phrases, list ids and events: a GUID text or a readable key such as
// "cName". Keys compare by their UTF-16 code units, so every keyed list orders them the same way
// whatever they look like.
class ZendalDataGuid : public ZendalData {
public:
    ZendalDataGuid() = default;
    ZendalDataGuid(const wchar_t* text) : m_text(text ? text : L"") {}
    ZendalDataGuid(std::wstring text) : m_text(std::move(text)) {}
    ZendalDataGuid(const ZendalDataGuid&) = default;
    ZendalDataGuid& operator=(const ZendalDataGuid&) = default;
    // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper-case hexadecimal.
    ZendalDataGuid(std::uint32_t part1, std::uint16_t part2, std::uint16_t part3,
                   const std::array<std::uint8_t, 8>& part4);

    std::wstring toWideString() const override;
    void fromWideString(const std::wstring& text) override;
    std::wstring typeName() const override;

    virtual bool isEmpty() const;
    virtual void clear();

    // The other operand's text is taken through its toWideString.
    bool equals(const ZendalData& other) const;
    // Code unit by code unit as unsigned 16-bit numbers; a prefix is less than the longer text.
    bool lessThan(const ZendalData& other) const;

    const std::wstring& text() const { return m_text; }

    friend bool operator==(const ZendalDataGuid& a, const ZendalDataGuid& b) { return a.m_text == b.m_text; }
    friend bool operator<(const ZendalDataGuid& a, const ZendalDataGuid& b);

private:
    std::wstring m_text;
};
