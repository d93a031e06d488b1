/*
 * Checks phrase lookup through a text manager: current language first, then English, then a fixed
 * text or the key itself. The fixture puts its own manager in place of the shared one, so the free
 * functions called without a manager work on it. Tests that add phrases first call
 * BuildBuiltInPhrases, which makes the language lists the phrases go into. Further tests pin the
 * built-in table, replacement of definitions and the hook that stores the chosen language.
 */
#include "BuildBuiltInPhrases.h"
#include "PhraseTextOrKey.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"
#include "ZendiTextMisses.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A fresh manager in place of the process-wide one for the length of a test.
class TextManagerTest : public ::testing::Test {
protected:
    ZendiTextManager m_texts;
    // Declared after m_texts and so destroyed before it: the seam lets go of the manager while it
    // still exists.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_use{&m_texts};

    // The language must already have a list, since languageList answers null for an unknown code.
    // The result is dropped, so a key that is already present silently keeps its first text.
    void addPhrase(const wchar_t* code, const wchar_t* key, const wchar_t* text) {
        m_texts.languageList(code)->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
};

TEST_F(TextManagerTest, FallsBackFromTheCurrentLanguageToEnglishToTextNotFound) {
    BuildBuiltInPhrases();
    addPhrase(L"de", L"Hello", L"Hallo");
    addPhrase(L"en", L"Hello", L"Hello");
    addPhrase(L"en", L"OnlyEnglish", L"Only in English");
    // Hello is found in German. OnlyEnglish is missing there and comes from the English list.
    // Nowhere is in neither and gives the fixed text.
    m_texts.setCurrentLanguage(L"de");
    EXPECT_EQ(m_texts.currentLanguage(), L"de");
    EXPECT_EQ(m_texts.phraseText(L"Hello"), L"Hallo");
    EXPECT_EQ(m_texts.phraseText(L"OnlyEnglish"), L"Only in English");
    EXPECT_EQ(m_texts.phraseText(L"Nowhere"), L"Text Not Found");
    EXPECT_EQ(m_texts.defaultPhraseText(L"Hello"), L"Hello");
    EXPECT_TRUE(m_texts.hasDefaultPhrase(L"OnlyEnglish"));
    EXPECT_FALSE(m_texts.hasDefaultPhrase(L"Nowhere"));

    // A language without a list answers empty, keeps an empty entry, and still falls back.
    m_texts.setCurrentLanguage(L"xx");
    EXPECT_EQ(m_texts.languageList(L"xx").get(), nullptr);
    EXPECT_EQ(m_texts.phraseText(L"Hello"), L"Hello");
}

// A label tried as a key stands for itself and is not recorded as missed; a key the files lack still is.
TEST_F(TextManagerTest, AKeyWithoutAPhraseStandsForItselfWithoutCountingAsMissed) {
    BuildBuiltInPhrases();
    addPhrase(L"en", L"OnlyEnglish", L"Only in English");
    addPhrase(L"de", L"OnlyGerman", L"Nur Deutsch");
    m_texts.setCurrentLanguage(L"de");
    // The last check compares the whole record of missed keys, so it has to start empty here.
    ForgetMissedPhrases();
    EXPECT_EQ(PhraseTextOrKey(L"OnlyEnglish"), L"Only in English");
    EXPECT_EQ(PhraseTextOrKey(L"OnlyGerman"), L"Nur Deutsch");
    EXPECT_EQ(PhraseTextOrKey(L"LPeak"), L"LPeak");
    EXPECT_TRUE(MissedPhraseKeys().empty());
    EXPECT_TRUE(m_texts.hasPhrase(L"OnlyGerman"));
    EXPECT_FALSE(m_texts.hasPhrase(L"LPeak"));
    EXPECT_EQ(m_texts.phraseText(L"Nowhere"), L"Text Not Found");
    // phraseText records its miss while PhraseTextOrKey does not; otherwise LPeak would stand in
    // front of Nowhere.
    EXPECT_EQ(MissedPhraseKeys(), std::vector<std::wstring>{L"Nowhere"});
    ForgetMissedPhrases();
}

TEST_F(TextManagerTest, APhraseOnceAddedIsNeverReplaced) {
    ZendiTextLanguagePhraseList list(L"de", L"Deutsch");
    EXPECT_TRUE(list.addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"k", L"first", L""))));
    EXPECT_FALSE(list.addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"k", L"second", L""))));
    EXPECT_EQ(list.text(L"k"), L"first");
    EXPECT_EQ(list.keys().size(), 1u);
    // text throws for an unknown key, while findPhrase answers false and suits callers that expect
    // a miss.
    EXPECT_THROW(list.text(L"missing"), BaseException);
    SmartCountedPtr<ZendiTextPhrase> found;
    EXPECT_FALSE(list.findPhrase(L"missing", found));
    ASSERT_TRUE(list.findPhrase(L"k", found));
    EXPECT_EQ(found->text(), L"first");
    // Null pointers are refused on adding, so a later lookup cannot come upon one.
    EXPECT_THROW(list.addPhrase(SmartCountedPtr<ZendiTextPhrase>()), BaseException);
    EXPECT_THROW(m_texts.addLanguageList(SmartCountedPtr<ZendiTextLanguagePhraseList>()), BaseException);
    EXPECT_THROW(m_texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>()), BaseException);
}

