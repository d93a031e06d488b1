#pragma once

#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "ZendiXMLEscape.h"

#include <optional>
#include <string>
#include <string_view>

class KvTest;

// What the results and raw-data exports share: the phrase texts, the refusal message, where a file goes
// and how it is opened.
namespace RunExportFiles {

// Names longer than this many UTF-16 units do not fit the export's name buffer.
constexpr std::size_t kNameCapacity = 255;

// The "PermanentError" message with the "CouldNotOutputFile" text.
void PostCouldNotOutputFile();
// The "PermanentError" message with the "NoDataForOutput" text: a run without a sample to write.
void PostNoDataForOutput();
// The results export's path without extension, mapped into the data folder; nothing when a name does
// not fit the name buffer.
std::optional<std::wstring> ResultsBasePath(const KvTest& test, bool overwrite, bool numbered, bool append,
                                            bool allRuns, const std::wstring& fileText);
// The file made anew (or opened to append); an empty pointer, with the message posted, when it cannot be.
SmartCountedPtr<NimbralOSFileForWriting> OpenForExport(const std::wstring& path, bool append);
// The file can be made anew (the message posted when not); the file at the path is left as it was.
bool CanExportTo(const std::wstring& path);
using ::AppendEscaped;
// -1 when [Loads] ExportWithMinusSign says loads are exported negated, else 1.
double LoadSignFactor();

} // namespace RunExportFiles
