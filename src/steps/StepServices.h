#pragma once

#include <cstdint>
#include <string>

// What several step classes do the same way: a controller command with one argument, a phrase's text in
// the current language, and the notify line of the debug log.

// The command with `data1` and two zero arguments.
void SendStepCommand(std::int32_t code, float data1 = 0);
std::wstring StepPhrase(const wchar_t* key);
// "<class>::handleNotify(<status>, <io>)" when the status is non-zero and its bit 0x2 clear.
void LogStepNotify(const std::wstring& className, std::int32_t status, std::int32_t io);
