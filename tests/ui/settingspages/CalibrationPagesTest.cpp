/*
 * Checks the extensometer corrections page and the load cell settings page, whose calibration
 * grids edit two process-wide tables of 40 numbers. The first fixture installs its own managers
 * through scoped seams and has no board, so its tests cover layout, parsing, date text, deflection
 * defaults and refused saves. The second fixture adds a simulated board and identification chips,
 * and a parameterized test sends the same save and read-back through both pages. Tests type into
 * the grid's value objects, send the button's id to the page as an event, then look at the table
 * and at the popup messages the product collected.
 */
#include "SettingsPagesTestSupport.h"

#include "DisplayFormatManager.h"
#include "ExtensometerCorrectionsForm.h"
#include "FormLECSettings.h"
#include "LoadCellCatalogue.h"
#include "LoadCellDeflectionTable.h"
#include "LoadsManager.h"
#include "ManagerPrompt.h"
#include "TarvishProductBasicDro.h"
#include "ZendalInstanceSeam.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalMessage.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include "BoardLink.h"
#include "BoardSimulator.h"
#include "RecordingBoardLog.h"
#include "SimulatedTedsChips.h"
#include "SimulatedUsbChip.h"
#include "TedsChips.h"
#include "TempDataFolder.h"
#include "TtlExtensometerSetting.h"
#include "VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

// Both calibration pages without a board: every chip write fails, so a save posts the failure phrase.
class CalibrationPagesTest : public ListButtonTest {
protected:
    // Every field of the first record of both managers gets a phrase under its key before a test
    // builds a page. The two calibration tables are then copied, because the tests overwrite them
    // in place.
    CalibrationPagesTest() {
        // The one-element list holds a counted pointer to the record for the whole loop, so the
        // reference passed on stays valid.
        for (const SmartCountedPtr<ExtensometerCorrections>& record : {m_corrections.at(0)})
            definePhrasesOf(*record);
        definePhrasesOf(*m_loadCells.at(0));
        // The save buttons take their size from it.
        m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(L"Channels"), 20, 150, 30, 1)));
        // Both functions return a reference to the live table, so these assignments copy the
        // values; keeping the reference would give nothing to restore from.
        m_extensometerTable = ExtensometerCalibration();
        m_loadCellTable = LoadCellCalibration();
        LoadCellCatalogue::install();
    }
    // Puts both tables back, so numbers stored by one test do not reach the next test in the same
    // process.
    ~CalibrationPagesTest() override {
        ExtensometerCalibration() = m_extensometerTable;
        LoadCellCalibration() = m_loadCellTable;
    }
    // Works for any record that offers count() and at(index)->key(), which is how one function
    // serves both record types. Each field gets one definition of the same size.
    template <class R> void definePhrasesOf(R& record) {
        for (int at = 0; at < record.count(); ++at)
            m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
                new ZendiTextPhraseDefinition(record.at(at)->key(), 20, 150, 30, 1)));
    }
    // Turns each TemporaryPopup message into "text/delay", for example
    // "CalibrationNotSaved/Pause1", and passes over other messages. The product's messages are not
    // cleared here, so the result grows through a test, and a check after a second save looks at
    // back().
    std::vector<std::wstring> popups() const {
        std::vector<std::wstring> texts;
        for (const auto& message : m_product.messages())
            if (message->id().text() == L"TemporaryPopup")
                texts.push_back(message->text(0) + L"/" + message->delayTag());
        return texts;
    }
    // The edit boxes of the page, in the order they were added.
    static std::vector<SmartCountedPtr<ZendalLayoutEditBox>> boxes(ZendalLayoutWindow& page) {
        std::vector<SmartCountedPtr<ZendalLayoutEditBox>> found;
        // Only direct children are visited. The cast gives null for a child of another class,
        // which drops labels and buttons from the result.
        for (const Window& child : page.children())
            if (auto box = child.dynamicCast<ZendalLayoutEditBox>())
                found.push_back(box);
        return found;
    }
    // Sends the button's id straight to the page's event handler, with no click and no window tree
    // needed. The handler's result is passed back, and the tests expect 6202 for the save buttons.
    static int save(ZendalLayoutWindow& page, const wchar_t* id) {
        return page.handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {});
    }

    // Each manager stands directly before its Scoped member. Members are built in order and
    // destroyed in reverse, so a seam is set only once its manager exists and is released before
    // the manager goes. All seams are in place when the constructor body runs. Keep the pairs
    // together when adding one.
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    ManagerPrompt m_prompt;
    ZendalInstanceSeam<ManagerPrompt>::Scoped m_usePrompt{&m_prompt};
    TarvishProductBasicDro m_product;
    ZendalInstanceSeam<TarvishProduct>::Scoped m_useProduct{&m_product};
    ExtensometerCorrectionsManager m_corrections;
    ZendalInstanceSeam<ExtensometerCorrectionsManager>::Scoped m_useCorrections{&m_corrections};
    LECSettingsManager m_loadCells;
    ZendalInstanceSeam<LECSettingsManager>::Scoped m_useLoadCells{&m_loadCells};
    LoadsManager m_loads;
    ZendalInstanceSeam<LoadsManager>::Scoped m_useLoads{&m_loads};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    // The values both tables had before the test, taken in the constructor and written back in the
    // destructor.
    CalibrationTable m_extensometerTable;
    CalibrationTable m_loadCellTable;
};

