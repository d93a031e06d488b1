/*
 * Checks how phrase files and the definitions file are read into the text manager, what is logged
 * when a file is absent or broken, and how phrase lists are written back. The fixtures send the
 * language folder into the temporary data folder, install a text manager of their own and fill it
 * with the built-in phrases. Tests then write UTF-16 files, load them, and look at the phrases,
 * the recorded path of an unread file and the captured debug log. The writing tests save a list,
 * compare the exact bytes and read the file back through the same reader the loader relies on.
 */
#include "BuildBuiltInPhrases.h"
#include "FileTestOSMain.h"
#include "XMLFileParser.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The layer's services with the language folder moved into the test's data folder and the debug log
// kept for the test to read.
class LanguageTestServices : public NimbralOSDataServices {
public:
    std::wstring languageFolderPath(const std::wstring& fileName) override {
        return m_folder + L"/" + fileName;
    }
    // Keeps the lines in memory in the order they arrive, so tests can search them without a log
    // file.
    void writeDebugLog(const std::wstring& text) override { m_log.push_back(text); }

    std::wstring m_folder;
    std::vector<std::wstring> m_log;
};

// The mark in front becomes the bytes FF FE, and the body goes in as it stands. Callers can
// therefore pass broken markup, but have to escape special characters themselves.
std::string PhraseFile(const std::wstring& body) {
    return Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<vantrelText>\r\n" + body + L"</vantrelText>\r\n");
}

// Spreads the elements over several lines, unlike the writer, which puts a phrase on one line. The
// load tests therefore also cover line ends between elements.
std::wstring Phrase(const std::wstring& id, const std::wstring& text, const std::wstring& english = L"") {
    return L"<phrase>\r\n<id>" + id + L"</id>\r\n<text>" + text + L"</text>\r\n<englishPhrase>" + english +
           L"</englishPhrase>\r\n</phrase>\r\n";
}

class LanguageFiles : public FileServicesTest {
protected:
    // The base class comes first because it sets up the data folder. The language folder has to be
    // set before anything is loaded, and the built-in phrases go into m_texts, which m_use has
    // already made the current manager during construction.
    void SetUp() override {
        FileServicesTest::SetUp();
        m_languageServices.m_folder = dataPath("lang");
        std::filesystem::create_directories(dataDir() + "/lang");
        BuildBuiltInPhrases();
    }
    ZendalOSServices* servicesToInstall() override { return &m_languageServices; }

