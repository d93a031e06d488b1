/*
 * These tests drive the translation editor page over a small English and German phrase set. The
 * fixture builds both language lists in a text manager and installs services whose language folder
 * lies in the test's data folder. A test chooses the current language, calls open() to build a
 * page, then acts on it through row selection, typed characters, taps and named events. Results
 * are read back from the page's rows and count text, from the German list itself, or from the
 * files a save leaves. The language has to be chosen before open(), because the page settles which
 * list it edits when it is built.
 */
#include "WindowsTestSupport.h"

#include "IniSettings.h"
#include "NimbralOSDataServices.h"
#include "QuorbitFormTranslation.h"
#include "ZendalData.h"
#include "ZendalEditing.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalMessage.h"
#include "ZendiTextConversion.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The layer's services with the program's "lang" folder in the test's data folder.
class LanguageFolderServices : public NimbralOSDataServices {
public:
    // The joined path is where a save puts its second copy, for example <data folder>/lang/de.xml.
    std::wstring languageFolderPath(const std::wstring& fileName) override {
        return m_folder + L"/" + fileName;
    }
    // Filled by the fixture's SetUp before these services are installed.
    std::wstring m_folder;
};

// A null german makes SetUp add no German phrase, while an empty string adds a phrase with empty
// text. The tests rely on that difference: KeyEmpty counts as translated, KeyStop does not.
// recordedEnglish is read just for rows that have a German text.
struct Row {
    const wchar_t* key;
    const wchar_t* english;
    const wchar_t* german;          // nullptr: untranslated
    const wchar_t* recordedEnglish; // the English text recorded with the translation
};

// Ten translatable keys: three current translations, one stale, one empty, five untranslated, two of
// them with the same English text; and two keys that are never listed.
const std::vector<Row> kRows = {
    {L"KeyYes", L"Yes", L"Ja", L"Yes"},
    {L"KeyNo", L"No", L"Nein", L"No"},
    {L"KeyHello", L"Say hello", L"Sag Hallo", L"Say hello"},
    {L"KeyStale", L"Open the door", L"Fenster", L"Open the window"},
    {L"KeyEmpty", L"Empty", L"", L"Vacant"},
    {L"KeyStop", L"Stop", nullptr, nullptr},
    {L"KeyStop2", L"Stop", nullptr, nullptr},
    {L"KeyAlpha", L"alpha", nullptr, nullptr},
    {L"KeyZulu", L"Zulu", nullptr, nullptr},
    {L"KeyUmlaut", L"\u00e4rger", nullptr, nullptr},
};