// Builds both pages and checks one grid description against each. Only the height at which the
// grid starts and the table behind it differ.
TEST_F(CalibrationPagesTest, TheGridLaysOutTheTableRowsAroundTheZeroRowAtEitherTop) {
    // Each of the 40 values is different within its table, and the extensometer's run from -20 to
    // 19 while the load cell's run from 0 to 39. A box bound to the wrong element therefore shows
    // a wrong number.
    for (int at = 0; at < 40; ++at) {
        ExtensometerCalibration().values[static_cast<std::size_t>(at)] = static_cast<float>(at) - 20.0f;
        LoadCellCalibration().values[static_cast<std::size_t>(at)] = static_cast<float>(at);
    }
    ExtensometerCorrectionsForm extensometerPage(0, 0, 800, 1400, L"");
    FormLECSettings loadCellPage(0, 0, 800, 1400, L"");
    struct Case {
        ZendalLayoutWindow* page;
        const CalibrationGrid* grid;
        int top;
        const CalibrationTable* table;
    };
    extensometerPage.build();
    loadCellPage.build();
    // The tops 60 and 320 are where each grid begins on its page. They are also used below to tell
    // grid boxes from the other edit boxes of the page.
    const Case cases[] = {{&extensometerPage, &extensometerPage.grid(), 60, &ExtensometerCalibration()},
                          {&loadCellPage, &loadCellPage.grid(), 320, &LoadCellCalibration()}};
    const int w = EditBoxWidthForChars(10, 20);
    EXPECT_EQ(w, 112);
    for (const Case& c : cases) {
        // Boxes above the top belong to other parts of the page. Dropping them lets the rest be
        // addressed by grid position alone.
        const auto all = boxes(*c.page);
        std::vector<SmartCountedPtr<ZendalLayoutEditBox>> grid;
        for (const auto& box : all)
            if (box->y() >= c.top)
                grid.push_back(box);
        ASSERT_EQ(grid.size(), 43u) << "40 pairs, two zero boxes, the date";
        for (int row = 0; row < 20; ++row) {
            // Rows are 40 apart, and rows from 10 on move down by one more row to leave room for
            // the zero row. Row 9 is at top + 400, the zero row at top + 440 and row 10 at top +
            // 480.
            const int y = c.top + 40 + 40 * row + (row < 10 ? 0 : 40);
            for (int column = 0; column < 2; ++column) {
                // The two zero boxes were added between rows 9 and 10, so they take positions 20
                // and 21. Row 9, column 1 is box 19, while row 10, column 0 is box 22.
                const auto& box = grid[static_cast<std::size_t>(2 * row + column + (row < 10 ? 0 : 2))];
                EXPECT_EQ(box->y(), y) << row;
                // With w at 112 the columns start at 112 and 264, which leaves a gap of 40 between
                // them.
                EXPECT_EQ(box->x(), column == 0 ? w : 2 * w + 40);
                EXPECT_EQ(box->width(), w);
                // The pointers are compared, not the numbers: box and grid must share one value
                // object. The save tests depend on this when they set a grid value in place of
                // typing into a box.
                EXPECT_EQ(box->value().get(), c.grid->value(row, column).get());
                EXPECT_DOUBLE_EQ(box->value()->toDouble(), c.table->values[static_cast<std::size_t>(2 * row + column)]);
                // The rows above the zero row use a different editor kind from the rows below it.
                EXPECT_EQ(box->editor()->kind(), row < 10 ? 21 : 22);
                EXPECT_FALSE(box->isReadOnly());
            }
        }
        // The zero row is for display: its boxes are read-only and refuse focus, yet they still
        // share their values with the grid.
        for (int column = 0; column < 2; ++column) {
            const auto& zero = grid[static_cast<std::size_t>(20 + column)];
            EXPECT_EQ(zero->y(), c.top + 440);
            EXPECT_TRUE(zero->isReadOnly());
            EXPECT_FALSE(zero->canTakeFocus()) << "the zero row takes no focus";
            EXPECT_EQ(zero->value().get(), c.grid->zeroValue(column).get());
        }
        // The date box is the last one added. It sits two row heights below row 19, which is at
        // top + 840, and is as wide as two number boxes.
        EXPECT_EQ(grid.back()->y(), c.top + 920);
        EXPECT_EQ(grid.back()->width(), 2 * w);
        EXPECT_EQ(grid.back()->key(), ZendalDataGuid(L"LastCalDate"));
        EXPECT_EQ(grid.front()->key(), ZendalDataGuid(L"SettingsField"));
    }
}

