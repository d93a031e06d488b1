/*
 * Keeps three notations and derives printf formats, rounding steps and the height-mode state from
 * the current one. The format and rounding methods are thin wrappers that pass one resolution key
 * to formatSpec or roundToResolution, which read the current notation at each call, so a changed
 * resolution counts from the next call on. Switching units overwrites the fields of the current
 * notation instead of moving an index, which lets readers stay on index 0. The static methods work
 * on instance(), the others on the object they are called on.
 */
#include "DisplayFormatManager.h"

#include "BaseException.h"
#include "DisplayFormatKeys.h"
#include "MassChannelSetting.h"
#include "NumberText.h"
#include "RoundToStep.h"
#include "WatchedValues.h"

#include <charconv>

namespace {

const ZendalDataGuid kNotationCurrent(L"NotationCurrent");
const ZendalDataGuid kNotationSI(L"NotationSI");
const ZendalDataGuid kNotationImperial(L"NotationImperial");
const ZendalDataGuid kCurrentHeightMode(L"CurrentHeightMode");
const ZendalDataGuid kSystemOfUnits(L"SystemOfUnits");
const ZendalDataGuid kMassFlag(L"MassFlag");
const ZendalDataGuid kFormatMass(L"FormatMass");

// These positions follow the order in which the constructor adds the records; changing one side
// alone would make the unit switch copy the wrong notation.
constexpr std::int32_t kSIIndex = 1;
constexpr std::int32_t kImperialIndex = 2;
constexpr std::int32_t kChoiceControl = 5;
constexpr std::int32_t kEditControl = 1;
constexpr std::int32_t kHiddenControl = 0;
constexpr std::int32_t kNaturalWidth = -1;
constexpr wchar_t kDegreeSign = L'\u00B0';

// The buffer has room for the longest value, the 11 characters of -2147483648. to_chars writes no
// terminating zero, so result.ptr marks the end of the text.
void AppendInt(std::wstring& text, std::int32_t number) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
}

} // namespace

DisplayFormatManager::DisplayFormatManager() {
    addRecord(new DisplayFormatSettings(kNotationCurrent, L"Current"));
    addRecord(new DisplayFormatSettings(kNotationSI, L"SI"));
    addRecord(new DisplayFormatSettings(kNotationImperial, L"Imperial"));
}

// Page rows and stored positions differ: atIndex(0) is the SI notation, while at(0) is the current
// one. Code that wants the current notation has to use at or currentNotation.
DisplayFormatManager::RecordPtr& DisplayFormatManager::atIndex(std::int32_t index) {
    switch (index) {
    case 0:
        return at(kSIIndex);
    case 1:
        return at(kImperialIndex);
    case 2:
        return at(0);
    default:
        return at(kSIIndex);
    }
}

void DisplayFormatManager::afterLoad() {
    // Other records, or the old ones again: values formatted before are formatted afresh.
    WatchedValues::changed();
    struct MassDefault {
        const ZendalDataGuid& notation;
        const wchar_t* massFlag;
    };
    // The current notation gets pounds, whatever its system of units.
    static const MassDefault kMassDefaults[] = {
        {kNotationCurrent, L"MassLB"}, {kNotationSI, L"MassG"}, {kNotationImperial, L"MassLB"}};

    // The current notation decides for all three. If it holds MassFlag, nothing is added anywhere,
    // and the loop further down then needs both mass fields to be in the stored notations already.
    if (!record(kNotationCurrent)->holdsField(kMassFlag)) {
        for (const MassDefault& mass : kMassDefaults) {
            const RecordPtr notation = record(mass.notation);
            // A notation that has the field already keeps it (and keeps it once).
            if (!notation->holdsField(kMassFlag))
                notation->addField(kMassFlag.text(), mass.massFlag, kChoiceControl, L"ListIdMass");
            if (!notation->holdsField(kFormatMass))
                notation->addField(kFormatMass.text(), L"0.01", kEditControl, 12, 0, 0);
        }
    }
    // Comes after the fields have been added and runs on every load, so the stand's mass channel
    // overrules the control types the file carried. Hiding a field leaves its value in place.
    const bool massChannel = IsMassChannelEnabled();
    for (const MassDefault& mass : kMassDefaults) {
        const RecordPtr notation = record(mass.notation);
        notation->setFieldControlType(kMassFlag, massChannel ? kChoiceControl : kHiddenControl);
        notation->setFieldControlType(kFormatMass, massChannel ? kEditControl : kHiddenControl);
    }
}

DisplayFormatManager::RecordPtr DisplayFormatManager::currentNotation() {
    if (size() == 0)
        throw BaseException("operator->() NULL PTR", "SmartCountedPtr", __LINE__, "DisplayFormatSettings");
    return at(0);
}

void DisplayFormatManager::applySystemOfUnits() {
    const bool imperial = instance().currentNotation()->fieldEquals(kSystemOfUnits, L"EnglishImperialUnits");
    copyNotationToCurrent(imperial ? kImperialIndex : kSIIndex);
}

void DisplayFormatManager::copyNotationToCurrent(std::int32_t index) {
    DisplayFormatManager& manager = instance();
    const RecordPtr current = manager.currentNotation();
    // Saved before the loop because DisplayFormatKeys includes CurrentHeightMode, which the loop
    // overwrites with the source's text. SystemOfUnits is copied as well, so the current notation
    // ends up in the system of units of its source. The loop writes texts only, not control types.
    const std::wstring heightMode = current->fieldText(kCurrentHeightMode);
    const RecordPtr source = manager.at(index);
    for (const wchar_t* const key : DisplayFormatKeys)
        current->setFieldText(key, source->fieldText(key));
    current->setFieldText(kCurrentHeightMode, heightMode);
}