// Holds the language data, the installed services and the page under test. m_page is the last
// member declared and so the first destroyed, while the lists and the manager it works on still
// exist.
class TranslationTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // Remembered so that TearDown can put it back; m_services dies with the fixture and must
        // not stay installed.
        m_previousServices = &ZendalOSServices::installed();
        // Widens the path character by character, which fits a path of plain ASCII.
        m_services.m_folder = std::wstring(dataDir().begin(), dataDir().end()) + L"/lang";
        ZendalOSServices::install(&m_services);
        // Both folders must exist for the save tests, as a save writes one copy to each.
        std::filesystem::create_directories(dataDir() + "/lang");
        std::filesystem::create_directories(dataDir() + "/Text");
        m_english = list(L"en", L"English");
        m_german = list(L"de", L"Deutsch");
        // Each row gets an English phrase and a translatable definition; the German phrase is
        // added just when the row has one.
        for (const Row& row : kRows) {
            add(m_english, row.key, row.english, L"");
            define(row.key, 1);
            if (row.german)
                add(m_german, row.key, row.german, row.recordedEnglish);
        }
        // Two English phrases that must stay out of the editor: one has no definition, the other a
        // definition marked as not translatable. They bring the English list to twelve phrases, of
        // which ten are listed.
        add(m_english, L"NoDefinition", L"never listed", L"");
        add(m_english, L"Fixed", L"never listed either", L"");
        define(L"Fixed", 0);
    }
    // Puts the earlier services back before the base fixture tears down, so nothing later calls
    // into this test's object.
    void TearDown() override {
        ZendalOSServices::install(m_previousServices);
        WindowsFixture::TearDown();
    }
    // Registers an empty list and returns the same counted object, so phrases added through the
    // returned pointer reach the list the manager works with.
    SmartCountedPtr<ZendiTextLanguagePhraseList> list(const wchar_t* code, const wchar_t* name) {
        SmartCountedPtr<ZendiTextLanguagePhraseList> made(new ZendiTextLanguagePhraseList(code, name));
        m_texts.addLanguageList(made);
        return made;
    }
    // The recorded text is the English the translation was made from. A translation is current
    // while it equals today's English text, so a differing value here makes a stale one.
    static void add(const SmartCountedPtr<ZendiTextLanguagePhraseList>& to, const wchar_t* key,
                    const wchar_t* text, const wchar_t* recorded) {
        SmartCountedPtr<ZendiTextPhrase> phrase(new ZendiTextPhrase(ZendalDataGuid(key), text, L""));
        phrase->setEnglishPhrase(recorded);
        to->addPhrase(phrase);
    }
    // The tests vary just the translatable flag; the other numbers are the same for each
    // definition.
    void define(const wchar_t* key, int translatable) {
        m_texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 128, 30, translatable)));
    }
    // Builds a new page and drops the one held before. A reference from an earlier call must not
    // be used afterwards; go through m_page instead.
    QuorbitFormTranslation& open() {
        m_page = SmartCountedPtr<QuorbitFormTranslation>(new QuorbitFormTranslation());
        m_page->setSize(1024, 768);
        m_page->build();
        return *m_page;
    }
    // The page's list window, and a tap on it at y (its own coordinates) as the pointer gives one.
    ZendalLayoutListWindow& listWindow() const {
        for (const auto& child : m_page->children())
            if (auto* list = dynamic_cast<ZendalLayoutListWindow*>(child.get()))
                return *list;
        // The function returns a reference, so it cannot report a missing window with null, and
        // ASSERT macros need a void function. The exception makes the test fail.
        throw std::logic_error("the page has no list window");
    }
    // Sends button down and then button up at the same point, as a tap consists of both. The x of
    // 100 is fixed, so just the row varies.
    void tapList(int y) const {
        ZendalLayoutListWindow& list = listWindow();
        for (const int kind : {ZendalLayoutEvent::kLeftDown, ZendalLayoutEvent::kLeftUp})
            list.handleInput(ZendalLayoutEvent(kind, 100, y), nullptr);
    }
    // Hands the page an event by name with the remaining arguments left empty, the way the tests
    // press its buttons.
    int send(const wchar_t* id) { return m_page->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    // Sorting and filtering move the rows, so tests look up a key's row instead of assuming one.
    // Gives -1 when the key is not listed; an index found earlier is stale once the view changes.
    int rowOf(const wchar_t* key) const {
        for (std::size_t row = 0; row < m_page->rows().size(); ++row)
            if (m_page->rows()[row]->key() == ZendalDataGuid(key))
                return static_cast<int>(row);
        return -1;
    }
    // The keys in row order, so one comparison checks both the choice of rows and their sorting.
    std::vector<std::wstring> listedKeys() const {
        std::vector<std::wstring> keys;
        for (const auto& phrase : m_page->rows())
            keys.push_back(phrase->key().text());
        return keys;
    }
    // Reads the German list directly, past the page. "(none)" tells a missing phrase from one with
    // empty text.
    std::wstring german(const wchar_t* key) const {
        SmartCountedPtr<ZendiTextPhrase> phrase;
        return m_german->findPhrase(ZendalDataGuid(key), phrase) ? phrase->text() : L"(none)";
    }
    // Types the text into the translation box as the keyboard would.
    void type(const std::wstring& text) { m_page->translationEditor()->insertText(text); }
    // Sends the carriage return, character 13, to the page itself and not to the edit box. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    void enter() {
        int closeFlag = 0;
        const ZendalLayoutEvent event(ZendalLayoutEvent::kCharacter, char16_t{13});
        ASSERT_TRUE(m_page->acceptsPointerEvent(event));
        EXPECT_TRUE(m_page->handleInput(event, &closeFlag));
    }

    ZendiTextManager m_texts;
    // Declared after m_texts, so the manager is uninstalled before it is destroyed.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    LanguageFolderServices m_services;
    ZendalOSServices* m_previousServices = nullptr;
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english;
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_german;
    SmartCountedPtr<QuorbitFormTranslation> m_page;
};

