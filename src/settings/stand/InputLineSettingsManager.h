#pragma once

#include "InputLineSettings.h"
#include "SettingsCatalogue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The one record of input line settings, "InputLineSettings-zodi", a section of the settings file. Every
// query reads the record at position 0. Lines are 3 to 10; the choice texts are compared exactly, so a
// text that is none of the keys is neither input nor output.
//
// Failures: without a record every query throws BaseException "operator->() NULL PTR" naming
// InputLineSettings; a line outside 3 to 10 (or a record without the line's field) throws the same
// naming the field class. Callers with a line number from elsewhere check the range first.
class InputLineSettingsManager : public SettingsCatalogue<InputLineSettingsManager, InputLineSettings> {
public:
    static constexpr const wchar_t* kRecordId = L"InputLineSettings-zodi";

    InputLineSettingsManager();

    std::wstring elementName() const override { return L"inputLineSettingsManager"; }
    // A section that fails while it is read (a stored record without a line name, an element that is
    // no record, no record at all) keeps a record and counts as not loaded, so the settings file is kept.
    // Lines looked up by name before are looked up afresh (WatchedValues).
    bool load(XMLElement* element) override;

    // "IOType<n>" is "IOOutput".
    bool isOutputLine(std::int32_t line);
    // "IOType<n>" is "IOInput".
    bool isInputLine(std::int32_t line);
    // "IOType<n>" is "IOInput" or "IOOutput" and the line has a name.
    bool isUsableLine(std::int32_t line);
    // How many of the lines 3 to 10 are inputs.
    std::int32_t hasInputLine();
    // The first line 3 to 10 whose "InputLine<n>" name is exactly `name`; none for an empty name.
    std::optional<std::int32_t> lineNumberOfName(const std::wstring& name);
    // Moves whenever lineNumberOfName may answer otherwise: a line's name changed, or the record or its
    // name fields replaced (WatchedValues). Without a record it throws as the lookup does.
    std::uint64_t lineNamesStamp();

private:
    // The name fields of lines 3 to 10 of the record, found by key once and again only when the record
    // is another one or it no longer holds them (loaded afresh); a missing field is looked up every time
    // (and throws). The fields found are watched.
    struct LineNames {
        RecordPtr record;
        std::array<SettingsFieldPtr, InputLineSettings::kLastLine - InputLineSettings::kFirstLine + 1> fields;
    };
    const LineNames& lineNames();

    RecordPtr lines();
    static bool isOfType(const RecordPtr& lines, std::int32_t line, const wchar_t* type);

    LineNames m_lineNames;
};

// "InputLine3" to "InputLine10" give 3 to 10; any other key kNoInputLine.
inline constexpr std::int32_t kNoInputLine = 255;
std::int32_t InputLineNumberOfKey(const std::wstring& key);

VANTREL_CATALOGUE_EXTERN(InputLineSettingsManager, InputLineSettings);