// Without a board the chip write fails, but the numbers have already been taken into the table by
// then. The failure popup therefore does not mean that the table is unchanged.
TEST_F(CalibrationPagesTest, SaveCellCalTakesEveryBoxButPostsTheFailureWithoutAChip) {
    ExtensometerCorrectionsForm page(0, 0, 800, 1400, L"");
    page.build();
    // Three kinds of input in one save: a decimal comma is read as 1.5, text that is no number
    // becomes 0, and row 19, column 1 lands in element 2 * 19 + 1 = 39.
    page.grid().value(0, 0)->fromWideString(L"1,5");
    page.grid().value(0, 1)->fromWideString(L"not a number");
    page.grid().value(19, 1)->fromWideString(L"-7.25");
    EXPECT_EQ(save(page, L"SaveCellCal"), 6202);
    EXPECT_FLOAT_EQ(ExtensometerCalibration().values[0], 1.5f);
    EXPECT_FLOAT_EQ(ExtensometerCalibration().values[1], 0.0f);
    EXPECT_FLOAT_EQ(ExtensometerCalibration().values[39], -7.25f);
    EXPECT_EQ(popups(), (std::vector<std::wstring>{L"CalibrationNotSaved/Pause1"}));
    // The zero button ends in the same popup when there is no chip. The list already holds the
    // first popup, so the last entry is checked.
    EXPECT_EQ(save(page, L"SaveCellCalZero"), 6202);
    EXPECT_EQ(popups().back(), L"CalibrationNotSaved/Pause1");
}