// English may not be edited by default, so a page opened with "en" current moves the manager to
// "de". The second half allows it by the ini setting and expects the page to stay on English.
TEST_F(TranslationTest, TheEditorSwitchesFromEnglishListsTranslatableKeysSortedAndCountsTheCurrentOnes) {
    m_texts.setCurrentLanguage(L"en");
    QuorbitFormTranslation& page = open();
    EXPECT_EQ(m_texts.currentLanguage(), L"de");
    EXPECT_EQ(page.languageCode(), L"de");
    EXPECT_EQ(page.rowCount(), 10);
    // KeyYes, KeyNo and KeyHello count. KeyStale was recorded with "Open the window" against
    // today's "Open the door", and KeyEmpty with "Vacant" against "Empty", so neither does.
    EXPECT_EQ(page.countText(), L"3 of 10 translated");
    // By upper-cased English text; the two "Stop" rows keep their key order.
    EXPECT_EQ(listedKeys(),
              (std::vector<std::wstring>{L"KeyAlpha", L"KeyEmpty", L"KeyNo", L"KeyStale", L"KeyHello",
                                         L"KeyStop", L"KeyStop2", L"KeyYes", L"KeyZulu", L"KeyUmlaut"}));
    // A stale translation shows in orange, an empty one shows the English text.
    const int stale = rowOf(L"KeyStale");
    // The text is fetched before the colour on purpose: fetching a cell's text is what settles
    // whether its translation is current.
    EXPECT_EQ(page.cellText(2, stale, 0), L"Fenster");
    EXPECT_EQ(page.cellTextColour(2, stale).m_green, 128);
    const int empty = rowOf(L"KeyEmpty");
    EXPECT_EQ(page.cellText(2, empty, 0), L"Empty");
    EXPECT_EQ(page.cellTextColour(2, rowOf(L"KeyYes")).m_red, 255) << "not known current until drawn";
    // Called for its effect on the colour, not for the text. The same cell turns from a red part
    // of 255 to black after it.
    page.cellText(2, rowOf(L"KeyYes"), 0);
    EXPECT_EQ(page.cellTextColour(2, rowOf(L"KeyYes")).m_green, 0) << "current: black";
    EXPECT_EQ(page.columnHeader(0), L"English");
    EXPECT_EQ(page.columnHeader(2), L"Deutsch");

    // With English allowed, the English list is edited against itself.
    WriteIniString(IniFileName, L"Translation", L"AllowChangeEnglish", L"1");
    // The first page left the manager on "de", so English has to be chosen again before a page is
    // opened under the new setting.
    m_texts.setCurrentLanguage(L"en");
    open();
    EXPECT_EQ(m_page->languageCode(), L"en");
}