std::wstring DisplayFormatManager::formatSpec(const wchar_t* resolutionKey, std::int32_t fixedWidth,
                                              bool degrees) {
    // The decimals come from the text of the resolution. With 0.001 there are 3, and the natural
    // width is 3 + 2 = 5, which gives %5.3f; a fixed width of 10 gives %10.3f. The added two make
    // room for one leading digit and the point. In printf the width is a minimum, so longer
    // numbers are not cut.
    const std::int32_t decimals = CountDecimals(currentNotation()->fieldText(resolutionKey));
    std::wstring formatText = L"%";
    AppendInt(formatText, fixedWidth == kNaturalWidth ? decimals + 2 : fixedWidth);
    formatText.push_back(L'.');
    AppendInt(formatText, decimals);
    formatText.push_back(L'f');
    if (degrees)
        formatText.push_back(kDegreeSign);
    return formatText;
}

std::wstring DisplayFormatManager::areaFormatSpec() {
    return formatSpec(L"FormatArea", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::distanceFormatSpec() {
    return formatSpec(L"FormatDistance", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::massFormatSpec() {
    return formatSpec(L"FormatMass", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::percentFormatSpec() {
    return formatSpec(L"FormatPercent", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::percentFormatSpecFixedWidth() {
    return formatSpec(L"FormatPercent", 10, false);
}

std::wstring DisplayFormatManager::scalarFormatSpec() {
    return formatSpec(L"FormatScalar", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::timeFormatSpec() {
    return formatSpec(L"FormatTime", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::timeFormatSpecFixedWidth() {
    return formatSpec(L"FormatTime", 10, false);
}

std::wstring DisplayFormatManager::weightFormatSpec() {
    return formatSpec(L"FormatWeight", kNaturalWidth, false);
}

std::wstring DisplayFormatManager::workFormatSpec() {
    return formatSpec(L"FormatWork", kNaturalWidth, false);
}

// Pads the number to 10 characters, unlike ddFormatSpec, whose width follows the decimals: a
// FormatDD of 0.001 gives %10.3f here and %5.3f there, each followed by the degree sign.
std::wstring DisplayFormatManager::formatDD() {
    return formatSpec(L"FormatDD", 10, true);
}

std::wstring DisplayFormatManager::ddFormatSpec() {
    return formatSpec(L"FormatDD", kNaturalWidth, true);
}

double DisplayFormatManager::roundToResolution(const wchar_t* resolutionKey, double value) {
    // Reads the same field as formatSpec but as a number: there its decimals count, here its size
    // is the step.
    return RoundToStep(value, currentNotation()->atKey(resolutionKey)->toDouble());
}

double DisplayFormatManager::resolutionArea(double value) {
    return roundToResolution(L"FormatArea", value);
}

double DisplayFormatManager::resolutionDD(double value) {
    return roundToResolution(L"FormatDD", value);
}

double DisplayFormatManager::resolutionMass(double value) {
    return roundToResolution(L"FormatMass", value);
}

double DisplayFormatManager::resolutionPercent(double value) {
    return roundToResolution(L"FormatPercent", value);
}

double DisplayFormatManager::resolutionScalar(double value) {
    return roundToResolution(L"FormatScalar", value);
}

double DisplayFormatManager::resolutionTime(double value) {
    return roundToResolution(L"FormatTime", value);
}

double DisplayFormatManager::resolutionWeight(double value) {
    return roundToResolution(L"FormatWeight", value);
}

double DisplayFormatManager::resolutionWork(double value) {
    return roundToResolution(L"FormatWork", value);
}

// All four states are texts of the single field CurrentHeightMode, so at most one of the four
// questions is true at a time, and each setter replaces the state before it.
bool DisplayFormatManager::heightModeIs(const wchar_t* state) {
    return instance().currentNotation()->fieldEquals(kCurrentHeightMode, state);
}

void DisplayFormatManager::setHeightMode(const wchar_t* state) {
    // Changes the current notation only. copyNotationToCurrent carries this text across a unit
    // switch, whereas DisplayFormatSettings::copyToCurrent replaces it.
    instance().currentNotation()->setFieldText(kCurrentHeightMode, state);
}

bool DisplayFormatManager::isDateModeEnglish() {
    return instance().currentNotation()->fieldEquals(L"DateMode", L"DateEnglish");
}

bool DisplayFormatManager::isHeightModeButton() {
    return heightModeIs(L"HeightModeButton");
}

bool DisplayFormatManager::isHeightModeButtonActive() {
    return heightModeIs(L"HeightModeButtonActive");
}

bool DisplayFormatManager::isDistanceModeButton() {
    return heightModeIs(L"DistanceModeButton");
}

bool DisplayFormatManager::isDistanceModeButtonActive() {
    return heightModeIs(L"DistanceModeButtonActive");
}

void DisplayFormatManager::setHeightModeButton() {
    setHeightMode(L"HeightModeButton");
}

void DisplayFormatManager::setHeightModeButtonActive() {
    setHeightMode(L"HeightModeButtonActive");
}

void DisplayFormatManager::setDistanceModeButton() {
    setHeightMode(L"DistanceModeButton");
}

void DisplayFormatManager::setDistanceModeButtonActive() {
    setHeightMode(L"DistanceModeButtonActive");
}

VANTREL_CATALOGUE_MADE(DisplayFormatManager, DisplayFormatSettings);
