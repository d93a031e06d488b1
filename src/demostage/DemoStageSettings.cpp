/*
 * Fills a settings object from the INI file, one key at a time. Each key's default text doubles as
 * the fallback number, and reading a key also writes it.
 */
#include "DemoStageSettings.h"

#include "DemoStageNumbers.h"
#include "IniSettings.h"
#include "ZendiTextConversion.h"

const std::wstring DemoStageSettings::kFileName = L"Settings\\DemoStage.ini";

namespace {

// The key's number, or the default's when its text is not a number; the text itself goes back
// unchanged, so a hand-edited value is never lost.
float ReadSetting(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                  const std::wstring& defaultText) {
    const std::wstring text = ReadIniString(file, section, key, defaultText);
    std::optional<float> value = ScanLeadingFloat(Vantrel::Text::ToUtf8(text));
    // Only the number falls back: if MaxVelocity holds "abc", the default "254" is scanned and 254
    // is used, while "abc" itself is what gets written back below.
    if (!value)
        value = ScanLeadingFloat(Vantrel::Text::ToUtf8(defaultText));
    WriteIniString(file, section, key, text);
    // The 0 is reached only if the default text does not scan either; the defaults passed by
    // read() are all plain numerals.
    return value.value_or(0.0f);
}

} // namespace

DemoStageSettings DemoStageSettings::read(const std::wstring& file) {
    static const std::wstring kEmulator = L"ControllerEmulator";
    static const std::wstring kData = L"Data";
    DemoStageSettings settings;
    settings.m_maxLoad = ReadSetting(file, kEmulator, L"MaxLoad", L"250");
    settings.m_minDistance = ReadSetting(file, kEmulator, L"MinDistance", L"-200");
    settings.m_maxDistance = ReadSetting(file, kEmulator, L"MaxDistance", L"0");
    settings.m_minVelocity = ReadSetting(file, kEmulator, L"MinVelocity", L"-254");
    settings.m_maxVelocity = ReadSetting(file, kEmulator, L"MaxVelocity", L"254");
    settings.m_percentNoise = ReadSetting(file, kEmulator, L"PercentNoise", L"0.01");
    settings.m_slope = ReadSetting(file, kData, L"Slope", L"1.0");
    settings.m_break = ReadSetting(file, kData, L"Break", L"30.0");
    return settings;
}