// Puts each filter into the filter text and applies it with the FilterTranslation event, then
// compares the keys left.
TEST_F(TranslationTest, FilterAndUntranslatedViewsChooseTheRows) {
    m_texts.setCurrentLanguage(L"de");
    QuorbitFormTranslation& page = open();
    // Capitals find lower case anywhere in the English text or the translation.
    page.filterText()->fromWideString(L"HALLO");
    send(L"FilterTranslation");
    // "HALLO" occurs in "Sag Hallo" but not in "Say hello", so this hit shows that the translation
    // is searched and not just the English.
    EXPECT_EQ(listedKeys(), std::vector<std::wstring>{L"KeyHello"});
    page.filterText()->fromWideString(L"\u00c4R");
    send(L"FilterTranslation");
    EXPECT_EQ(listedKeys(), std::vector<std::wstring>{L"KeyUmlaut"}) << "Latin letters beyond ASCII too";
    page.filterText()->fromWideString(L"");
    send(L"FilterTranslation");
    EXPECT_EQ(page.rowCount(), 10) << "an empty filter lists everything again";

    // Lists the rows without a German phrase. KeyStale and KeyEmpty have one and are left out,
    // although the count does not take them as current.
    send(L"ShowUntranslatedText");
    EXPECT_EQ(listedKeys(),
              (std::vector<std::wstring>{L"KeyAlpha", L"KeyStop", L"KeyStop2", L"KeyZulu", L"KeyUmlaut"}))
        << "an empty translation counts as translated";
    send(L"ShowAllText");
    EXPECT_EQ(page.rowCount(), 10);
}

// Follows the selection through typing, Enter, marking and the arrow key, with the count checked
// after each change.
TEST_F(TranslationTest, ATranslationFillsTheSameEnglishOnEnterAndTheLastRowStaysSelected) {
    m_texts.setCurrentLanguage(L"de");
    QuorbitFormTranslation& page = open();
    // In the sorted list KeyStop is row 5 and KeyStop2 row 6.
    const int stop = rowOf(L"KeyStop");
    page.selectRow(stop, true);
    EXPECT_EQ(page.selectedRow(), stop);
    EXPECT_EQ(page.translationText()->toWideString(), L"Stop") << "the English text until translated";
    type(L"Halt");
    enter();
    // The box held "Stop" before typing, so "Halt" alone shows that the typed text replaces the
    // English instead of being added to it.
    EXPECT_EQ(german(L"KeyStop"), L"Halt");
    EXPECT_EQ(german(L"KeyStop2"), L"Halt") << "the same English text, untranslated: filled";
    // Enter moves to the next row even though that row, KeyStop2, has just been filled.
    EXPECT_EQ(page.selectedRow(), stop + 1);
    // Three current ones plus the two "Stop" rows make five.
    EXPECT_EQ(page.countText(), L"5 of 10 translated");

    // A stale translation edited keeps counting as not current until marked.
    const int stale = rowOf(L"KeyStale");
    // Clears the selection Enter left behind before the stale row is selected.
    page.selectRow(page.selectedRow(), false);
    page.selectRow(stale, true);
    type(L"T\u00fcr");
    send(L"SaveNow");
    EXPECT_EQ(german(L"KeyStale"), L"T\u00fcr");
    EXPECT_EQ(page.countText(), L"5 of 10 translated");
    // NoTranslationNecessary works on the selected row, so the row is selected again first.
    page.selectRow(stale, true);
    send(L"NoTranslationNecessary");
    EXPECT_EQ(page.countText(), L"6 of 10 translated");
    // Marking made the row current and left its translation as it was.
    EXPECT_EQ(german(L"KeyStale"), L"T\u00fcr");

    const int last = page.rowCount() - 1;
    page.selectRow(last, true);
    enter();
    // Enter on the last row neither wraps to the top nor clears the selection.
    EXPECT_EQ(page.selectedRow(), last);
    send(L"VKUpArrow");
    EXPECT_EQ(page.selectedRow(), last - 1);
}

