#include "InputLineSettingsManager.h"

namespace {

constexpr const wchar_t* kInput = L"IOInput";
constexpr const wchar_t* kOutput = L"IOOutput";

} // namespace

InputLineSettingsManager::InputLineSettingsManager() {
    addRecord(new InputLineSettings(ZendalDataGuid(kRecordId)));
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

std::optional<std::int32_t> InputLineSettingsManager::lineNumberOfName(const std::wstring& name) {
    // An unnamed line is no line of any name.
    if (name.empty())
        return std::nullopt;
    const RecordPtr record = lines();
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line) {
        if (record->fieldEquals(InputLineSettings::lineKey(L"InputLine", line), name))
            return line;
    }
    return std::nullopt;
}

std::int32_t InputLineNumberOfKey(const std::wstring& key) {
    for (std::int32_t line = InputLineSettings::kFirstLine; line <= InputLineSettings::kLastLine; ++line) {
        if (key == InputLineSettings::lineKey(L"InputLine", line))
            return line;
    }
    return kNoInputLine;
}
