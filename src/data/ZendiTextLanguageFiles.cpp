/*
 * Moves phrase lists and text definitions between memory and XML files. A load opens the file,
 * parses it whole into a tree, then copies the text of named child elements into phrases or
 * definitions, so the tree can be freed on return. A save goes the other way: a writer function
 * emits the elements in turn while one flag gathers failures, and SaveWhole then puts the result
 * in place or discards it. LoadLanguageFiles leaves the path of a file it failed to read in the
 * language's list, and PhraseFileNotice looks at that mark, so it belongs after the load.
 */
#include "ZendiTextLanguageFiles.h"

#include "WideTextFormat.h"
#include "XMLElement.h"
#include "ZendalDataNumber4.h"
#include "ZendalOSServices.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include <memory>

namespace {

// Owns the tree, which is freed with the struct; whatever is needed afterwards has to be copied
// out first.
struct ParsedFile {
    std::unique_ptr<XMLElement> root;
    ZendiXMLStatus status;
};

ParsedFile ParseWholeFile(NimbralOSFileForReading& file) {
    // Declared before the reader, which is given a bare pointer into it, so the buffer is
    // destroyed last. The byte limit keeps the count well inside std::int32_t: 10,000,000 bytes of
    // UTF-16 are 5,000,000 units.
    const std::u16string units = ReadFileAsUtf16(file, kMaxTextFileBytes);
    ZendiXML reader(units.data(), static_cast<std::int32_t>(units.size()));
    XMLElement* const tree = reader.parse();
    ParsedFile parsed;
    parsed.status = reader.status();
    // The pointer that restoreOrder returns is the one to own, not `tree`.
    parsed.root.reset(reader.restoreOrder(tree));
    return parsed;
}

// No children at all (null) and no element of that name both give an empty string, so a loader can
// skip an unusable entry with a single test of its id.
std::wstring ChildText(XMLElement* first, const wchar_t* name) {
    XMLElement* found = nullptr;
    if (!first || !first->findSibling(name, found))
        return {};
    return found->text();
}

std::int32_t ChildNumber(XMLElement* first, const wchar_t* name) {
    ZendalDataNumber4 number;
    number.fromWideString(ChildText(first, name));
    return number.toInt();
}

// Both kinds of separator count and the last one wins: in "old/lang\en.xml" it is at index 8,
// which leaves "en.xml". A name that ends in a separator gives an empty string.
std::wstring FileNameOf(const std::wstring& name) {
    const std::size_t separator = name.find_last_of(L"/\\");
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

SmartCountedPtr<NimbralOSFileForReading> OpenPlain(const std::wstring& path) {
    ZendalOSServices& services = ZendalOSServices::installed();
    SmartCountedPtr<NimbralOSFileForReading> file = services.newFileForReading(path, false, false);
    // A file object that did not open is turned into an empty pointer, so callers need to test
    // only the pointer.
    if (file.get() && !services.isOpen(*file.get()))
        file.reset();
    return file;
}

// "loaded from <path> with date <date>", or what went wrong with the file's XML.
std::wstring ReadOutcome(bool read, const ZendiXMLStatus& status, const std::wstring& path,
                         const std::wstring& date) {
    // Both texts start with a blank because the caller puts the label and the language in front:
    // "DEFAULT TEXT for en" + " loaded from ...".
    if (!read)
        return L" could not be parsed in " + path + L" with date " + date + L": " + status.describe() + L"\n";
    return L" loaded from " + path + L" with date " + date + L"\n";
}

// "<name>", the escaped content and "</name>"; `written` is cleared by any write that fails.
void WriteElement(NimbralOSFileForWriting& file, const wchar_t* name, const std::wstring& content,
                  bool& written) {
    ZendalOSServices& services = ZendalOSServices::installed();
    const std::wstring tag(name);
    // The write stands left of && so that it still runs after an earlier failure, while the flag,
    // once false, stays false. Only the content is escaped; the name goes out as given and must be
    // a valid tag.
    written = services.writeWide(file, L"<" + tag + L">") && written;
    written = services.writeWideEscaped(file, content) && written;
    written = services.writeWide(file, L"</" + tag + L">") && written;
}

// Writes the file whole through `write`: a failed write discards it and keeps the old file.
template <class Write> bool SaveWhole(const std::wstring& path, Write write) {
    ZendalOSServices& services = ZendalOSServices::installed();
    const SmartCountedPtr<NimbralOSFileForWriting> file = services.newFileForWriting(path, false, false);
    if (!file.get())
        return false;
    if (!write(*file.get())) {
        // Discarded rather than closed, since closing would rename the incomplete file over the
        // old one.
        services.discard(*file.get());
        return false;
    }
    // Closing flushes to the disk and renames the temporary file over the old one.
    return services.close(*file.get());
}

} // namespace

std::wstring LanguageFolderPath(const std::wstring& fileName) {
    // Any folder in the argument is dropped, so the result names a file in the language folder
    // whatever path the caller passes.
    return ZendalOSServices::installed().languageFolderPath(FileNameOf(fileName));
}

bool ReadLanguageFile(const SmartCountedPtr<NimbralOSFileForReading>& file,
                      const SmartCountedPtr<ZendiTextLanguagePhraseList>& list, ZendiXMLStatus* status) {
    if (!file.get() || !ZendalOSServices::installed().isOpen(*file.get()))
        return false;
    const ParsedFile parsed = ParseWholeFile(*file.get());
    // Copied before the checks below, so a caller can report why a parse failed. When the file is
    // not open the function has already returned and the caller's status is untouched.
    if (status)
        *status = parsed.status;
    // A file cut short lost the phrases after the cut: read as it stands, it would pass for the whole.
    if (parsed.status.result != ZendiXMLResult::Complete || !parsed.root)
        return false;
    for (XMLElement* phrase = parsed.root->firstChild(); phrase; phrase = phrase->nextSibling()) {
        XMLElement* const first = phrase->firstChild();
        const std::wstring id = ChildText(first, L"id");
        if (id.empty())
            continue;
        SmartCountedPtr<ZendiTextPhrase> entry(
            new ZendiTextPhrase(ZendalDataGuid(id), ChildText(first, L"text"), L""));
        entry->setEnglishPhrase(ChildText(first, L"englishPhrase"));
        // The result is ignored on purpose of the first-wins rule: with the same id twice in a
        // file the second phrase is refused, and reading a file again into the same list changes
        // no text.
        list->addPhrase(entry);
    }
    return true;
}

bool WriteLanguageFile(const ZendiTextLanguagePhraseList& edited, const ZendiTextLanguagePhraseList* english,
                       NimbralOSFileForWriting& file) {
    ZendalOSServices& services = ZendalOSServices::installed();
    bool written = services.writeByteOrderMark(file);
    written = services.writeWide(file, L"<vantrelText>") && written;
    services.writeWideLineEnd(file);
    // Shares `written` by reference, so a failure inside an element counts towards the same result
    // as the writes around it.
    const auto element = [&](const wchar_t* name, const std::wstring& content) {
        WriteElement(file, name, content, written);
    };
    for (const std::wstring& key : edited.keys()) {
        SmartCountedPtr<ZendiTextPhrase> phrase;
        if (!edited.findPhrase(ZendalDataGuid(key), phrase))
            continue;
        SmartCountedPtr<ZendiTextPhrase> englishPhrase;
        // Without an English list the call is skipped and the pointer stays empty, which is why
        // the text is taken below only when `hasEnglish` is true.
        const bool hasEnglish = english && english->findPhrase(ZendalDataGuid(key), englishPhrase);
        written = services.writeWide(file, L"<phrase>") && written;
        element(L"id", key);
        element(L"text", phrase->text());
        element(L"englishPhrase", hasEnglish ? englishPhrase->text() : std::wstring());
        written = services.writeWide(file, L"</phrase>") && written;
    }
    written = services.writeWide(file, L"</vantrelText>") && written;
    services.writeWideLineEnd(file);
    return written;
}

bool SaveLanguageFile(const std::wstring& path, const ZendiTextLanguagePhraseList& edited,
                      const ZendiTextLanguagePhraseList* english) {
    // The lambda may capture by reference because SaveWhole runs it before returning.
    return SaveWhole(path,
                     [&](NimbralOSFileForWriting& file) { return WriteLanguageFile(edited, english, file); });
}

void LoadLanguageFiles(const std::wstring& code) {
    const SmartCountedPtr<ZendiTextLanguagePhraseList> list = ZendiTextManager::instance().languageList(code);
    if (!list)
        return;
    ZendalOSServices& services = ZendalOSServices::installed();
    const std::wstring path = LanguageFolderPath(code + L".xml");
    // A reference into the list, valid because `list` holds the object for the whole function.
    const std::wstring& name = list->languageName();
    ZendiXMLStatus status;

    // Any read of the file that fails marks it as one the editor must not write over.
    const auto readMarking = [&](const SmartCountedPtr<NimbralOSFileForReading>& file) {
        const bool done = ReadLanguageFile(file, list, &status);
        // A later read that succeeds does not clear this mark.
        if (!done)
            list->setUnreadFilePath(path);
        return done;
    };
    if (const auto file = OpenPlain(path)) {
        // Read in its own statement, before the message is built, because ReadOutcome uses the
        // `status` that this call fills.
        const bool read = readMarking(file);
        services.writeDebugLog(L"DEFAULT TEXT for " + code +
                               ReadOutcome(read, status, path, services.lastWriteDateText(*file.get())));
    } else {
        services.writeDebugLog(L"NO DEFAULT TEXT for " + code + L" because could not find " + path + L"\n");
    }

    bool translatedRead = false;
    // The path is the same as above, so after a successful first read addPhrase refuses every key
    // it already holds and the texts stay as they were.
    if (const auto file = OpenPlain(path)) {
        translatedRead = readMarking(file);
        services.writeDebugLog(
            L"TRANSLATED TEXT for " + name +
            ReadOutcome(translatedRead, status, path, services.lastWriteDateText(*file.get())));
    } else {
        services.writeDebugLog(L"NO TRANSLATED TEXT for " + name + L" because could not find " + path +
                               L"\n");
    }

    const auto file = OpenPlain(path);
    if (!file) {
        services.writeDebugLog(L"NO SECONDARY TRANSLATED TEXT for " + name + L" because could not find " +
                               path + L"\n");
        return;
    }
    const std::wstring date = services.lastWriteDateText(*file.get());
    // The third pass reads only when the second did not succeed; otherwise it just logs that the
    // file was found.
    if (translatedRead) {
        services.writeDebugLog(L"SECONDARY TRANSLATED TEXT found but NOT loaded for " + name + L" in " +
                               path + L" with date " + date + L"\n");
        return;
    }
    const bool read = readMarking(file);
    services.writeDebugLog(L"SECONDARY TRANSLATED TEXT for " + name + ReadOutcome(read, status, path, date));
}

std::wstring PhraseFileNotice(const std::wstring& code) {
    const std::wstring path = LanguageFolderPath(code + L".xml");
    const SmartCountedPtr<ZendiTextLanguagePhraseList> list = ZendiTextManager::instance().languageList(code);
    // The file is opened again here, so one removed since the load also brings the notice. With no
    // list for the code, a file that opens is enough for an empty answer.
    if (OpenPlain(path) && (!list || list->unreadFilePath().empty()))
        return {};
    return ZendiTextManager::instance().phraseText(ZendalDataGuid(L"PhraseFileNotRead")) + L"\n" + path;
}

bool LoadTextDefinitions() {
    ZendalOSServices& services = ZendalOSServices::installed();
    const std::wstring path = LanguageFolderPath(L"TextDefinitions.xml");
    const auto file = OpenPlain(path);
    if (!file)
        return false;
    const ParsedFile parsed = ParseWholeFile(*file.get());
    // Only a failed parse is logged; a file that does not open returns false above without a log
    // line.
    if (parsed.status.failed()) {
        services.writeDebugLog(L"TEXT DEFINITIONS could not be parsed in " + path + L": " +
                               parsed.status.describe() + L"\n");
        return false;
    }
    ZendiTextManager& manager = ZendiTextManager::instance();
    for (XMLElement* entry = parsed.root->firstChild(); entry; entry = entry->nextSibling()) {
        XMLElement* const first = entry->firstChild();
        const std::wstring id = ChildText(first, L"Id");
        if (id.empty())
            continue;
        // Unlike phrases, the last definition of a key wins the lookup, while each one is also
        // appended to the manager's ordered list. An id given twice therefore appears twice in
        // definitions().
        manager.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(new ZendiTextPhraseDefinition(
            ZendalDataGuid(id), ChildNumber(first, L"FontSize"),
            ChildNumber(first, L"DisplayWidthForFontSize"), ChildNumber(first, L"DisplayHeightForFontSize"),
            ChildNumber(first, L"Translatable"))));
    }
    return true;
}