// The largest float is about 3.4e38, so 1e39 fits a double but not a table element. Infinity and
// nan are refused in the same way.
TEST_F(CalibrationPagesTest, ANumberBeyondTheFloatRangeStopsTheSaveBeforeAnythingIsStored) {
    for (const wchar_t* text : {L"1e39", L"-1e39", L"inf", L"nan"}) {
        ExtensometerCorrectionsForm page(0, 0, 800, 1400, L"");
        page.build();
        // Copied after the page is built and before anything is typed, so a difference later can
        // only come from the save.
        const CalibrationTable before = ExtensometerCalibration();
        // A valid number stands ahead of the bad one. If the save stored boxes one by one until it
        // met the bad one, element 0 would become 3 and the comparison would fail.
        page.grid().value(0, 0)->fromWideString(L"3");
        page.grid().value(5, 1)->fromWideString(text);
        save(page, L"SaveCellCal");
        EXPECT_EQ(ExtensometerCalibration().values, before.values) << Vantrel::Text::ToUtf8(text);
    }
    // One popup for each of the four refused saves, so none of them was refused silently.
    EXPECT_EQ(popups().size(), 4u);
}

// Formats fixed times in a fixed time zone, once for each date order.
TEST_F(CalibrationPagesTest, TheDateShowsMonthOrDayFirstWithASpacePaddedHour) {
    const char* previous = std::getenv("TZ");
    // The text is copied at once, because the pointer from getenv may no longer be valid after
    // setenv.
    const std::string saved = previous ? previous : "";
    // The expected texts are in UTC. Without this the hour, and near midnight the day, would
    // depend on the machine that runs the test; tzset makes the C library take up the new value.
    setenv("TZ", "UTC0", 1);
    tzset();
    struct Case {
        std::uint32_t time;
        const wchar_t* english;
        const wchar_t* other;
    };
    // The second time is 25200 seconds, or 7 hours, before the first. That gives a one-digit hour,
    // which is padded with a space and not a zero. Time 0 stands for no date and gives an empty
    // text.
    const Case cases[] = {
        {1709647629u, L"3/5/24 14:07:09", L"5/3/24 14:07:09"},
        {1709622429u, L"3/5/24  7:07:09", L"5/3/24  7:07:09"},
        {0u, L"", L""},
    };
    for (const Case& c : cases) {
        m_formats.at(0)->setFieldText(L"DateMode", L"DateEnglish");
        EXPECT_EQ(CalibrationGrid::dateText(c.time), c.english);
        // The trailing space makes this a different key. The mode is compared exactly, so anything
        // close to DateEnglish still gives the day first.
        m_formats.at(0)->setFieldText(L"DateMode", L"DateEnglish ");
        EXPECT_EQ(CalibrationGrid::dateText(c.time), c.other);
    }
    // A variable that was not set before is removed again and not left empty, since the C library
    // treats those two states differently.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Sends the combo box event with different distances and choices, and checks when the page
// replaces the distance and the force with the values of the current load cell.
TEST_F(CalibrationPagesTest, TheDeflectionDefaultsFillAZeroDistanceFromTheCurrentModel) {
    const std::wstring model = L"Cell500N";
    m_loads.at(0)->setFieldText(L"CurLoadCell", model);
    const int index = LoadCellTableIndexOf(ZendalDataGuid(model));
    // If the catalogue did not know this model, the later checks would fail for a misleading
    // reason, so the test stops here.
    ASSERT_GE(index, 0);
    FormLECSettings page(0, 0, 800, 1400, L"");
    page.build();
    struct Case {
        const wchar_t* distance;
        const wchar_t* choice;
        bool filled;
    };
    // An empty text, "0" and "0,0" all count as a zero distance and are filled when the choice is
    // "1". A distance of 0.5 is kept, and with the choice "0" even a zero distance stays.
    const Case cases[] = {{L"", L"1", true}, {L"0", L"1", true}, {L"0,0", L"1", true},
                          {L"0.5", L"1", false}, {L"0", L"0", false}};
    for (const Case& c : cases) {
        page.setFieldText(L"DeflectionDistance", c.distance);
        // A text the page would not produce itself, so the check below can tell a field left alone
        // from one that was written.
        page.setFieldText(L"DeflectionForce", L"untouched");
        page.handleEvent(ZendalDataGuid(L"ComboBoxUpdated"), 300, {}, c.choice, {}, {}, {});
        if (c.filled) {
            // The expected distance is looked up by name in the same table the program offers. It
            // starts at zero, and the check after the loop fails if no row carries the model's
            // name.
            double expected = 0.0;
            for (const LoadCellDeflectionRow& row : LoadCellDeflectionTable())
                if (row.name == model)
                    expected = row.distance;
            EXPECT_NE(expected, 0.0);
            wchar_t text[64];
            // The page writes plain six-decimal text, so the expected number goes through the same
            // format before the texts are compared. The force for Cell500N is then 500.000000.
            std::swprintf(text, 64, L"%f", expected);
            EXPECT_EQ(page.fieldText(L"DeflectionDistance"), text) << Vantrel::Text::ToUtf8(c.distance);
            EXPECT_EQ(page.fieldText(L"DeflectionForce"), L"500.000000");
        } else {
            EXPECT_EQ(page.fieldText(L"DeflectionDistance"), c.distance);
            EXPECT_EQ(page.fieldText(L"DeflectionForce"), L"untouched");
        }
    }
    // The table has been requested several times by now, so a table that appended its rows on
    // every call would be longer than 45.
    EXPECT_EQ(LoadCellDeflectionTable().size(), 45u) << "built once";
    for (const LoadCellDeflectionRow& row : LoadCellDeflectionTable()) {
        EXPECT_GE(LoadCellTableIndexOf(ZendalDataGuid(row.name)), 0) << "a model of the catalogue";
        EXPECT_GE(row.distance, 0.03);
        EXPECT_LE(row.distance, 0.74);
    }
}

} // namespace

