#pragma once

#include <source_location>

// The data framework writes the main log through the shell's writer, which the shell installs when it
// starts (the shell sits above this folder). Until then lines go nowhere.
namespace Vantrel::Data {

using MainLogSinkFunction = void (*)(const char* text, const char* source);

void SetMainLogSink(MainLogSinkFunction sink, std::source_location where = std::source_location::current());
void WriteToMainLogSink(const char* text, const char* source);

} // namespace Vantrel::Data
