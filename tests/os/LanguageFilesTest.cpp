#include "BuildBuiltInPhrases.h"
#include "FileTestOSMain.h"
#include "XMLFileParser.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The layer's services with the language folder moved into the test's data folder and the debug log
// kept for the test to read.
class LanguageTestServices : public NimbralOSDataServices {
public:
    std::wstring languageFolderPath(const std::wstring& fileName) override {
        return m_folder + L"/" + fileName;
    }
    void writeDebugLog(const std::wstring& text) override { m_log.push_back(text); }

    std::wstring m_folder;
    std::vector<std::wstring> m_log;
};

std::string PhraseFile(const std::wstring& body) {
    return Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<vantrelText>\r\n" + body + L"</vantrelText>\r\n");
}

std::wstring Phrase(const std::wstring& id, const std::wstring& text, const std::wstring& english = L"") {
    return L"<phrase>\r\n<id>" + id + L"</id>\r\n<text>" + text + L"</text>\r\n<englishPhrase>" + english +
           L"</englishPhrase>\r\n</phrase>\r\n";
}

class LanguageFiles : public FileServicesTest {
protected:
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
    bool logHas(const std::wstring& start) const {
        for (const std::wstring& line : m_languageServices.m_log) {
            if (line.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    LanguageTestServices m_languageServices;
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};
};

TEST_F(LanguageFiles, GermanFallsBackToEnglishThenToTextNotFound) {
    writeLanguageFile("en.xml", PhraseFile(Phrase(L"Hello", L"Hello") + Phrase(L"Bye", L"Good bye") +
                                           Phrase(L"TbXML", L"changed by the file")));
    writeLanguageFile("de.xml",
                      PhraseFile(Phrase(L"Hello", L"Hallo", L"Hello") + Phrase(L"Hello", L"Servus") +
                                 Phrase(L"", L"no id") + L"<phrase><text>no id either</text></phrase>\r\n"));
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
    writeLanguageFile("it.xml", PhraseFile(L"<phrase><id>Ciao</id><text>Ciao</wrong></phrase>"));
    LoadLanguageFiles(L"it");
    EXPECT_FALSE(m_texts.languageList(L"it")->contains(L"Ciao"));
    EXPECT_TRUE(logHas(L"DEFAULT TEXT for it could not be parsed in " + dataPath("lang/it.xml")));
    EXPECT_FALSE(logHas(L"DEFAULT TEXT for it loaded"));
    EXPECT_TRUE(logHas(L"SECONDARY TRANSLATED TEXT for Italiano could not be parsed"));

    // A file cut after its first phrase keeps that phrase, and says it was cut.
    const std::string whole = PhraseFile(Phrase(L"One", L"Uno") + Phrase(L"Two", L"Due"));
    writeLanguageFile("pt.xml", whole.substr(0, whole.find(Vantrel::Text::ToUtf16LeBytes(L"<phrase>"), 40)));
    LoadLanguageFiles(L"pt");
    EXPECT_TRUE(m_texts.languageList(L"pt")->contains(L"One"));
    EXPECT_FALSE(m_texts.languageList(L"pt")->contains(L"Two"));

    // No list, nothing read.
    writeLanguageFile("xx.xml", PhraseFile(Phrase(L"K", L"k")));
    LoadLanguageFiles(L"xx");
    EXPECT_FALSE(logHas(L"DEFAULT TEXT for xx"));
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
    EXPECT_EQ(PhraseDisplayWidth(L"AskIsTime"), 150);
    EXPECT_EQ(m_texts.phraseDefinition(L"NewKey")->fontSize(), 0);
    EXPECT_EQ(PhraseDisplayWidth(L"NewKey"), 0);
    EXPECT_EQ(m_texts.definitions().size(), 74u);

    writeLanguageFile("TextDefinitions.xml", PhraseFile(L"<definition><Id>X</Idx></definition>"));
    EXPECT_FALSE(LoadTextDefinitions());
    EXPECT_TRUE(logHas(L"TEXT DEFINITIONS could not be parsed"));
    std::filesystem::remove(dataDir() + "/lang/TextDefinitions.xml");
    EXPECT_FALSE(LoadTextDefinitions());
}

TEST_F(LanguageFiles, TheFileParserReadsUnitByUnit) {
    writeLanguageFile(
        "runs.xml", Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<run>\r\n<a>1</a>\r\n<b> two </b>\r\n</run>\r\n"));
    const SmartCountedPtr<NimbralOSFileForReading> file(
        new NimbralOSXPFileForReading(dataPath("lang/runs.xml"), false, false));
    XMLFileParser parser(file);
    const std::unique_ptr<XMLElement> root(parser.restoreOrder(parser.parse()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(parser.status().result, ZendiXMLResult::Complete);
    EXPECT_EQ(root->firstChild()->text(), L"1");
    EXPECT_EQ(root->lastChild()->text(), L"two ");

    writeLanguageFile("cut.xml", Vantrel::Text::ToUtf16LeBytes(L"\xFEFF<run>\r\n<a>1</b>"));
    XMLFileParser cut(SmartCountedPtr<NimbralOSFileForReading>(
        new NimbralOSXPFileForReading(dataPath("lang/cut.xml"), false, false)));
    EXPECT_EQ(cut.parse(), nullptr);
    EXPECT_EQ(cut.status().result, ZendiXMLResult::MismatchedClosingTag);
    EXPECT_EQ(cut.status().line, 2);

    EXPECT_THROW(XMLFileParser(SmartCountedPtr<NimbralOSFileForReading>()), BaseException);
}

TEST(LanguageFolder, LiesBesideTheProgram) {
    NimbralOSDataServices services;
    const std::wstring path = services.languageFolderPath(L"de.xml");
    EXPECT_NE(path.find(L"/lang/de.xml"), std::wstring::npos);
    EXPECT_EQ(path.front(), L'/');
}

} // namespace