namespace {

// Both pages with a controller board on the simulated chip, on virtual time, and identification chips
// behind it: the board library's exports reach it for the length of the test.
class CalibrationPagesOnABoardTest : public CalibrationPagesTest {
protected:
    // Order matters here: the folders and variables come before the link, because init reads the
    // board's settings. The simulated device has its responder and is plugged in before the link
    // looks for it.
    void SetUp() override {
        CalibrationPagesTest::SetUp();
        // The board's settings are read from a data folder of the test's own.
        m_root = MakeTempFolder("vantrel-calibration-");
        ::setenv("VANTREL_DATA_DIR", (m_root + "/data").c_str(), 1);
        ::setenv("VANTREL_RUNTIME_DIR", (m_root + "/run").c_str(), 1);
        std::filesystem::create_directories(m_root + "/data/Settings");
        ForgetTtlExtensometerSetting();
        ResetTedsChips();
        m_board.setResponder(m_chips.responder());
        m_chip.addDevice("Vantrel USB 1 Axis Controller A", &m_board);
        m_link = std::make_unique<Vantrel::Board::BoardLink>(m_chip, m_clock, m_boardLog);
        m_scope = std::make_unique<Vantrel::Board::BoardLink::Scoped>(m_link.get());
        // A failed assertion in SetUp makes the test framework skip the test body, so no test runs
        // against a link that did not start. TearDown still runs.
        ASSERT_TRUE(m_link->init(nullptr));
    }
    // Undoes SetUp from the inside out. The scope was given the bare pointer of the link, so it
    // goes first; the data folder is removed only after the link is gone.
    void TearDown() override {
        m_scope.reset();
        m_link.reset();
        ResetTedsChips();
        ForgetTtlExtensometerSetting();
        RemoveTree(m_root);
        CalibrationPagesTest::TearDown();
    }
    // Every box of the grid a value of its own, element by element.
    static void fill(const CalibrationGrid& grid) {
        // The text is the element's index followed by .25, so row 3, column 1 gets "7.25" for
        // element 7. A quarter is exact in a float, so the trip to the chip and back loses
        // nothing.
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 2; ++column)
                grid.value(row, column)->fromWideString(std::to_wstring(row * 2 + column) + L".25");
    }
    // The counterpart of fill: element 7 must hold 7.25. The index is printed on failure, which
    // shows whether one value or a whole run is misplaced.
    static void expectFilled(const CalibrationTable& table) {
        for (std::size_t at = 0; at < CalibrationTable::kValues; ++at)
            EXPECT_FLOAT_EQ(table.values[at], static_cast<float>(at) + 0.25f) << at;
    }