// Works out tap positions from the list's own row height and header rows, so the test holds for
// other row sizes.
TEST_F(TranslationTest, ATapOnARowSelectsItOnTheSelectionColourAndATapBelowTheRowsClearsIt) {
    m_texts.setCurrentLanguage(L"de");
    QuorbitFormTranslation& page = open();
    ZendalLayoutListWindow& list = listWindow();
    const int h = list.rowHeight();
    const int last = page.rowCount() - 1;
    // The middle of the last row: header rows and the rows before it are skipped, then half a row
    // added.
    tapList((list.headerRows() + last) * h + h / 2);
    ASSERT_EQ(page.selectedRow(), last);
    EXPECT_FALSE(page.translationText()->toWideString().empty());
    // Puts the three parts into a vector, so one comparison covers the whole colour and a failure
    // prints it.
    const auto rgb = [](const ListViewColour& c) { return std::vector<int>{c.m_red, c.m_green, c.m_blue}; };
    const std::vector<int> white = {255, 255, 255};
    EXPECT_TRUE(page.isHighlighted(0, last));
    EXPECT_EQ(rgb(page.cellTextColour(0, last)), white);
    EXPECT_EQ(rgb(page.highlightColour(0, last)), (std::vector<int>{0, 0, 192})) << "white text on a dark ground";
    EXPECT_FALSE(page.isHighlighted(0, last - 1));

    // The second tap tests empty space just if the rows end above it, five units from the bottom
    // edge. If they do not, the test stops here.
    ASSERT_LT((list.headerRows() + page.rowCount()) * h, list.height() - 5);
    tapList(list.height() - 5);
    EXPECT_EQ(page.selectedRow(), -1);
    // Asks each row as well, since the selected row number and the rows' own flags must agree.
    for (int row = 0; row < page.rowCount(); ++row)
        EXPECT_FALSE(page.isRowSelected(row)) << row;
    EXPECT_EQ(page.translationText()->toWideString(), L"");
}

// Without a selection the event must change neither the list nor the count; with one it fills the
// row.
TEST_F(TranslationTest, NoTranslationNecessaryWithoutASelectedRowDoesNothing) {
    m_texts.setCurrentLanguage(L"de");
    QuorbitFormTranslation& page = open();
    // The number of keys would give away a phrase added by mistake, which the count text might not
    // show.
    const std::size_t phrases = m_german->keys().size();
    EXPECT_EQ(page.selectedRow(), -1);
    send(L"NoTranslationNecessary");
    EXPECT_EQ(m_german->keys().size(), phrases);
    EXPECT_EQ(page.countText(), L"3 of 10 translated");
    // An untranslated row marked takes its English text, current.
    page.selectRow(rowOf(L"KeyZulu"), true);
    send(L"NoTranslationNecessary");
    EXPECT_EQ(german(L"KeyZulu"), L"Zulu");
    EXPECT_EQ(page.countText(), L"4 of 10 translated");
}

