#pragma once

#include "SettingsRecord.h"

// The settings and live state of one input channel: how its encoder or analog input is read (input
// type, interpolation, reference-mark direction, start-up zero), how a count becomes a value
// (resolution, units, reversed, machine offset), and its current count, value and homed state. Nineteen
// fields in a fixed order; the fields its settings page edits carry the flag kEditedOnPage.
class QuorbitChannel : public SettingsRecord {
public:
    static constexpr std::int32_t kEditedOnPage = 0x1000000;

    // No fields: the record the settings file is read into.
    QuorbitChannel() = default;
    // The load flag wins over the linear flag for the units: newtons, millimetres, else degrees.
    QuorbitChannel(const ZendalDataGuid& key, bool linear, bool load);

    std::wstring elementName() const override { return L"channel"; }
    // A stored machine offset is no longer edited on the page, a stored resolution takes text type 0,
    // and the value starts at 0. A stored record without one of these fields is loaded as it is.
    void afterLoad() override;

    // "ChannelHomed" as decimal text; "ChannelResolution" as "%14.12lf". A record without the field
    // throws (operator->() NULL PTR).
    void setHomed(std::int32_t homed);
    void setResolution(double resolution);
};