TEST_F(TextManagerTest, BuiltInPhrasesCoverTheTableAndAllTwelveLanguages) {
    BuildBuiltInPhrases();
    std::set<std::wstring> keys;
    for (const BuiltInPhrase& row : kBuiltInPhrases) {
        keys.insert(std::wstring(row.key));
        EXPECT_EQ(PhraseDisplayWidth(std::wstring(row.key)), 150);
        EXPECT_EQ(PhraseDisplayHeight(std::wstring(row.key)), 30);
        EXPECT_EQ(m_texts.phraseDefinition(std::wstring(row.key))->fontSize(), 20);
        EXPECT_EQ(m_texts.phraseDefinition(std::wstring(row.key))->translatable(), 1);
    }
    // The set drops repeated keys, whereas definitions() also keeps replaced entries. Equal counts
    // of 72 therefore mean that no key was defined twice.
    EXPECT_EQ(keys.size(), 72u);
    EXPECT_EQ(m_texts.definitions().size(), 72u);
    EXPECT_THROW(PhraseDisplayWidth(L"NoSuchKey"), BaseException);
    // An unknown key throws from the width function but gives a null pointer here, which callers
    // must test for.
    EXPECT_EQ(m_texts.phraseDefinition(L"NoSuchKey").get(), nullptr);

    const wchar_t* const codes[] = {L"en", L"de", L"fr",  L"sp", L"it", L"pt",
                                    L"ru", L"zh", L"zh2", L"pl", L"cs", L"sv"};
    for (const wchar_t* code : codes) {
        // Needed besides the text check: phraseText falls back to English, so a language without a
        // list would still give the right text below.
        ASSERT_NE(m_texts.languageList(code).get(), nullptr) << code;
        m_texts.setCurrentLanguage(code);
        EXPECT_EQ(
            m_texts.phraseText(L"StopTestWithFullStream"),
            L"This test has exceeded the data point limit and has stopped. Reduce the sampling rate Hz or "
            L"reduce the test duration.");
    }
    EXPECT_EQ(m_texts.languageList(L"ru")->languageName(),
              L"P\u0443\u0441\u0441\u043A\u0438\u0439 \u044F\u0437\u044B\u043A");
    EXPECT_EQ(m_texts.languageList(L"zh2")->languageName(), L"\u7C21\u9AD4\u5B57");

    struct Row {
        const wchar_t* key;
        const wchar_t* text;
    };
    const Row rows[] = {
        {L"TbSinglePeak", L"P/V Number"},
        {L"TbPeakOrValley", L"P/V Number"},
        {L"CoefSeparatedLength", L"Separated Len."},
        {L"DeteteCoef", L"Cancel"},
        {L"Zodi-SigmaView", L"Stats"},
        {L"TbXML", L".XML"},
        {L"PrintoutCustom7-zodi", L"Print custom text in header"},
        {L"BreakAtRateStepName", L"Break Rate"},
        {L"CoefBatchPrintFullName", L"Batch Print"},
        {L"StopTestWithOverloadErrorMsg",
         L"The maximum allowable load has been reached. If this problem persists, "
         L"you should contact your dealer."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(m_texts.defaultPhraseText(row.key), row.text) << row.key;
    // Two keys share one message; comparing them with each other makes a change to just one of
    // them fail.
    EXPECT_EQ(m_texts.defaultPhraseText(L"AtMaxStream"),
              m_texts.defaultPhraseText(L"StopTestWithFullStream"));
}

TEST_F(TextManagerTest, DefinitionsAddedLaterReplaceByKey) {
    BuildBuiltInPhrases();
    m_texts.addDefinition(
        SmartCountedPtr<ZendiTextPhraseDefinition>(new ZendiTextPhraseDefinition(L"TbXML", 12, 90, 20, 0)));
    // The lookup finds the newer definition with its width of 90, not the built-in 150.
    EXPECT_EQ(PhraseDisplayWidth(L"TbXML"), 90);
    EXPECT_EQ(PhraseDisplayHeight(L"TbXML"), 20);
    // The replaced definition stays in the list, so 72 built-in ones and the new one make 73.
    EXPECT_EQ(m_texts.definitions().size(), 73u);
}

// At namespace scope because the writer lambda captures nothing and can still reach it.
std::wstring gStoredLanguage;

TEST_F(TextManagerTest, SettingTheLanguageStoresItWithTheDesktopSettings) {
    ZendiTextManager::setCurLanguageWriter([](const std::wstring& code) { gStoredLanguage = code; });
    m_texts.setCurrentLanguage(L"fr");
    // The writer belongs to the class and not to m_texts, so without this reset it would stay in
    // force for later tests.
    ZendiTextManager::setCurLanguageWriter(nullptr);
    EXPECT_EQ(gStoredLanguage, L"fr");
    EXPECT_EQ(m_texts.currentLanguage(), L"fr");
    EXPECT_EQ(m_texts.defaultLanguage(), L"en");
}

} // namespace
