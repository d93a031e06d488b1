#pragma once

#include "SmartCountedPtr.h"
#include "ZendiXML.h"

#include <string>
#include <vector>

class NimbralOSFileForReading;
class NimbralOSFileForWriting;
class ZendiTextLanguagePhraseList;
class ZendiTextPhraseDefinition;

// The phrase files "<code>.xml" and the definitions file "TextDefinitions.xml", read from the folder
// "lang" beside the program. Both are UTF-16 with the byte-order mark, not enciphered, read whole (at
// most 10,000,000 bytes).

constexpr std::int32_t kMaxTextFileBytes = 10000000;

// The folder of the program's own file, "lang", and the file name with its extension.
std::wstring LanguageFolderPath(const std::wstring& fileName);

// Adds each phrase of the file (children of the root with a non-empty "id") to the list; a key already
// there keeps its first text. False when the file is not open, its XML cannot be parsed or it is cut
// short before the root is closed (then nothing is added). `status`, when given, gets how the parse
// ended.
bool ReadLanguageFile(const SmartCountedPtr<NimbralOSFileForReading>& file,
                      const SmartCountedPtr<ZendiTextLanguagePhraseList>& list,
                      ZendiXMLStatus* status = nullptr);

// Writes the phrases of `edited`, in the order their keys were added, into a file open for writing: the
// byte-order mark, "<vantrelText>", a line end, every phrase element on one line ("<phrase><id>key</id>
// <text>text</text><englishPhrase>English text</englishPhrase></phrase>", without blanks), then
// "</vantrelText>" and a line end. The English text is that of the same key in `english` (empty when it
// has none, or without a list); the three contents are XML-escaped whatever their length. False when a
// write failed.
bool WriteLanguageFile(const ZendiTextLanguagePhraseList& edited, const ZendiTextLanguagePhraseList* english,
                       NimbralOSFileForWriting& file);

// Writes the phrase file whole at `path`, plain: through a temporary file beside it, flushed and renamed
// over the old one. False when the file could not be opened, written, flushed or put in place; the old
// file then stays as it was.
bool SaveLanguageFile(const std::wstring& path, const ZendiTextLanguagePhraseList& edited,
                      const ZendiTextLanguagePhraseList* english);

// Reads the phrase file of the code into its list (nothing without a list), writing each step to the
// debug log; a file that exists but cannot be read is logged as such and its path kept in the list
// (`unreadFilePath`).
void LoadLanguageFiles(const std::wstring& code);

// After LoadLanguageFiles: when the code's phrase file is missing or could not be read whole, the notice
// that says so with the file's path, its text built in, so it shows without the file; else empty.
std::wstring PhraseFileNotice(const std::wstring& code);

// Adds a definition for each child of the definitions file's root whose "Id" is not empty. False when
// the file cannot be opened or parsed (logged to the debug log).
bool LoadTextDefinitions();

// Writes the definitions whole at `path`, in their order, as LoadTextDefinitions reads them: the
// byte-order mark, "<TextDefinitions>", a line end, then one "<Definition>" element a line holding "Id",
// "FontSize", "DisplayWidthForFontSize", "DisplayHeightForFontSize" and "Translatable", then
// "</TextDefinitions>" and a line end. False when anything failed; the old file then stays as it was.
bool SaveTextDefinitions(const std::wstring& path,
                         const std::vector<SmartCountedPtr<ZendiTextPhraseDefinition>>& definitions);
