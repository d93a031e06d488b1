#pragma once

#include "SmartCountedPtr.h"
#include "ZendiXML.h"

#include <string>

class NimbralOSFileForReading;
class ZendiTextLanguagePhraseList;

// The phrase files "<code>.xml" and the definitions file "TextDefinitions.xml", read from the folder
// "lang" beside the program. Both are UTF-16 with the byte-order mark, not enciphered, read whole (at
// most 10,000,000 bytes).

constexpr std::int32_t kMaxTextFileBytes = 10000000;

// The folder of the program's own file, "lang", and the file name with its extension.
std::wstring LanguageFolderPath(const std::wstring& fileName);

// Adds each phrase of the file (children of the root with a non-empty "id") to the list; a key already
// there keeps its first text. False when the file is not open or its XML cannot be parsed (then nothing
// is added). A file cut short adds the phrases closed before the cut. `status`, when given, gets how the
// parse ended.
bool ReadLanguageFile(const SmartCountedPtr<NimbralOSFileForReading>& file,
                      const SmartCountedPtr<ZendiTextLanguagePhraseList>& list,
                      ZendiXMLStatus* status = nullptr);

// Reads the phrase file of the code into its list (nothing without a list), writing each step to the
// debug log; a file that cannot be parsed is logged as such.
void LoadLanguageFiles(const std::wstring& code);

// Adds a definition for each child of the definitions file's root whose "Id" is not empty. False when
// the file cannot be opened or parsed (logged to the debug log).
bool LoadTextDefinitions();
