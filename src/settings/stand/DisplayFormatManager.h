#pragma once

#include "DisplayFormatSettings.h"
#include "SettingsCatalogue.h"

#include <cstdint>
#include <string>

// The display formats of the whole program: three notations, the current one at index 0 (every reader
// takes index 0), the stored SI one at 1 and the stored imperial one at 2. A section of the settings
// file. The settings page lists only the two stored notations.
class DisplayFormatManager : public SettingsCatalogue<DisplayFormatManager, DisplayFormatSettings> {
public:
    DisplayFormatManager();

    std::wstring elementName() const override { return L"displayFormatSettingsManager"; }

    // What the settings page lists: always two rows, the SI then the imperial notation.
    std::int32_t count() const override { return 2; }
    // Page row 0 is index 1, row 1 index 2, row 2 index 0, any other row index 1.
    RecordPtr& atIndex(std::int32_t index) override;
    // The settings page goes through the two rows above.
    std::int32_t shownCount() override { return count(); }
    RecordPtr shownRecord(std::int32_t position) override { return atIndex(position); }

    // Adds the mass fields to files older than the mass channel (the current notation tells), then
    // shows or hides them by whether the stand has a mass channel. A missing notation or mass field
    // throws. Values formatted before are formatted afresh (WatchedValues).
    void afterLoad() override;

    // The record at index 0; a catalogue without records throws BaseException "operator->() NULL PTR".
    RecordPtr currentNotation();

    // The current notation becomes a copy of the stored notation of its own system of units: imperial
    // for "EnglishImperialUnits", SI for any other text. Its height mode stays.
    static void applySystemOfUnits();
    // Copies the values of the notation at that index into the current one, keeping its height mode.
    static void copyNotationToCurrent(std::int32_t index);

    // printf formats "%<n+2>.<n>f" (or fixed width 10) from the n decimals of a resolution of the
    // current notation; the two degree forms end with a degree sign.
    std::wstring areaFormatSpec();
    std::wstring distanceFormatSpec();
    std::wstring massFormatSpec();
    std::wstring percentFormatSpec();
    std::wstring percentFormatSpecFixedWidth();
    std::wstring scalarFormatSpec();
    std::wstring timeFormatSpec();
    std::wstring timeFormatSpecFixedWidth();
    std::wstring weightFormatSpec();
    std::wstring workFormatSpec();
    std::wstring formatDD();
    std::wstring ddFormatSpec();

    // The value rounded to a resolution of the current notation (RoundToStep).
    double resolutionArea(double value);
    double resolutionDD(double value);
    double resolutionMass(double value);
    double resolutionPercent(double value);
    double resolutionScalar(double value);
    double resolutionTime(double value);
    double resolutionWeight(double value);
    double resolutionWork(double value);

    // The height-mode state of the current notation of the one instance, whichever object is asked.
    static bool isHeightModeButton();
    static bool isHeightModeButtonActive();
    static bool isDistanceModeButton();
    static bool isDistanceModeButtonActive();
    static void setHeightModeButton();
    static void setHeightModeButtonActive();
    static void setDistanceModeButton();
    static void setDistanceModeButtonActive();
    // Dates are written month first: the current notation's "DateMode" is exactly "DateEnglish". A
    // missing notation or item throws BaseException "operator->() NULL PTR".
    static bool isDateModeEnglish();

private:
    std::wstring formatSpec(const wchar_t* resolutionKey, std::int32_t fixedWidth, bool degrees);
    double roundToResolution(const wchar_t* resolutionKey, double value);
    static bool heightModeIs(const wchar_t* state);
    static void setHeightMode(const wchar_t* state);
};

VANTREL_CATALOGUE_EXTERN(DisplayFormatManager, DisplayFormatSettings);
