// The table prompt: reading its file from the tests folder into the process-wide table, the choice
// button's cycling and type filter, the answers of both buttons and Enter, the missing file, and how it
// looks.

#include "PromptPopupsTestSupport.h"

#include "ComboButton.h"
#include "DesktopOperatorPrompts.h"
#include "FormPromptTable.h"
#include "PopupOpeners.h"
#include "SimpleListManager.h"
#include "ZendalLayoutLabel.h"

#include <filesystem>
#include <fstream>

namespace {

using Texts = std::vector<std::wstring>;

class TablePromptTest : public PromptPopupFixture {
protected:
    void SetUp() override {
        PromptPopupFixture::SetUp();
        // The stream in write() creates no folders, so the Tests folder has to exist before the
        // first file goes in.
        std::filesystem::create_directories(dataDir() + "/Tests");
        // The sample holds one trap per rule: blanks after the commas, a "//" line that must not
        // become a row, a Grade column that is no number, and a lower-case key for the filter.
        // Four rows remain, so the keys run from TableChoice1 to TableChoice4.
        write("Springs.csv", "Spring, Wire, Coils, Grade\nS-100, 1.25, 12, A\n// old\nS-200, 2.0, 9, B\n"
                             "T-300, 3, 4, C\ns-250, 2.5, 8, D\n");
    }
    // Binary mode keeps "\n" and "\r\n" byte for byte as the test wrote them. The temporary stream
    // closes at the end of the statement, so the file is complete before a prompt reads it.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dataDir() + "/Tests/" + name, std::ios::binary) << text;
    }
    // Each call builds a popup, and the build reads the file into the one table of the process, so
    // a later call replaces what FormPromptTable::table() gives. Hold the returned pointer for as
    // long as a reference to its button is in use.
    SmartCountedPtr<FormPromptTable> prompt(const std::wstring& file = L"Springs.csv") {
        SmartCountedPtr<FormPromptTable> popup(
            new FormPromptTable(0, 0, 500, 300, 20, L"Which spring?", file));
        popup->build();
        return popup;
    }
    // The keys go to the popup and not to its button, one play() per character. "\b" travels the
    // same way as Backspace.
    static void type(FormPromptTable& popup, const std::u16string& text) {
        for (const char16_t c : text)
            play(popup, {Key(c)});
    }
};

TEST_F(TablePromptTest, TheFileFillsTheTableAndTheChoiceStartsAtTheFirstRow) {
    const auto popup = prompt();
    const PromptTable& table = FormPromptTable::table();
    // The first header cell, "Spring", heads the key column and is no column name. The blanks
    // after the commas are gone.
    EXPECT_EQ(table.columnNames, (Texts{L"Wire", L"Coils", L"Grade"}));
    EXPECT_EQ(table.keys, (Texts{L"TableChoice1", L"TableChoice2", L"TableChoice3", L"TableChoice4"}));
    // Row 1 is S-200, since the "//" line takes no index. Its grade "B" is no number and reads as
    // 0 here, while texts keeps the letter.
    EXPECT_EQ(table.numbers.at(1), (std::vector<double>{2.0, 9, 0}));
    EXPECT_EQ(table.texts.at(1).at(2), L"B");
    EXPECT_EQ(table.indexOf(L"TableChoice3"), 2);
    // Comparing addresses shows that the operator prompts hand out the same table and not a copy.
    EXPECT_EQ(&DesktopOperatorPrompts().askTable(), &table);
    ASSERT_TRUE(popup->choiceButton());
    EXPECT_EQ(popup->choice(), L"TableChoice1");
    EXPECT_EQ(popup->choiceButton()->shownNames(), (Texts{L"S-100", L"S-200", L"T-300", L"s-250"}));
    const auto& button = *popup->children().front();
    // y 130 centres the 40 high button in the 300 high popup: (300 - 40) / 2.
    EXPECT_EQ(std::make_tuple(button.x(), button.y(), button.width(), button.height()),
              std::make_tuple(20, 130, 300, 40));
    EXPECT_EQ(FormPromptTable::choiceList()->size(), 4);
}

TEST_F(TablePromptTest, EachReleaseOnTheButtonMovesToTheNextRowAndWraps) {
    const auto popup = prompt();
    ComboButton& button = *popup->choiceButton();
    Texts chosen;
    // Four rows and five clicks from TableChoice1: the fourth click wraps to the first row and the
    // fifth shows that cycling goes on from there.
    for (int click = 0; click < 5; ++click) {
        play(button, {Press(10, 10), Release(10, 10)});
        chosen.push_back(popup->choice());
    }
    EXPECT_EQ(chosen,
              (Texts{L"TableChoice2", L"TableChoice3", L"TableChoice4", L"TableChoice1", L"TableChoice2"}));
    // Coordinates are relative to the button, which is 40 high, so a release at y 100 lies below
    // it.
    play(button, {Press(10, 10), Release(10, 100)});
    EXPECT_EQ(popup->choice(), L"TableChoice2") << "a release outside changes nothing";
}