// Covers an explicit save, the save on leaving, and a save whose second folder cannot be written.
TEST_F(TranslationTest, SavingWritesBothFilesAndAFailedFolderIsReported) {
    m_texts.setCurrentLanguage(L"de");
    QuorbitFormTranslation& page = open();
    EXPECT_TRUE(page.saveLanguageFile());
    const std::string text = dataDir() + "/Text/de.xml";
    const std::string lang = dataDir() + "/lang/de.xml";
    // Stops here when the file is missing, before its bytes are read and compared.
    ASSERT_TRUE(std::filesystem::exists(text));
    std::ifstream first(text, std::ios::binary);
    std::ifstream second(lang, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string firstBytes((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    const std::string secondBytes((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
    EXPECT_EQ(firstBytes, secondBytes);
    // The files hold UTF-16 little endian, so the search is for those bytes. The expected English
    // is today's "Open the door", not the "Open the window" recorded with the phrase.
    EXPECT_NE(
        firstBytes.find(Vantrel::Text::ToUtf16LeBytes(
            L"<phrase><id>KeyStale</id><text>Fenster</text><englishPhrase>Open the door</englishPhrase>")),
        std::string::npos);

    // Leaving the editor saves, as the key that leaves it never reaches the page.
    std::filesystem::remove(text);
    // With both copies gone, the files found after deactivate() must come from it.
    std::filesystem::remove(lang);
    page.deactivate();
    EXPECT_TRUE(std::filesystem::exists(text));
    EXPECT_TRUE(std::filesystem::exists(lang));

    // The program's folder cannot take the file: the operator hears of it and the other copy is written.
    std::filesystem::remove_all(dataDir() + "/lang");
    // A plain file named "lang" stands where the folder was, so a path below it cannot be opened,
    // whatever rights the user running the test has.
    std::ofstream(dataDir() + "/lang") << "not a folder";
    // Taken after the earlier saves, so just the messages of the next one are counted.
    const std::size_t mark = postMark();
    EXPECT_FALSE(page.saveLanguageFile());
    int reports = 0;
    // Each message adds 1 when it is a PermanentError whose text names the file, otherwise 0.
    for (std::size_t i = mark; i < m_product.messages().size(); ++i)
        reports += m_product.messages()[i]->id() == ZendalDataGuid(L"PermanentError") &&
                   m_product.messages()[i]->text(0).find(L"/lang/de.xml") != std::wstring::npos;
    EXPECT_EQ(reports, 1);
}

// A file that could not be read must survive both a save and leaving the page. Otherwise the few
// phrases typed since would replace everything it held.
TEST_F(TranslationTest, APhraseFileThatWasCutShortIsKeptAndTheEditorRefusesToSaveOverIt) {
    // The program's copy, cut in the middle of its second phrase, loads as a failed read.
    const std::wstring whole =
        L"\xFEFF<vantrelText>\r\n<phrase><id>KeyYes</id><text>Ja</text><englishPhrase>Yes</englishPhrase>"
        L"</phrase><phrase><id>KeyNo</id><text>Nein</text><englishPhrase>No</englishPhrase></phrase>"
        L"</vantrelText>\r\n";
    // Ends the text right after the second opening phrase tag. The first phrase, KeyYes, is
    // complete in what remains.
    const std::string cut = Vantrel::Text::ToUtf16LeBytes(whole.substr(0, whole.find(L"<id>KeyNo")));
    std::ofstream(dataDir() + "/lang/fr.xml", std::ios::binary) << cut;
    // The list is registered before loading, which fills the list of that code.
    list(L"fr", L"Fran\u00e7ais");
    LoadLanguageFiles(L"fr");
    // Even the complete first phrase is not taken over from a file that fails to read.
    ASSERT_TRUE(m_texts.languageList(L"fr")->keys().empty());

    m_texts.setCurrentLanguage(L"fr");
    open();
    // Gives the page a translation to save, so the refusal below is not for want of a change.
    m_page->selectRow(rowOf(L"KeyYes"), true);
    type(L"Oui");
    enter();
    const std::size_t mark = postMark();
    EXPECT_FALSE(m_page->saveLanguageFile());
    m_page->deactivate();
    std::ifstream kept(dataDir() + "/lang/fr.xml", std::ios::binary);
    // Compared byte for byte with what was written at the start.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), cut);
    // The refusal covers the other copy too, so no partial file appears in the Text folder.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Text/fr.xml"));
    int reports = 0;
    for (std::size_t i = mark; i < m_product.messages().size(); ++i)
        reports += m_product.messages()[i]->id() == ZendalDataGuid(L"PermanentError") &&
                   m_product.messages()[i]->text(0).find(L"/lang/fr.xml") != std::wstring::npos;
    EXPECT_EQ(reports, 2) << "the save and the one on leaving";
}

// U+1F6D1 is sent as 0xD83D and 0xDED1: less 0x10000 it leaves 0xF6D1, whose upper bits 0x3D and
// lower ten bits 0x2D1 are added to 0xD800 and 0xDC00. The stored text must hold the one
// character, between the two plain ones. The type() helper would not test this, as it inserts a
// whole string at once.
TEST_F(TranslationTest, AnEmojiTypedIntoTheTranslationBoxIsStoredWhole) {
    m_texts.setCurrentLanguage(L"de");
    QuorbitFormTranslation& page = open();
    page.selectRow(rowOf(L"KeyStop"), true);
    // The window sends a character outside the basic plane as its two UTF-16 halves, which the box hands
    // to its editor one by one.
    for (const char16_t unit : std::u16string{u'H', 0xD83D, 0xDED1, u'!'})
        page.translationEditor()->typeCharacter(unit);
    enter();
    EXPECT_EQ(german(L"KeyStop"), L"H\U0001F6D1!");
}

} // namespace
