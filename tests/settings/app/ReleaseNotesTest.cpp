/*
 * Checks ZendalReadmeManager as a two-column list, before and after a settings file is loaded into
 * it. The first test looks at an empty manager with German phrases registered for its headers. The
 * second writes a settings file as text, loads it through the fixture and compares cells by column
 * and row, down to a note that lacks its fields.
 */
#include "SettingsFileFixture.h"
#include "TestPhrases.h"

#include "BaseException.h"
#include "ZendalReadmeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReleaseNotes : public SettingsFileTest {
protected:
    TestPhrases m_phrases;
    ZendalReadmeManager m_notes;
};

TEST_F(ReleaseNotes, StartAsAnEmptyListOfVersionAndSummary) {
    m_phrases.addGerman(L"ReadmeVersion", L"Version");
    m_phrases.addGerman(L"ReadmeSummary", L"Zusammenfassung");
    EXPECT_EQ(m_notes.elementName(), L"readmeManager");
    EXPECT_EQ(m_notes.rowCount(), 0);
    EXPECT_EQ(m_notes.columnCount(), 2);
    EXPECT_EQ(m_notes.columnWidth(0), 100);
    EXPECT_EQ(m_notes.columnWidth(1), 300);
    EXPECT_EQ(m_notes.columnHeader(0), L"Version");
    EXPECT_EQ(m_notes.columnHeader(1), L"Zusammenfassung");
    // One column past the end gives an empty header, while a cell in a row that does not exist
    // throws.
    EXPECT_EQ(m_notes.columnHeader(2), L"");
    EXPECT_THROW(m_notes.cellText(0, 0, 0), BaseException);
}

TEST_F(ReleaseNotes, AStoredElementGivesRowsInFileOrder) {
    const std::wstring note =
        L"<readme>\r\n<moduleVersion>3</moduleVersion>\r\n<cId><data>%ID%</data>\r\n</cId>\r\n"
        L"<ReadmeVersion><data>%V%</data>\r\n</ReadmeVersion>\r\n"
        L"<ReadmeSummary><data>%S%</data>\r\n</ReadmeSummary>\r\n</readme>\r\n";
    // The counts 4 and 3 are the lengths of %ID% and of %V% and %S%, so they must change with the
    // markers; a marker missing from note would make replace throw std::out_of_range.
    auto make = [&note](const std::wstring& id, const std::wstring& version, const std::wstring& summary) {
        std::wstring text = note;
        text.replace(text.find(L"%ID%"), 4, id);
        text.replace(text.find(L"%V%"), 3, version);
        text.replace(text.find(L"%S%"), 3, summary);
        return text;
    };
    writeSettingsFileText(
        L"<vantrelSettings>\r\n<header>\r\n<fileVersion>10117</fileVersion>\r\n</header>\r\n"
        L"<settings>\r\n<readmeManager>\r\n<moduleVersion>3</moduleVersion>\r\n" +
        make(L"N2", L"2.08.00", L"Faster start &amp; &lt;less&gt; waiting") +
        make(L"N1", L"2.07.01", L"First note") +
        L"<readme>\r\n<moduleVersion>3</moduleVersion>\r\n<cId><data>N3</data>\r\n</cId>\r\n"
        L"</readme>\r\n</readmeManager>\r\n</settings>\r\n</vantrelSettings>\r\n");
    ASSERT_TRUE(Load(m_notes));
    ASSERT_EQ(m_notes.rowCount(), 3);
    // The column comes first, then the row: (1, 0, 0) is the summary of N2, which leads because
    // the file stores it before N1.
    EXPECT_EQ(m_notes.cellText(0, 0, 0), L"2.08.00");
    EXPECT_EQ(m_notes.cellText(1, 0, 0), L"Faster start & <less> waiting");
    EXPECT_EQ(m_notes.cellText(0, 1, 0), L"2.07.01");
    EXPECT_EQ(m_notes.cellText(1, 1, 0), L"First note");
    // A note without its fields fails only when its cell is drawn.
    EXPECT_THROW(m_notes.cellText(0, 2, 0), BaseException);
    EXPECT_THROW(m_notes.cellText(1, 2, 0), BaseException);
}

} // namespace