TEST_F(TablePromptTest, TypingFiltersUpperCasedNamesAndBackspaceWidensAgain) {
    const auto popup = prompt();
    ComboButton& button = *popup->choiceButton();
    // The filter becomes "S-2" and fits S-200 and s-250, so the names are compared without regard
    // to case. The first name that fits becomes the choice.
    type(*popup, u"s-2");
    EXPECT_EQ(button.filterText(), L"S-2");
    EXPECT_EQ(button.shownNames(), (Texts{L"S-200", L"s-250"}));
    EXPECT_EQ(popup->choice(), L"TableChoice2");
    type(*popup, u"5");
    EXPECT_EQ(popup->choice(), L"TableChoice4");
    // Back at "S-2" the choice is the first match again, TableChoice2. That is why the release
    // below lands on TableChoice4, the second match.
    type(*popup, u"\b");
    EXPECT_EQ(button.shownNames().size(), 2u);
    // A release moves to the next match and clears the filter.
    play(button, {Press(5, 5), Release(5, 5)});
    EXPECT_EQ(popup->choice(), L"TableChoice4");
    EXPECT_TRUE(button.filterText().empty());
    EXPECT_EQ(button.shownNames().size(), 4u);
    // No name has an X, so the list shown is empty and the choice is the placeholder kChooseOne
    // instead of a row key.
    type(*popup, u"x?");
    EXPECT_EQ(button.filterText(), L"X") << "'?' is no filter character";
    EXPECT_EQ(popup->choice(), ComboButton::kChooseOne);
    play(button, {Press(5, 5), Release(5, 5)});
    EXPECT_EQ(popup->choice(), L"TableChoice1") << "nothing shown: the filter is cleared";
    type(*popup, u"\b");
    EXPECT_EQ(popup->choice(), L"TableChoice1") << "Backspace on an empty filter chooses the first row";
}

TEST_F(TablePromptTest, TheButtonsAndEnterAnswerWithTheChosenKey) {
    // Where the release falls decides the answer: "cancel" presses at x 400, over the done side,
    // and releases at x 250.
    const struct {
        const char* name;
        std::vector<ScriptStep> script;
        Texts posts;
    } cases[] = {
        {"done", {Press(400, 260), Release(400, 260)}, {L"RemovePopups", L"AskDone(TableChoice2,,,,)"}},
        {"cancel", {Press(400, 260), Release(250, 260)}, {L"RemovePopups", L"AskCancel(TableChoice2,,,,)"}},
        {"enter", {Key(13)}, {L"RemovePopups", L"AskDone(TableChoice2,,,,)"}},
        {"above the band", {Press(400, 200), Release(400, 200)}, {}},
    };
    for (const auto& c : cases) {
        const auto popup = prompt();
        // One click moves the choice to TableChoice2, so an answer with the starting key would
        // fail.
        play(*popup->choiceButton(), {Press(5, 5), Release(5, 5)});
        // The mark is taken after that click, so only posts caused by the script are compared.
        const std::size_t mark = postMark();
        play(*popup, c.script);
        EXPECT_EQ(answersSince(mark), c.posts) << c.name;
    }
}

TEST_F(TablePromptTest, AMissingOrEmptyFileShowsTheErrorAndStillAnswers) {
    // A file of nothing but line ends counts as one that could not be opened and gives the same
    // message.
    write("Empty.csv", "\n\r\n");
    for (const wchar_t* file : {L"Missing.csv", L"Empty.csv"}) {
        const auto popup = prompt(file);
        EXPECT_FALSE(popup->choiceButton());
        EXPECT_FALSE(FormPromptTable::choiceList());
        EXPECT_TRUE(FormPromptTable::table().keys.empty());
        // The label below is taken with front(), which needs a child to be there, so this check
        // must stop the test.
        ASSERT_EQ(popup->children().size(), 1u);
        const auto& label = dynamic_cast<const ZendalLayoutLabel&>(*popup->children().front());
        EXPECT_EQ(label.text(), L"ERROR: Could not open file '" + std::wstring(file) + L"'.");
        const std::size_t mark = postMark();
        play(*popup, {Press(100, 280), Release(100, 280)});
        EXPECT_EQ(answersSince(mark), (Texts{L"RemovePopups", L"AskCancel"})) << "an empty key";
    }
}

TEST_F(TablePromptTest, AHeaderWithoutRowsGivesTheFirstKeyThatMatchesNoRow) {
    write("Header.csv", "Spring, Wire\n");
    const auto popup = prompt(L"Header.csv");
    ASSERT_TRUE(popup->choiceButton());
    EXPECT_EQ(popup->choice(), L"TableChoice1");
    // With no rows the choice still reads TableChoice1, so whoever looks up an answered key has to
    // expect -1.
    EXPECT_EQ(FormPromptTable::table().indexOf(popup->choice()), -1);
}

// A second build replaces the process-wide list; the button made from the first keeps its own rows.
TEST_F(TablePromptTest, AButtonOfAnEarlierBuildKeepsItsRowsWhenTheTableIsReadAgain) {
    write("Other.csv", "Name, X\nOnly, 1\n");
    const auto popup = prompt();
    ComboButton& first = *popup->choiceButton();
    popup->build();
    const auto other = prompt(L"Other.csv");
    play(first, {Press(5, 5), Release(5, 5)});
    EXPECT_EQ(first.shownNames(), (Texts{L"S-100", L"S-200", L"T-300", L"s-250"}));
    EXPECT_EQ(FormPromptTable::choiceList()->size(), 1);
    EXPECT_EQ(other->choiceButton()->shownNames(), Texts{L"Only"});
}

TEST_F(TablePromptTest, TheOpenerReplacesTheTableAndItLooksAsItDid) {
    ShowAskTablePrompt(L"Pick the spring for lot 100%", L"Springs.csv");
    FormPromptTable* shown = newestForm<FormPromptTable>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::make_pair(shown->width(), shown->height()), std::make_pair(500, 300));
    EXPECT_EQ(shown->choiceButton()->shownKeys().size(), 4u) << "built once";
    EXPECT_EQ(shown->children().size(), 1u);
    // Only T-300 has a T, so the picture is taken with the list narrowed to one name.
    type(*shown, u"t");
    EXPECT_EQ(lookOf(*shown, "TablePromptFiltered"), "");
}

} // namespace
