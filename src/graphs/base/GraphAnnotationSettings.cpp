/*
 * Reads the graph settings through optionals in one static record: an empty optional means not
 * read yet, so a later change to the file goes unnoticed until the record is cleared.
 */
#include "GraphAnnotationSettings.h"

#include "IniSettings.h"
#include "ToleranceSettings.h"

#include <optional>

namespace {

struct KeptGraphSettings {
    std::optional<int> halfWidth;
    std::optional<int> fontSize;
    std::optional<int> fontSizeSetting;
};

KeptGraphSettings& Kept() {
    static KeptGraphSettings kept;
    return kept;
}

int ReadFontSize() {
    return ReadIniInt(IniFileName, L"Graph", L"FontSize", L"20");
}

} // namespace

int AnnotationBoxHalfWidth() {
    std::optional<int>& kept = Kept().halfWidth;
    if (!kept)
        kept = ReadIniInt(IniFileName, L"Graph", L"BoxWidth", L"140") / 2;
    return *kept;
}

int GraphFontSize() {
    std::optional<int>& kept = Kept().fontSize;
    if (!kept)
        kept = ReadFontSize();
    return *kept;
}

// Called before the first read, this keeps the working size from ever being read from the file;
// GraphFontSizeSetting still reads its own value.
void SetGraphFontSize(int size) {
    Kept().fontSize = size;
}

int GraphFontSizeSetting() {
    std::optional<int>& kept = Kept().fontSizeSetting;
    if (!kept)
        kept = ReadFontSize();
    return *kept;
}

int GraphLabelFontSize() {
    return GraphFontSize() - 4;
}

std::wstring UndefinedValueText() {
    return IsFailOnUndefinedSetting() ? L"XX.XXX" : L"";
}

// Also drops a size given to SetGraphFontSize.
void ForgetGraphAnnotationSettings() {
    Kept() = {};
}
