/*
 * Builds the field list of an input channel with its defaults and adjusts a record after it is
 * loaded. The setters store numbers as text, which OOP3d::applySettings reads back as the homed
 * state and the scale at its next run.
 */
#include "QuorbitChannel.h"

#include "WideTextFormat.h"
#include "ZendiTextManager.h"

namespace {

constexpr const wchar_t* kListYesNo = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
constexpr const wchar_t* kListLoadUnits = L"ListIdLoad";
constexpr const wchar_t* kListUnits = L"BA4C2C7D-5AF8-4B29-AA5F-4BB8A5709C3B";
constexpr const wchar_t* kListInputTypes = L"5DDECF81-028A-404F-961E-20912F5A8151";
constexpr const wchar_t* kListInterpolations = L"EED5EBC4-52AA-477E-8D80-D79749F67F5D";
constexpr const wchar_t* kListPulses = L"IdPosNegPulse";

} // namespace

QuorbitChannel::QuorbitChannel(const ZendalDataGuid& key, bool linear, bool load) {
    // Wraps an addField call to flag the field it returns; fields added without the wrapper stay
    // unflagged.
    const auto edited = [](const SettingsFieldPtr& field) { field->setFlags(kEditedOnPage); };
    const wchar_t* const units = load ? L"LoadN" : linear ? L"Distmm" : L"UnitDegree";
    addField(L"cId", key.toWideString(), 0);
    addField(L"ChannelName", ZendiTextManager::instance().phraseText(key), 0, 8, 10, 0);
    edited(addField(L"ChannelResolution", L"0.001", 1, 12, 0, 0));
    edited(addField(L"ChannelUnits", units, 5, load ? kListLoadUnits : kListUnits));
    edited(addField(L"ChannelInputType", L"ChannelTTL", 5, kListInputTypes));
    edited(addField(L"ChannelInterpolation", L"ChannelInterpolation1x", 5, kListInterpolations));
    edited(addField(L"ChannelReversed", L"No", 5, kListYesNo));
    addField(L"VSLine-zodi", L"", 3);
    // Left unflagged, so a new record agrees with what afterLoad makes of a stored one.
    addField(L"ChannelMachineOffset", L"0", 1, 10, 8, 0);
    edited(addField(L"ChannelStartupZero", L"ChannelStartupZeroNone", 0, L""));
    edited(addField(L"ChannelScaleProtocol", L"No", 0, kListYesNo));
    edited(addField(L"ChannelAngularEncoder", L"No", 0, kListYesNo));
    edited(addField(L"ChannelPitch", L"0.020", 0, 10, 2, 0));
    edited(addField(L"ChannelFixedIncrement", L"20.0", 0, 10, 2, 0));
    edited(addField(L"ReferenceMarkDirection", L"PosPulse", 0, kListPulses));
    addField(L"ChannelSlecMapOffset", L"0.0", 0);
    addField(L"ChannelCurrentCount", L"0", 0);
    addField(L"ChannelValue", L"0", 0);
    addField(L"ChannelHomed", L"0", 0);
}

void QuorbitChannel::afterLoad() {
    for (std::int32_t index = 0; index < size(); ++index) {
        // An entry may be empty, and is then passed over.
        const SettingsFieldPtr& field = at(index);
        if (!field)
            continue;
        const std::wstring key = field->key().text();
        // Clears this one bit and keeps the field's other flags.
        if (key == L"ChannelMachineOffset")
            field->setFlags(field->flags() & ~kEditedOnPage);
        else if (key == L"ChannelResolution")
            field->setTextType(0);
    }
    // Tested first because atKey on a record without the field would have nothing to set. The
    // current count and the homed state are left alone here.
    if (holdsField(L"ChannelValue"))
        atKey(L"ChannelValue")->setDouble(0.0);
}

void QuorbitChannel::setHomed(std::int32_t homed) {
    setFieldText(L"ChannelHomed", FormatWideText(L"%d", homed));
}

// Twelve decimals are kept, so 0.001 is stored as "0.001000000000", and digits beyond the twelfth
// decimal are rounded away.
void QuorbitChannel::setResolution(double resolution) {
    setFieldText(L"ChannelResolution", FormatWideText(L"%14.12lf", resolution));
}
