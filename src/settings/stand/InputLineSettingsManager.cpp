/*
 * Answers what each digital line is used for and finds the line that bears a given name. The type
 * queries look their field up by key on every call. The name lookup goes through kept field
 * pointers, which lineNames renews when the record or one of its fields has been replaced.
 * WatchedValues supplies the stamp by which callers can tell whether an earlier name lookup still
 * holds.
 */
#include "InputLineSettingsManager.h"

#include "WatchedValues.h"
#include "ZendalDataTextView.h"

namespace {

constexpr const wchar_t* kInput = L"IOInput";
constexpr const wchar_t* kOutput = L"IOOutput";

} // namespace

InputLineSettingsManager::InputLineSettingsManager() {
    addRecord(new InputLineSettings(ZendalDataGuid(kRecordId)));
}

bool InputLineSettingsManager::load(XMLElement* element) {
    const bool loaded = loadRequiringARecord(element);
    // Runs after a failed load as well, so nothing kept from before the attempt is taken as still
    // valid.
    WatchedValues::changed();
    return loaded;
}

InputLineSettingsManager::RecordPtr InputLineSettingsManager::lines() {
    return firstRecord("InputLineSettings");
}

bool InputLineSettingsManager::isOfType(const RecordPtr& lines, std::int32_t line, const wchar_t* type) {
    return lines->fieldEquals(InputLineSettings::lineKey(L"IOType", line), type);
}

bool InputLineSettingsManager::isOutputLine(std::int32_t line) {
    return isOfType(lines(), line, kOutput);
}

bool InputLineSettingsManager::isInputLine(std::int32_t line) {
    return isOfType(lines(), line, kInput);
}

bool InputLineSettingsManager::isUsableLine(std::int32_t line) {
    const RecordPtr record = lines();
    // An unused line answers false here, before its name is read.
    if (!isOfType(record, line, kInput) && !isOfType(record, line, kOutput))
        return false;
    return !record->fieldText(InputLineSettings::lineKey(L"InputLine", line)).empty();
}

std::int32_t InputLineSettingsManager::hasInputLine() {
    const RecordPtr record = lines();
    std::int32_t inputs = 0;
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line) {
        if (isOfType(record, line, kInput))
            ++inputs;
    }
    return inputs;
}

// The kept fields stand while the record is the same and each field has a second holder. A use
// count of 1 means that only this cache still holds the field, so the record has let it go. An
// empty slot also fails the test, which is why a record lacking a name field is searched again on
// every call.
const InputLineSettingsManager::LineNames& InputLineSettingsManager::lineNames() {
    // Compared in place: no count of the record is taken while it stays the same.
    bool current = size() > 0 && at(0) == m_lineNames.record;
    // A field the record still holds has a holder besides this one.
    for (const SettingsFieldPtr& field : m_lineNames.fields)
        current = current && field && field.useCount() > 1;
    if (current)
        return m_lineNames;
    // Throws on an empty catalogue before the kept fields are touched or a change is announced.
    const RecordPtr record = lines();
    // Other names, as far as anything kept from the ones before knows.
    WatchedValues::changed();
    m_lineNames.record = record;
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line) {
        const auto key = ZendalDataGuid(InputLineSettings::lineKey(L"InputLine", line));
        SettingsFieldPtr& field =
            m_lineNames.fields[static_cast<std::size_t>(line - InputLineSettings::kFirstLine)];
        // A missing field leaves an empty slot instead of throwing here, so the names of the other
        // lines can still be found.
        field = record->holdsField(key) ? record->atKey(key) : SettingsFieldPtr();
        if (field)
            field->watch();
    }
    return m_lineNames;
}

std::uint64_t InputLineSettingsManager::lineNamesStamp() {
    // Must come before the stamp is read: renewing the fields announces a change, and a stamp
    // taken earlier would be out of date at once.
    lineNames();
    return WatchedValues::stamp();
}

std::optional<std::int32_t> InputLineSettingsManager::lineNumberOfName(const std::wstring& name) {
    // An unnamed line is no line of any name.
    if (name.empty())
        return std::nullopt;
    const LineNames& names = lineNames();
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line) {
        const SettingsFieldPtr& field =
            names.fields[static_cast<std::size_t>(line - InputLineSettings::kFirstLine)];
        // A record without the line's field throws as a lookup by its key does.
        if (field ? ZendalDataTextView::of(*field) == name
                  : names.record->fieldEquals(InputLineSettings::lineKey(L"InputLine", line), name))
            return line;
    }
    return std::nullopt;
}

std::int32_t InputLineNumberOfKey(const std::wstring& key) {
    // The key is compared with each built key and not parsed, so "InputLine03" and "InputLine11"
    // both give kNoInputLine.
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line) {
        if (key == InputLineSettings::lineKey(L"InputLine", line))
            return line;
    }
    return kNoInputLine;
}

VANTREL_CATALOGUE_MADE(InputLineSettingsManager, InputLineSettings);