    std::string m_root;
    // The clock comes before the participant, the chip and the link, which are all built on it.
    // The link and its scope come last, so they are destroyed first even if TearDown did not reset
    // them.
    VirtualClock m_clock;
    VirtualClockParticipant m_participant{m_clock};
    RecordingBoardLog m_boardLog;
    BoardSimulator m_board;
    SimulatedUsbChip m_chip{m_clock};
    SimulatedTedsChips m_chips;
    std::unique_ptr<Vantrel::Board::BoardLink> m_link;
    std::unique_ptr<Vantrel::Board::BoardLink::Scoped> m_scope;
};

// What differs between the two pages, so that one test body can serve both: how to make the page,
// how to reach its grid, which table it edits and how that table is loaded again. The channel is
// where the test fits the simulated chip.
struct BoardPage {
    const char* name;
    std::uint8_t channel;
    std::function<Window()> make;
    std::function<const CalibrationGrid&(ZendalLayoutWindow&)> grid;
    CalibrationTable& (*table)();
    void (*readBack)();
};

// The test framework finds this function through the type's namespace and prints the page's name
// in failure messages. Without it the parameter would appear as raw bytes.
void PrintTo(const BoardPage& page, std::ostream* out) {
    *out << page.name;
}

// The extensometer's chip belongs on channel 1 and the load cell's on channel 0. The casts are to
// references, so a row that pairs a page with the wrong grid function throws and does not read a
// null pointer.
const BoardPage kBoardPages[] = {
    {"Extensometer", 1, [] { return Window(new ExtensometerCorrectionsForm(0, 0, 800, 1400, L"")); },
     [](ZendalLayoutWindow& page) -> const CalibrationGrid& { return dynamic_cast<ExtensometerCorrectionsForm&>(page).grid(); },
     &ExtensometerCalibration, &ReadExtensometerCalibration},
    {"LoadCell", 0, [] { return Window(new FormLECSettings(0, 0, 800, 1400, L"")); },
     [](ZendalLayoutWindow& page) -> const CalibrationGrid& { return dynamic_cast<FormLECSettings&>(page).grid(); },
     &LoadCellCalibration, &ReadLoadCellCalibration},
};

// Joins the board fixture with the parameter interface, which lets a TEST_P body use the fixture's
// helpers and GetParam() together.
class CalibrationPageOnABoard : public CalibrationPagesOnABoardTest, public testing::WithParamInterface<BoardPage> {};

// The 40 boxes go to the chip and come back from it; without the chip the failure, the table kept.
TEST_P(CalibrationPageOnABoard, SaveCellCalWritesTheFortyNumbersToTheChipAndSaysSo) {
    const BoardPage& kind = GetParam();
    const Window page = kind.make();
    page->build();
    fill(kind.grid(*page));
    save(*page, L"SaveCellCal");
    EXPECT_EQ(popups(), (std::vector<std::wstring>{L"CalibrationNotSaved/Pause1"})) << "no chip yet";

    // The chip is fitted between two saves of the same page with the same boxes, so the changed
    // popup can only be due to the chip.
    m_chips.fit(kind.channel);
    save(*page, L"SaveCellCal");
    EXPECT_EQ(popups().back(), L"CalibrationDataSaved/Pause1");
    // The save has already put the numbers into the table. Blanking it first means that the values
    // checked below must have come back from the chip.
    kind.table() = CalibrationTable();
    kind.readBack();
    expectFilled(kind.table());
}

// The name is appended to each test's name. The framework accepts only letters, digits and
// underscores there, so a new row needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(Pages, CalibrationPageOnABoard, testing::ValuesIn(kBoardPages),
                         [](const testing::TestParamInfo<BoardPage>& info) { return std::string(info.param.name); });

} // namespace
