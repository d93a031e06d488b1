#pragma once

#include "SettingsRecord.h"

#include <string>

// What a printed list view carries besides its rows: header and footer items and their places, the
// heading row, grid lines and page numbers, seven lines of the operator's own text and the printer.
// The fields are in the order of the settings page; the fourth custom text, the footer line, stands
// after the seventh.
class PrintoutsSettings : public SettingsRecord {
public:
    static constexpr const wchar_t* kYesNoListId = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";
    static constexpr const wchar_t* kPlacementListId = L"ListIdLeftCenterRightNo";
    static constexpr const wchar_t* kPrinterListId = L"ListPrinterNames";
    // The printer choice that means the system's default printer.
    static constexpr const wchar_t* kDefaultPrinter = L"NoPrinter";
    static constexpr std::int32_t kCustomTextMaxLen = 80;

    // No fields: the record the settings file is read into.
    PrintoutsSettings() = default;
    explicit PrintoutsSettings(const ZendalDataGuid& key);

    std::wstring elementName() const override { return L"printoutsSettings"; }

    // Brings a record of an older settings file up to date: a record without "PrintoutCustom5-zodi"
    // gains the fifth to seventh custom texts, empty (only the fifth is looked for); every custom text
    // is given the maximum length 80, whatever the file said; a record without "PrinterName" gains it
    // with the default printer. A record that holds the fifth custom text but lacks another throws
    // BaseException "operator->() NULL PTR" naming the field class; the lengths set before it stay.
    void afterLoad() override;
};
