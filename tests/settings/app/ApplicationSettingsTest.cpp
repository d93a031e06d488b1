/*
 * Checks the settings sections for the application and the user interface: their default records,
 * the theme query, and saving and loading through the settings file. The theme query is static and
 * reads the catalogue that a Scoped seam has put in use, so a test installs its own catalogue
 * before asking. The file tests save from one object and load into another.
 */
#include "RecordFieldTable.h"
#include "SettingsFileFixture.h"

#include "ApplicationManager.h"
#include "BaseException.h"
#include "UserInterfaceManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ApplicationTheme : public ::testing::Test {
protected:
    ApplicationManager::RecordPtr settings() { return m_application.at(0); }

    ApplicationManager m_application;

private:
    // Declared after the catalogue it points to, so it is set up later and taken down earlier, and
    // the seam does not outlast the catalogue.
    ZendalInstanceSeam<ApplicationManager>::Scoped m_use{&m_application};
};

TEST_F(ApplicationTheme, OneRecordWithTheRaisedThemeAndNoFieldOnThePage) {
    EXPECT_EQ(m_application.elementName(), L"applicationManager");
    ASSERT_EQ(m_application.size(), 1);
    EXPECT_EQ(settings()->elementName(), L"applicationSettings");
    EXPECT_EQ(settings()->recordKey(), ZendalDataGuid(L"ApplicationSettings"));
    EXPECT_EQ(FieldRows(*settings()),
              (std::vector<FieldRow>{{L"cId", L"ApplicationSettings", 0, L"", 0, 0},
                                     {L"ApplicationTheme", L"ThemeRaised", 0, L"ListIdRaisedFlat", 0, 0},
                                     {L"CurMag-zodi", L"MagNone-zodi", 0, L"", 0, 0}}));
    EXPECT_FALSE(ApplicationManager::isThemeFlat());
}

TEST_F(ApplicationTheme, OnlyTheExactTextThemeFlatPaintsFlat) {
    // The whole text has to match, including case: "themeflat" and "ThemeFlat " with a trailing
    // space both count as not flat.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"ThemeFlat", true},   {L"themeflat", false},   {L"THEMEFLAT", false},
        {L"ThemeFlat ", false}, {L"ThemeRaised", false}, {L"", false},
    };
    for (const auto& [theme, flat] : cases) {
        settings()->setFieldText(ApplicationSettings::kThemeKey, theme);
        EXPECT_EQ(ApplicationManager::isThemeFlat(), flat) << testing::PrintToString(std::wstring(theme));
    }
}

TEST_F(ApplicationTheme, ARecordWithoutTheThemeOrACatalogueWithoutARecordThrows) {
    // A missing field or record is an error, not a silent fall back to the raised theme.
    settings()->removeKey(ApplicationSettings::kThemeKey);
    EXPECT_THROW(ApplicationManager::isThemeFlat(), BaseException);
    m_application.clear();
    EXPECT_THROW(ApplicationManager::isThemeFlat(), BaseException);
}

class ApplicationFile : public SettingsFileTest {};

TEST_F(ApplicationFile, AStoredFlatThemeReadsBackAndNoSectionKeepsTheRaisedOne) {
    {
        // The inner scope ends the storing object first, so the flat theme found later can only
        // come from the file.
        ApplicationManager stored;
        stored.at(0)->setFieldText(ApplicationSettings::kThemeKey, ApplicationSettings::kThemeFlat);
        ASSERT_TRUE(Save(stored));
    }
    ApplicationManager loaded;
    ZendalInstanceSeam<ApplicationManager>::Scoped use(&loaded);
    ASSERT_TRUE(Load(loaded));
    EXPECT_TRUE(ApplicationManager::isThemeFlat());

    UserInterfaceManager other;
    // Saves a different section, so the load below finds no application section; it still succeeds
    // and the fresh object keeps its default theme.
    ASSERT_TRUE(Save(other));
    ApplicationManager fresh;
    ZendalInstanceSeam<ApplicationManager>::Scoped useFresh(&fresh);
    ASSERT_TRUE(Load(fresh));
    EXPECT_FALSE(ApplicationManager::isThemeFlat());
}

TEST_F(ApplicationFile, TheUserInterfaceSectionHoldsOnlyTheKeyAndReadsBack) {
    UserInterfaceManager stored;
    EXPECT_EQ(stored.elementName(), L"userInterfaceManager");
    ASSERT_TRUE(Save(stored));
    // Compares the exact text with its CRLF line ends, so a change of the stored format shows
    // here.
    EXPECT_EQ(SavedSection(settingsFileText(), L"userInterfaceManager"),
              L"<userInterfaceManager>\r\n<moduleVersion>3</moduleVersion>\r\n"
              L"<userInterfaceSettings>\r\n<moduleVersion>3</moduleVersion>\r\n"
              L"<cId><data>UserInterfaceSettings</data>\r\n<maxLen>0</maxLen>\r\n<textType>0</textType>\r\n"
              L"</cId>\r\n</userInterfaceSettings>\r\n</userInterfaceManager>\r\n");

    UserInterfaceManager loaded;
    // Emptied before loading, so the record counted below must come from the file and not from the
    // constructor.
    loaded.clear();
    ASSERT_TRUE(Load(loaded));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(FieldRows(*loaded.at(0)),
              (std::vector<FieldRow>{{L"cId", L"UserInterfaceSettings", 0, L"", 0, 0}}));
}

} // namespace
