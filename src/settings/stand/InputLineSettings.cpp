#include "InputLineSettings.h"

#include "StandChoiceLists.h"

namespace {

std::wstring DefaultName(std::int32_t line) {
    return L"io" + std::to_wstring(line);
}

} // namespace

InputLineSettings::InputLineSettings(const ZendalDataGuid& id) {
    addField(L"cId", id.toWideString(), 0);
    for (std::int32_t line = kFirstLine; line <= kLastLine; ++line) {
        // 16: the settings page accepts an empty name.
        addField(lineKey(L"InputLine", line), DefaultName(line), 16, 8, 0, 0);
        addField(lineKey(L"IOType", line), L"IOUnused", 5, StandChoiceLists::kIOInput);
        addField(lineKey(L"IOWakeup", line), L"IOWakeupLow", 5, StandChoiceLists::kIOWakeup);
        if (line < kLastLine)
            addField(lineKey(L"VSLine", line), L"", 3);
    }
}

void InputLineSettings::afterLoad() {
    for (std::int32_t line = kFirstLine; line <= kLastLine; ++line) {
        const std::wstring key = lineKey(L"InputLine", line);
        if (fieldEquals(key, L"Line " + std::to_wstring(line)))
            setFieldText(key, DefaultName(line));
    }
}

std::wstring InputLineSettings::lineKey(const wchar_t* kind, std::int32_t line) {
    return kind + std::to_wstring(line);
}