    void writeLanguageFile(const std::string& name, const std::string& bytes) {
        writeDataFile("lang/" + name, bytes);
    }
    // Compares only the beginning of a line, so a test can leave out changing parts such as the
    // file's date.
    bool logHas(const std::wstring& start) const {
        for (const std::wstring& line : m_languageServices.m_log) {
            if (line.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    // The order of these members matters. They are destroyed from last to first, so m_use
    // withdraws m_texts before m_texts itself goes away.
    LanguageTestServices m_languageServices;
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};
};

TEST_F(LanguageFiles, GermanFallsBackToEnglishThenToTextNotFound) {
    writeLanguageFile("en.xml", PhraseFile(Phrase(L"Hello", L"Hello") + Phrase(L"Bye", L"Good bye") +
                                           Phrase(L"TbXML", L"changed by the file")));
    // Of these four phrases only the first counts: the second repeats its key, the third has an
    // empty id and the fourth has none. That is why the German list holds one key below.
    writeLanguageFile("de.xml",
                      PhraseFile(Phrase(L"Hello", L"Hallo", L"Hello") + Phrase(L"Hello", L"Servus") +
                                 Phrase(L"", L"no id") + L"<phrase><text>no id either</text></phrase>\r\n"));
    // No file is written for French, so its three log lines have to report the missing path while
    // the other two languages load.
    for (const wchar_t* code : {L"en", L"de", L"fr"})
        LoadLanguageFiles(code);
    m_texts.setCurrentLanguage(L"de");

    EXPECT_EQ(m_texts.phraseText(L"Hello"), L"Hallo");  // the first of two texts for one key
    EXPECT_EQ(m_texts.phraseText(L"Bye"), L"Good bye"); // only in English
    EXPECT_EQ(m_texts.phraseText(L"TbXML"), L".XML");   // built in, not replaced by en.xml
    EXPECT_EQ(m_texts.phraseText(L"Nowhere"), L"Text Not Found");
    EXPECT_EQ(m_texts.languageList(L"de")->keys().size(), 1u);
    SmartCountedPtr<ZendiTextPhrase> hallo;
    ASSERT_TRUE(m_texts.languageList(L"de")->findPhrase(L"Hello", hallo));
    EXPECT_EQ(hallo->englishPhrase(), L"Hello");

    const std::wstring dePath = dataPath("lang/de.xml");
    // The default text line names the language by its code, the translated and secondary lines by
    // its own name. The secondary line reports the same path as found but not loaded.
    EXPECT_TRUE(logHas(L"DEFAULT TEXT for de loaded from " + dePath + L" with date "));
    EXPECT_TRUE(logHas(L"TRANSLATED TEXT for Deutsch loaded from " + dePath));
    EXPECT_TRUE(logHas(L"SECONDARY TRANSLATED TEXT found but NOT loaded for Deutsch in " + dePath));
    const std::wstring frPath = dataPath("lang/fr.xml");
    EXPECT_TRUE(logHas(L"NO DEFAULT TEXT for fr because could not find " + frPath + L"\n"));
    EXPECT_TRUE(logHas(L"NO TRANSLATED TEXT for Fran\u00E7ais because could not find " + frPath + L"\n"));
    EXPECT_TRUE(
        logHas(L"NO SECONDARY TRANSLATED TEXT for Fran\u00E7ais because could not find " + frPath + L"\n"));
}

TEST_F(LanguageFiles, AFileThatCannotBeParsedIsReportedAndAddsNothing) {
    // The text element is closed by the wrong tag, after a complete id. The phrase must not reach
    // the list, not even in part.
    writeLanguageFile("it.xml", PhraseFile(L"<phrase><id>Ciao</id><text>Ciao</wrong></phrase>"));
    LoadLanguageFiles(L"it");
    EXPECT_FALSE(m_texts.languageList(L"it")->contains(L"Ciao"));
    EXPECT_TRUE(logHas(L"DEFAULT TEXT for it could not be parsed in " + dataPath("lang/it.xml")));
    EXPECT_FALSE(logHas(L"DEFAULT TEXT for it loaded"));
    EXPECT_TRUE(logHas(L"SECONDARY TRANSLATED TEXT for Italiano could not be parsed"));

    EXPECT_EQ(m_texts.languageList(L"it")->unreadFilePath(), dataPath("lang/it.xml"));

    // No list, nothing read.
    writeLanguageFile("xx.xml", PhraseFile(Phrase(L"K", L"k")));
    // The file is valid, but the manager has no list for this code, so nothing is loaded or
    // logged.
    LoadLanguageFiles(L"xx");
    EXPECT_FALSE(logHas(L"DEFAULT TEXT for xx"));
}

TEST_F(LanguageFiles, AFileCutShortAnywhereIsAFailedReadThatAddsNothing) {
    const std::string whole = PhraseFile(Phrase(L"One", L"Uno") + Phrase(L"Two", L"Due"));
    // Complete once "</vantrelText>" is there, whatever follows it.
    const std::size_t complete = whole.find(Vantrel::Text::ToUtf16LeBytes(L"</vantrelText>")) + 28;
    // Steps by two bytes, so each cut falls between whole UTF-16 units, from an empty file up to
    // the full one. The closing root tag has 14 characters, hence the 28 bytes above; cuts that
    // lose only the final line end still count as complete.
    for (std::size_t cut = 0; cut <= whole.size(); cut += 2) {
        writeLanguageFile("pt.xml", whole.substr(0, cut));
        // A new list for each cut, so phrases from an earlier read cannot make up the count.
        SmartCountedPtr<ZendiTextLanguagePhraseList> list(new ZendiTextLanguagePhraseList(L"pt", L"pt"));
        const SmartCountedPtr<NimbralOSFileForReading> file(
            new NimbralOSXPFileForReading(dataPath("lang/pt.xml"), false, false));
        const bool read = ReadLanguageFile(file, list);
        ASSERT_EQ(read, cut >= complete) << "cut at " << cut;
        EXPECT_EQ(list->keys().size(), read ? 2u : 0u) << "cut at " << cut;
    }

    // The first phrase element starts at byte 32: 2 for the mark, 26 for the root tag and 4 for
    // the line end. Searching from byte 40 finds the second one, so the file keeps phrase One
    // complete. It must still not be added, because the root is never closed.
    writeLanguageFile("pt.xml", whole.substr(0, whole.find(Vantrel::Text::ToUtf16LeBytes(L"<phrase>"), 40)));
    LoadLanguageFiles(L"pt");
    EXPECT_FALSE(m_texts.languageList(L"pt")->contains(L"One"));
    EXPECT_EQ(m_texts.languageList(L"pt")->unreadFilePath(), dataPath("lang/pt.xml"));
    EXPECT_TRUE(logHas(L"DEFAULT TEXT for pt could not be parsed in " + dataPath("lang/pt.xml")));
    writeLanguageFile("it.xml", whole);
    LoadLanguageFiles(L"it");
    EXPECT_TRUE(m_texts.languageList(L"it")->unreadFilePath().empty()) << "a whole file";
}

// The notice of a phrase file that is missing or cut is the built-in English, which needs no file.
TEST_F(LanguageFiles, AMissingOrCutPhraseFileIsNamedInBuiltInEnglish) {
    const std::string whole = PhraseFile(Phrase(L"One", L"One"));
    // Without a value in bytes no file is written; an empty string writes a file of length zero.
    // Both have to be named in the notice.
    const struct {
        const char* kind;
        std::optional<std::string> bytes;
        bool named;
    } cases[] = {
        {"missing", std::nullopt, true},
        {"cut", whole.substr(0, whole.size() / 2), true},
        {"empty", std::string(), true},
        {"whole", whole, false},
    };
    const std::wstring path = dataPath("lang/en.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case gets its own manager, since phrases or an unread path left by one case would
        // change the notice of the next. It is declared before the scope that installs it, so it
        // outlives that scope.
        ZendiTextManager texts;
        const ZendalInstanceSeam<ZendiTextManager>::Scoped use(&texts);
        BuildBuiltInPhrases();
        // Removing a file that is not there is no error, so the first case needs no special
        // treatment.
        std::filesystem::remove(Vantrel::Text::ToUtf8(path));
        if (c.bytes)
            writeLanguageFile("en.xml", *c.bytes);
        LoadLanguageFiles(L"en");
        const std::wstring notice = PhraseFileNotice(L"en");
        if (!c.named) {
            EXPECT_EQ(notice, L"");
            continue;
        }
        EXPECT_EQ(notice, std::wstring(kBuiltInNotices[0].englishText) + L"\n" + path);
        // That is what a lookup would give if the notice itself depended on the phrase file that
        // could not be read.
        EXPECT_EQ(notice.find(ZendiTextManager::kTextNotFound), std::wstring::npos);
    }
}

TEST_F(LanguageFiles, DefinitionsFileReplacesBuiltInSizesAndSkipsEntriesWithoutId) {
    writeLanguageFile(
        "TextDefinitions.xml",
        PhraseFile(L"<definition><Id>TbXML</Id><FontSize>14</FontSize>"
                   L"<DisplayWidthForFontSize>80</DisplayWidthForFontSize>"
                   L"<DisplayHeightForFontSize>22</DisplayHeightForFontSize>"
                   L"<Translatable>0</Translatable></definition>\r\n"
                   L"<definition><Id>NewKey</Id><DisplayWidthForFontSize>x</DisplayWidthForFontSize>"
                   L"</definition>\r\n"
                   L"<definition><FontSize>9</FontSize></definition>\r\n"));
    ASSERT_TRUE(LoadTextDefinitions());
    EXPECT_EQ(PhraseDisplayWidth(L"TbXML"), 80);
    EXPECT_EQ(PhraseDisplayHeight(L"TbXML"), 22);
    // Not mentioned in the file, so its built-in width has to survive the load.
    EXPECT_EQ(PhraseDisplayWidth(L"AskIsTime"), 150);
    // NewKey has no font size and a width that is no number; both come out as 0, and the entry is
    // still added.
    EXPECT_EQ(m_texts.phraseDefinition(L"NewKey")->fontSize(), 0);
    EXPECT_EQ(PhraseDisplayWidth(L"NewKey"), 0);
    // NewKey adds one definition, TbXML replaces one and the entry without an id adds none. The
    // total therefore has to be adjusted whenever a built-in definition is added or removed.
    EXPECT_EQ(m_texts.definitions().size(), 74u);

    writeLanguageFile("TextDefinitions.xml", PhraseFile(L"<definition><Id>X</Idx></definition>"));
    EXPECT_FALSE(LoadTextDefinitions());
    EXPECT_TRUE(logHas(L"TEXT DEFINITIONS could not be parsed"));
    std::filesystem::remove(dataDir() + "/lang/TextDefinitions.xml");
    // A missing file gives the same result as one that cannot be parsed.
    EXPECT_FALSE(LoadTextDefinitions());
}

TEST_F(LanguageFiles, TheFileParserReadsUnitByUnit) {
    writeLanguageFile(
        "runs.xml", Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<run>\r\n<a>1</a>\r\n<b> two </b>\r\n</run>\r\n"));
    const SmartCountedPtr<NimbralOSFileForReading> file(
        new NimbralOSXPFileForReading(dataPath("lang/runs.xml"), false, false));
    XMLFileParser parser(file);
    // The tree belongs to the caller, so it goes straight into a unique_ptr. Its children are
    // looked at only after restoreOrder, which has to come before firstChild and lastChild are
    // relied on.
    const std::unique_ptr<XMLElement> root(parser.restoreOrder(parser.parse()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(parser.status().result, ZendiXMLResult::Complete);
    EXPECT_EQ(root->firstChild()->text(), L"1");
    // The blank in front of the text is dropped, the one behind it is kept.
    EXPECT_EQ(root->lastChild()->text(), L"two ");

    writeLanguageFile("cut.xml", Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<run>\r\n<a>1</b>"));
    XMLFileParser cut(SmartCountedPtr<NimbralOSFileForReading>(
        new NimbralOSXPFileForReading(dataPath("lang/cut.xml"), false, false)));
    EXPECT_EQ(cut.parse(), nullptr);
    EXPECT_EQ(cut.status().result, ZendiXMLResult::MismatchedClosingTag);
    // The wrong tag stands after one line end, so carriage return and line feed together count as
    // a single line.
    EXPECT_EQ(cut.status().line, 2);

    EXPECT_THROW(XMLFileParser(SmartCountedPtr<NimbralOSFileForReading>()), BaseException);
}

// ---- Writing phrase files

SmartCountedPtr<ZendiTextLanguagePhraseList>
ListOf(const wchar_t* code, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> phrases) {
    // The code also serves as the list's name. Every phrase is stored with an empty English text,
    // so English found in a saved file can only come from the list given to the save.
    SmartCountedPtr<ZendiTextLanguagePhraseList> list(new ZendiTextLanguagePhraseList(code, code));
    for (const auto& [key, text] : phrases)
        list->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(ZendalDataGuid(key), text, L"")));
    return list;
}

class LanguageFileWriting : public LanguageFiles {
protected:
    // A failed save is recorded but does not stop the test; the bytes on disk are returned either
    // way. English may be null, which the tests use when no English text matters.
    std::string saved(const std::string& name, const ZendiTextLanguagePhraseList& edited,
                      const ZendiTextLanguagePhraseList* english) {
        EXPECT_TRUE(SaveLanguageFile(dataPath("lang/" + name), edited, english));
        return ReadWholeFile(dataDir() + "/lang/" + name);
    }
    SmartCountedPtr<ZendiTextLanguagePhraseList> readBack(const std::string& name) {
        SmartCountedPtr<ZendiTextLanguagePhraseList> list(new ZendiTextLanguagePhraseList(L"rb", L"rb"));
        const SmartCountedPtr<NimbralOSFileForReading> file(
            new NimbralOSXPFileForReading(dataPath("lang/" + name), false, false));
        EXPECT_TRUE(ReadLanguageFile(file, list));
        return list;
    }
    // Adds no byte order mark, so expected files put FF FE in front themselves.
    static std::string bytes(const std::wstring& text) { return Vantrel::Text::ToUtf16LeBytes(text); }
};

TEST_F(LanguageFileWriting, AnEmptyListWritesTheRootAloneWithItsLineEnds) {
    const auto empty = ListOf(L"de", {});
    EXPECT_EQ(saved("de.xml", *empty, nullptr), "\xFF\xFE" + bytes(L"<vantrelText>\r\n</vantrelText>\r\n"));
    EXPECT_TRUE(readBack("de.xml")->keys().empty());
}

TEST_F(LanguageFileWriting, PhrasesGoOnOneLineEscapedWithTheEnglishOfTheirKeyAndReadBackInTheirOrder) {
    // There is no English entry for the key German, so its English element has to be written
    // empty.
    const auto english =
        ListOf(L"en", {{L"Less", L"A < B"}, {L"Empty", L"Nothing"}, {L"Quote", L"\"x\" 'y' >"}});
    const auto german = ListOf(
        L"de",
        {{L"Less", L"a<b & c"}, {L"Empty", L""}, {L"German", L"Nur deutsch"}, {L"Quote", L"\"x\" 'y' >"}});
    // The stored English text of a phrase is not what the file records: today's English text is.
    SmartCountedPtr<ZendiTextPhrase> less;
    ASSERT_TRUE(german->findPhrase(L"Less", less));
    // Must not show up in the file, where the English of Less has to be "A < B" in its escaped
    // form.
    less->setEnglishPhrase(L"stale");

    // The phrases follow one another without line ends, in the order they were added; sorting by
    // key would put Empty first. All five special characters are escaped, quotes and apostrophes
    // too, although plain text between tags does not require that.
    const std::wstring body =
        L"<phrase><id>Less</id><text>a&lt;b &amp; c</text><englishPhrase>A &lt; B</englishPhrase></phrase>"
        L"<phrase><id>Empty</id><text></text><englishPhrase>Nothing</englishPhrase></phrase>"
        L"<phrase><id>German</id><text>Nur deutsch</text><englishPhrase></englishPhrase></phrase>"
        L"<phrase><id>Quote</id><text>&quot;x&quot; &apos;y&apos; &gt;</text>"
        L"<englishPhrase>&quot;x&quot; &apos;y&apos; &gt;</englishPhrase></phrase>";
    EXPECT_EQ(saved("de.xml", *german, english.get()),
              "\xFF\xFE" + bytes(L"<vantrelText>\r\n" + body + L"</vantrelText>\r\n"));

    const auto back = readBack("de.xml");
    EXPECT_EQ(back->keys(), german->keys());
    const struct {
        const wchar_t* key;
        const wchar_t* text;
        const wchar_t* englishText;
    } expected[] = {{L"Less", L"a<b & c", L"A < B"},
                    {L"Empty", L"", L"Nothing"},
                    {L"German", L"Nur deutsch", L""},
                    {L"Quote", L"\"x\" 'y' >", L"\"x\" 'y' >"}};
    for (const auto& phrase : expected) {
        SmartCountedPtr<ZendiTextPhrase> read;
        ASSERT_TRUE(back->findPhrase(phrase.key, read)) << phrase.key;
        EXPECT_EQ(read->text(), phrase.text) << phrase.key;
        EXPECT_EQ(read->englishPhrase(), phrase.englishText) << phrase.key;
    }
}

TEST_F(LanguageFileWriting, ElementsInAnotherOrderReadTheSameAndALongTextIsWrittenWhole) {
    // The id comes last here, so the reader has to hold the text and the English until the phrase
    // ends and cannot rely on knowing the key first.
    writeLanguageFile("fr.xml", PhraseFile(L"<phrase><text>Oui</text><englishPhrase>Yes</englishPhrase>"
                                           L"<id>Yes</id></phrase>"));
    const auto reordered = readBack("fr.xml");
    SmartCountedPtr<ZendiTextPhrase> yes;
    ASSERT_TRUE(reordered->findPhrase(L"Yes", yes));
    EXPECT_EQ(yes->text(), L"Oui");
    EXPECT_EQ(yes->englishPhrase(), L"Yes");

    // Far more than 8192 units once escaped.
    std::wstring longText;
    // 3000 times three characters makes 9000 units. Escaped, each group grows to ten, one for the
    // letter, five for the ampersand and four for the less-than sign, so 30000 units are written.
    for (int i = 0; i < 3000; ++i)
        longText += L"a&<";
    const auto list = ListOf(L"it", {{L"Long", longText.c_str()}});
    saved("it.xml", *list, nullptr);
    SmartCountedPtr<ZendiTextPhrase> read;
    ASSERT_TRUE(readBack("it.xml")->findPhrase(L"Long", read));
    EXPECT_EQ(read->text(), longText);
}

TEST_F(LanguageFileWriting, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const auto list = ListOf(L"de", {{L"Key", L"Text"}});
    // The folder does not exist and the save does not create it.
    EXPECT_FALSE(SaveLanguageFile(dataPath("missing/de.xml"), *list, nullptr));
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    // Deliberately no phrase file: only the bytes are compared, so any rewriting would show.
    writeLanguageFile("de.xml", "old");
    const std::string folder = dataDir() + "/lang";
    ::chmod(folder.c_str(), 0500);
    // The result is kept until the folder's mode is restored, so that a failed check cannot leave
    // the folder read-only.
    const bool written = SaveLanguageFile(dataPath("lang/de.xml"), *list, nullptr);
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadWholeFile(folder + "/de.xml"), "old");
}

TEST(LanguageFolder, LiesBesideTheProgram) {
    // Uses the services without the test's override, so this is the folder the program itself
    // would use. The path has to be absolute and so cannot depend on the working directory.
    NimbralOSDataServices services;
    const std::wstring path = services.languageFolderPath(L"de.xml");
    EXPECT_NE(path.find(L"/lang/de.xml"), std::wstring::npos);
    EXPECT_EQ(path.front(), L'/');
}

} // namespace