bool SaveTextDefinitions(const std::wstring& path,
                         const std::vector<SmartCountedPtr<ZendiTextPhraseDefinition>>& definitions) {
    // The element names must match those LoadTextDefinitions looks up: under another name "Id"
    // would read back empty and the whole definition would be skipped.
    return SaveWhole(path, [&](NimbralOSFileForWriting& file) {
        ZendalOSServices& services = ZendalOSServices::installed();
        bool written = services.writeByteOrderMark(file);
        written = services.writeWide(file, L"<TextDefinitions>") && written;
        services.writeWideLineEnd(file);
        for (const SmartCountedPtr<ZendiTextPhraseDefinition>& definition : definitions) {
            written = services.writeWide(file, L"<Definition>") && written;
            WriteElement(file, L"Id", definition->key().text(), written);
            // Numbers are written as plain decimals, which ChildNumber converts back on load.
            WriteElement(file, L"FontSize", FormatWideText(L"%d", definition->fontSize()), written);
            WriteElement(file, L"DisplayWidthForFontSize",
                         FormatWideText(L"%d", definition->displayWidthForFontSize()), written);
            WriteElement(file, L"DisplayHeightForFontSize",
                         FormatWideText(L"%d", definition->displayHeightForFontSize()), written);
            WriteElement(file, L"Translatable", FormatWideText(L"%d", definition->translatable()), written);
            written = services.writeWide(file, L"</Definition>") && written;
            services.writeWideLineEnd(file);
        }
        written = services.writeWide(file, L"</TextDefinitions>") && written;
        services.writeWideLineEnd(file);
        return written;
    });
}
