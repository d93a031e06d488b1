/*
 * Checks a list of six test templates: where its rows get their names, and which command is posted
 * when a row is chosen. The fixture puts a phrase manager with two languages and a message
 * recorder behind the instance seams, so a TestTemplateManager built inside a test works against
 * both. One test switches language after building the list, the other reads back the recorded
 * commands.
 */
#include "TestTemplateManager.h"
#include "FakeQuerySteps.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The template names in English and German, English current; the posted messages recorded.
class TestTemplateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        addLanguage(L"en", L"");
        addLanguage(L"de", L" (de)");
    }
    void addLanguage(const wchar_t* code, const std::wstring& suffix) {
        SmartCountedPtr<ZendiTextLanguagePhraseList> list(new ZendiTextLanguagePhraseList(code, code));
        // key + 4 skips the letters "Name", so NameLoadTest reads "LoadTest" in English and
        // "LoadTest (de)" in German.
        for (const wchar_t* key : {L"NameLoadTest", L"NameDistanceTest", L"NameBreakTest", L"NameCycleTest",
                                   L"NameSpringTestCompression", L"NameSpringTestExtension"})
            list->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
                new ZendiTextPhrase(key, std::wstring(key + 4) + suffix, L"")));
        m_phrases.addLanguageList(list);
    }
    static std::vector<std::wstring> Names(TestTemplateManager& templates) {
        std::vector<std::wstring> names;
        for (int row = 0; row < templates.rowCount(); ++row)
            names.push_back(templates.cellText(0, row, 0));
        return names;
    }

    // Each object is declared ahead of the Scoped member that points at it; members are destroyed
    // in reverse, so the seam ends first.
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    RecordingMessages m_messages;
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_useMessages{&m_messages};
};

TEST_F(TestTemplateManagerTest, SixTemplatesInOrderKeepTheirFirstLanguage) {
    TestTemplateManager templates;
    // Switched after the list is built, so the English names below must have been fetched at
    // construction.
    m_phrases.setCurrentLanguage(L"de");
    const std::vector<std::wstring> english{L"LoadTest",  L"DistanceTest",          L"BreakTest",
                                            L"CycleTest", L"SpringTestCompression", L"SpringTestExtension"};
    EXPECT_EQ(Names(templates), english);
    ASSERT_EQ(templates.size(), 6);
    EXPECT_EQ(templates.at(5)->recordKey(), ZendalDataGuid(L"SpringTestExtension"));
    EXPECT_EQ(templates.at(5)->elementName(), L"testTemplateSettings");
    EXPECT_EQ(templates.elementName(), L"testManager");
    EXPECT_EQ(templates.cellText(0, 6, 0), L"");
    EXPECT_EQ(TestTemplateManager().cellText(0, 0, 0), L"LoadTest (de)")
        << "a list made later takes the new language";
    m_phrases.setCurrentLanguage(L"en");
}

TEST_F(TestTemplateManagerTest, ChoosingARowPostsItsTemplatesCommand) {
    TestTemplateManager templates;
    // The third argument alternates between 0 and 1 without changing the command. Eight calls give
    // seven posts: six clicks, then one more with row 5's command, while row 6 lies past the end.
    for (int row = 0; row < templates.rowCount(); ++row)
        templates.rowClicked(0, row, row % 2, 10, 400, 0);
    templates.selectRow(0, 5, false);
    templates.selectRow(0, 6, true);
    EXPECT_EQ(m_messages.posted,
              (std::vector<std::wstring>{L"LoadTemplate||", L"DistanceTemplate||", L"BreakTemplate||",
                                         L"CycleTemplate||", L"SpringTemplateCompression||",
                                         L"SpringTemplateTension||", L"SpringTemplateTension||"}));
    m_messages.posted.clear();
    templates.clearChecks();
    EXPECT_TRUE(m_messages.posted.empty()) << "a click below the rows builds nothing";
    EXPECT_TRUE(templates.hasLineBelow(0));
    EXPECT_FALSE(templates.hasLineBelow(-1));
    // Null although row 5 posts a command, so the argument is not a row number.
    EXPECT_EQ(TestTemplateManager::CommandOf(5), nullptr);
}

} // namespace
