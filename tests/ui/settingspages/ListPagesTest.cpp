/*
 * Tests the settings pages that show a list (colours, extensometers, options, messages, sounds and
 * correction tables) and the about page. The fixture fills its own managers with a few records and
 * puts them in place of the shared instances; built() then makes a page under the top window, and
 * the tests question it directly or click its list. Pages read and write the manager records, so a
 * test sees the effect of a click in the record's field texts, and a change to a record shows in
 * the page's next answer.
 */
#include "PagesTestFixture.h"

#include "ColorManager.h"
#include "ContactInfoManager.h"
#include "ExtensometerManager.h"
#include "FormColor.h"
#include "FormExtensometer.h"
#include "FormSLECSettings.h"
#include "FormSystemOption.h"
#include "HardwareEmulated.h"
#include "HardwareManager.h"
#include "LayoutColorPickerWindow.h"
#include "PasswordHash.h"
#include "QuorbitFormAbout.h"
#include "QuorbitFormMessage.h"
#include "QuorbitFormSound.h"
#include "QuorbitSoundManager.h"
#include "QuorbitWarningMessageManager.h"
#include "SLECManager.h"
#include "SampleQueue.h"
#include "SystemOptionManager.h"
#include "TarvishProductBasicDro.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

// Every text drawn left or right aligned, with its rectangle.
class TextRecorder : public NimbralOSDeviceContext {
public:
    // Keeps the place, the text and the alignment of a drawing call; colour and style are dropped,
    // so tests on these records cannot tell them apart.
    struct Text {
        int left, top, right, bottom;
        std::wstring text;
        bool right_aligned;
    };
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor, const std::wstring& text,
                      Style) override {
        m_texts.push_back({left, top, right, bottom, text, false});
    }
    void drawTextRight(int left, int top, int right, int bottom, NimbralOSColor, const std::wstring& text,
                       Style) override {
        m_texts.push_back({left, top, right, bottom, text, true});
    }
    std::vector<Text> m_texts;
};

// Small catalogues: two colours, two extensometers, two options, two messages, two sounds and a
// correction table of three stations.
class ListPages : public PagesTest {
protected:
    ListPages() {
        // Emptied first so that row numbers in the tests match the records added here, whatever
        // the manager holds when it is constructed.
        m_colours.clear();
        m_colours.addRecord(new ColorSettings(ZendalDataGuid(L"AppColorDesktop"), 10, 20, 30, 0));
        m_colours.addRecord(new ColorSettings(ZendalDataGuid(L"AppColorText"), 200, 210, 220, 0));
        const auto extensometer = [this](const wchar_t* key, const wchar_t* name, const wchar_t* duze) {
            m_extensometers.addRecord(new Extensometer(ZendalDataGuid(key), name))
                ->setFieldText(L"ExtensometerDuzeLength", duze);
        };
        extensometer(L"E1", L"Clip 25", L"25");
        // A length as large as 1e12 is stored as it stands, but the page shows an empty length
        // cell for it.
        extensometer(L"E2", L"Clip new", L"1e12");
        m_options.clear();
        m_options.addRecord(new SystemOption(ZendalDataGuid(L"OptionA"), L"Stored name", L"Yes"));
        m_options.addRecord(new SystemOption(ZendalDataGuid(L"OptionB"), L"Other", L"No"));
        m_messages.clear();
        m_messages.addRecord(new QuorbitWarningMessage(ZendalDataGuid(L"ErrM001_MeasFail")));
        m_messages.addRecord(new QuorbitWarningMessage(ZendalDataGuid(L"ErrM002")));
        m_sounds.clear();
        m_sounds.addRecord(new QuorbitSound(ZendalDataGuid(L"SoundButtonPress"), L"No"));
        m_sounds.addRecord(new QuorbitSound(ZendalDataGuid(L"SoundTestComplete"), L"Yes"));
        // Table 1 carries the stations, so a test has to set selectedEntry to 1 before the
        // correction page lists them.
        const SmartCountedPtr<SLECSettings> table = m_tables.at(1);
        table->setFieldText(L"StationNo", L"3");
        // Pairs of standard and observed value. The page shows observed minus standard as the
        // error, so the second station gives 9.98 - 10.0 = -0.02.
        const double stations[][2] = {{0.0, 0.01}, {10.0, 9.98}, {20.0, 20.03}};
        for (int n = 0; n < 3; ++n) {
            table->addField(L"Standard" + std::to_wstring(n), std::to_wstring(stations[n][0]), 0);
            table->addField(L"Observed" + std::to_wstring(n), std::to_wstring(stations[n][1]), 0);
        }
        // AppColorText, ErrM002 and SoundTestComplete get no phrase on purpose: their rows must
        // read "Text Not Found". The stored option names are not listed either, because the option
        // page shows them without translation.
        for (const auto& [key, text] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
                 {L"AppColorDesktop", L"Desktop"},
                 {L"ExtensometerName", L"Name"},
                 {L"ExtensometerDuzeLength", L"Gauge length"},
                 {L"NameOption", L"Option"},
                 {L"NameEnabled", L"On"},
                 {L"NameSound", L"Sound"},
                 {L"Yes", L"yes!"},
                 {L"No", L"no!"},
                 {L"ErrM001_MeasFail", L"Measurement failed"},
                 {L"SoundButtonPress", L"Press"}})
            phrase(key, text);
    }

public:
    // The page of the class at the width, built under the top window.
    template <class Page> SmartCountedPtr<Page> built(int width = 1500, int height = 600) {
        // The page is added to the top window before build() runs. Several tests keep only a
        // reference to the result, and then the top window's child list is what holds the page.
        // The function is public because the lambdas in the case table call it through a ListPages
        // reference, which protected access would not allow.
        const SmartCountedPtr<Page> page(new Page(0, 0, width, height, L""));
        m_top->addChild(Window(page));
        page->build();
        return page;
    }
    static std::wstring distance(double millimetres) {
        // Expected lengths go through the same formatter as the cells, so the tests do not depend
        // on the notation in force.
        return ZendalDisplayFormatManager::instance().formatDistance(millimetres, L"", -1, true);
    }

protected:
    // Each manager stands directly before the seam object that takes its address. Members are
    // destroyed in reverse order, so the seam object goes first and never refers to a destroyed
    // manager.
    ColorManager m_colours;
    ZendalInstanceSeam<ColorManager>::Scoped m_useColours{&m_colours};
    ExtensometerManager m_extensometers;
    ZendalInstanceSeam<ExtensometerManager>::Scoped m_useExtensometers{&m_extensometers};
    SystemOptionManager m_options;
    ZendalInstanceSeam<SystemOptionManager>::Scoped m_useOptions{&m_options};
    QuorbitWarningMessageManager m_messages;
    ZendalInstanceSeam<QuorbitWarningMessageManager>::Scoped m_useMessages{&m_messages};
    QuorbitSoundManager m_sounds;
    ZendalInstanceSeam<QuorbitSoundManager>::Scoped m_useSounds{&m_sounds};
    SLECManager m_tables;
    ZendalInstanceSeam<SLECManager>::Scoped m_useTables{&m_tables};
};

TEST_F(ListPages, EachPageAnswersItsRowsColumnsWidthsHeadersAndCells) {
    // One row per page: how to make it at a given width, then the expected row count, column
    // widths, headers and the cells of the first two rows. The factories return the common
    // ZendalListView so that one loop can check them all.
    const struct Case {
        const char* page;
        std::function<SmartCountedPtr<ZendalListView>(ListPages&, int)> make;
        int width;
        int rows;
        std::vector<int> widths;
        std::vector<std::wstring> headers;
        std::vector<std::wstring> firstRow;
        std::vector<std::wstring> secondRow;
    } cases[] = {
        {"colour",
         [](ListPages& t, int w) { return SmartCountedPtr<ZendalListView>(t.built<FormColor>(w)); },
         1500,
         2,
         {80, 1280},
         {L"Color", L"Description"},
         {L"", L"Desktop"},
         {L"", L"Text Not Found"}},
        {"extensometer",
         [](ListPages& t, int w) { return SmartCountedPtr<ZendalListView>(t.built<FormExtensometer>(w)); },
         1500,
         2,
         {100, 100},
         {L"Name", L"Gauge length"},
         {L"Clip 25", distance(25.0)},
         {L"Clip new", L""}},
        {"option",
         [](ListPages& t, int w) { return SmartCountedPtr<ZendalListView>(t.built<FormSystemOption>(w)); },
         1500,
         2,
         {300, 100},
         {L"Option", L"On"},
         {L"Stored name", L"yes!"},
         {L"Other", L"no!"}},
        {"message 1500",
         [](ListPages& t, int w) { return SmartCountedPtr<ZendalListView>(t.built<QuorbitFormMessage>(w)); },
         1500,
         2,
         {100, 2000},
         {L"On", L"Message"},
         {L"yes!", L"Measurement failed"},
         {L"yes!", L"Text Not Found"}},
        {"sound 2400",
         [](ListPages& t, int w) { return SmartCountedPtr<ZendalListView>(t.built<QuorbitFormSound>(w)); },
         2400,
         2,
         {100, 2400},
         {L"On", L"Sound"},
         {L"no!", L"Press"},
         {L"yes!", L"Text Not Found"}},
        {"slec",
         [](ListPages& t, int w) {
             // The table has to be chosen after the build, since rows and cells depend on
             // selectedEntry.
             const auto page = t.built<FormSLECSettings>(w);
             page->selectedEntry = 1;
             return SmartCountedPtr<ZendalListView>(page);
         },
         1500,
         3,
         {50, 120, 120, 120},
         {L"No.", L"Standard", L"Observed", L"Error"},
         {L"1", distance(0.0), distance(0.01), distance(0.01)},
         {L"2", distance(10.0), distance(9.98), distance(9.98 - 10.0)}},
    };
    for (const Case& c : cases) {
        const SmartCountedPtr<ZendalListView> view = c.make(*this, c.width);
        ASSERT_TRUE(view) << c.page;
        EXPECT_EQ(view->rowCount(), c.rows) << c.page;
        // Asserted rather than expected, because the column number is used below to index the
        // expected vectors.
        ASSERT_EQ(view->columnCount(), static_cast<int>(c.widths.size())) << c.page;
        for (int column = 0; column < view->columnCount(); ++column) {
            EXPECT_EQ(view->columnWidth(column), c.widths[column]) << c.page << " " << column;
            EXPECT_EQ(view->columnHeader(column), c.headers[column]) << c.page << " " << column;
            EXPECT_EQ(view->cellText(column, 0, 0), c.firstRow[column]) << c.page << " " << column;
            EXPECT_EQ(view->cellText(column, 1, 0), c.secondRow[column]) << c.page << " " << column;
        }
        EXPECT_TRUE(view->hasHeaderRow()) << c.page;
        EXPECT_TRUE(view->showsScrollIndicator()) << c.page;
        // Only the sum of the three parts is compared, 3 * 196 = 588, for both the header and the
        // alternate rows.
        for (const ListViewColour colour : {view->headerColour(-1), view->alternateRowColour()})
            EXPECT_EQ(colour.m_red + colour.m_green + colour.m_blue, 3 * 196) << c.page;
        EXPECT_EQ(view->cellTextColour(1, 1).m_red, 0) << c.page;
    }
    // The error of the second station is negative, and the table is read right-aligned.
    FormSLECSettings& slec = *built<FormSLECSettings>();
    // The page is built afresh here, so the table has to be chosen again.
    slec.selectedEntry = 1;
    EXPECT_EQ(slec.cellText(3, 1, 0).front(), L'-');
    EXPECT_TRUE(slec.cellRightAligned(2));
    EXPECT_FALSE(slec.headerLeftAligned(0));
    EXPECT_EQ(slec.cellCheckState(0, 0), 0);
}

TEST_F(ListPages, AStatedStationCountBeyondTheStoredStationsListsThoseThatExist) {
    FormSLECSettings& page = *built<FormSLECSettings>();
    page.selectedEntry = 1;
    // The stated count is limited by the stations that exist: 2 lists two of the three, 40 lists
    // all three. Text that is no number and negative counts list nothing.
    for (const auto& [stated, rows] : std::vector<std::pair<const wchar_t*, int>>{
             {L"3", 3}, {L"2", 2}, {L"40", 3}, {L"x", 0}, {L"-4", 0}}) {
        m_tables.at(1)->setFieldText(L"StationNo", stated);
        EXPECT_EQ(page.rowCount(), rows) << Vantrel::Text::ToUtf8(stated);
    }
    // The fixture gives stations to table 1 alone, so with entry 0 chosen the page has no rows.
    page.selectedEntry = 0;
    EXPECT_EQ(page.rowCount(), 0);
}

TEST_F(ListPages, TheColourPageListsTheColoursByTheirTranslatedNames) {
    phrase(L"AppColorText", L"Text");
    // Added last, so insertion order would be Desktop, Text, Grid; the page has to list Grid in
    // the middle. The phrases are set before the page is built.
    m_colours.addRecord(new ColorSettings(ZendalDataGuid(L"AppColorGrid"), 1, 2, 3, 0));
    phrase(L"AppColorGrid", L"Grid");
    const SmartCountedPtr<FormColor> colours = built<FormColor>();
    std::vector<std::wstring> names;
    for (int row = 0; row < colours->rowCount(); ++row)
        names.push_back(colours->cellText(1, row, 0));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Desktop", L"Grid", L"Text"}));
}

TEST_F(ListPages, AColourRowClickSelectsItAloneAndHandsThePickerThatColour) {
    const SmartCountedPtr<FormColor> page = built<FormColor>();
    const auto list = page->listWindow();
    ASSERT_TRUE(list);
    const int rowHeight = list->rowHeight();
    // The header takes up the first row height, hence row + 1, and the extra half aims at the
    // middle of the row. With a row height of 40, row 1 is clicked at 40 * 2 + 20 = 100.
    const auto clickRow = [&](int row) { click(*list, 100, rowHeight * (row + 1) + rowHeight / 2); };
    const auto selected = [this](int row) { return m_colours.at(row)->fieldText(L"ColorIsSel"); };

    clickRow(1);
    EXPECT_EQ(selected(0), L"0");
    EXPECT_EQ(selected(1), L"1");
    // The page hands out the manager's own record, not a copy, which is how the picker can change
    // the stored colour.
    EXPECT_EQ(page->selectedColour().get(), m_colours.at(1).get());
    EXPECT_EQ(page->cellTextColour(1, 1).m_red, 255);
    EXPECT_EQ(page->cellTextColour(1, 0).m_red, 0);
    // A swatch of the picker writes its colour into the chosen entry only.
    const auto pickers = childrenOf<LayoutColorPickerWindow>(*page);
    ASSERT_EQ(pickers.size(), 1u);
    // The seventh swatch is used because its red is 255 and its green 0, values that differ from
    // both fixture colours.
    const auto swatch = pickers[0]->children().at(6).dynamicCast<LayoutColorButton>();
    ASSERT_TRUE(swatch);
    int closeFlag = 0;
    swatch->activate(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 0, 0), &closeFlag);
    EXPECT_EQ(m_colours.at(1)->colour().m_red, 255);
    EXPECT_EQ(m_colours.at(1)->colour().m_green, 0);
    EXPECT_EQ(m_colours.at(0)->colour().m_red, 10);
    EXPECT_TRUE(swatch->isSelected());

    clickRow(0);
    EXPECT_EQ(selected(0), L"1");
    EXPECT_EQ(selected(1), L"0");
    // A second click on the selected row takes the selection away again, leaving no colour for the
    // picker to write to.
    clickRow(0);
    EXPECT_EQ(selected(0), L"0");
    EXPECT_FALSE(page->selectedColour());
    // With nothing selected the swatch must change nothing, so the first colour keeps its red of
    // 10.
    swatch->activate(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 0, 0), &closeFlag);
    EXPECT_EQ(m_colours.at(0)->colour().m_red, 10);

    // A click below the rows clears the selection.
    clickRow(1);
    // Header and two rows fill three row heights, so five heights down is clear of both entries.
    click(*list, 100, rowHeight * 5);
    EXPECT_EQ(selected(1), L"0");
    EXPECT_FALSE(page->selectedColour());
    EXPECT_TRUE(page->columnEnabled(3));
    EXPECT_FALSE(page->columnEnabled(0));
}

TEST_F(ListPages, ExtensometersAreExclusiveAndSwitchesToggleOnlyTheirOwnEntry) {
    FormExtensometer& extensometers = *built<FormExtensometer>();
    const auto enabled = [this] {
        return m_extensometers.at(0)->fieldText(L"Enabled") + L"," +
               m_extensometers.at(1)->fieldText(L"Enabled");
    };
    // The second argument is the row and the third the new state: 1 switches that extensometer on
    // and the others off, 0 switches it off and leaves none on.
    extensometers.rowClicked(0, 1, 1, 0, 0, 0);
    EXPECT_EQ(enabled(), L"No,Yes");
    extensometers.rowClicked(0, 0, 1, 0, 0, 0);
    EXPECT_EQ(enabled(), L"Yes,No");
    extensometers.rowClicked(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(enabled(), L"No,No");
    EXPECT_EQ(extensometers.checkMarkColour().m_blue, 255);
    EXPECT_TRUE(extensometers.marksCheckedCells());

    FormSystemOption& options = *built<FormSystemOption>();
    const auto switches = [this] {
        return m_options.at(0)->fieldText(L"SystemOptionEnabled") + L"," +
               m_options.at(1)->fieldText(L"SystemOptionEnabled");
    };
    // The comparison is exact: "yes" in lower case does not count as on. A click on the other row
    // leaves the text as it is, and a click on its own row turns it into "Yes", as for an entry
    // that was off.
    m_options.at(1)->setFieldText(L"SystemOptionEnabled", L"yes");
    EXPECT_EQ(options.cellCheckState(0, 1), 0);
    const auto list = options.listWindow();
    const int rowHeight = list->rowHeight();
    click(*list, 50, rowHeight + rowHeight / 2);
    EXPECT_EQ(switches(), L"No,yes");
    click(*list, 50, 2 * rowHeight + rowHeight / 2);
    EXPECT_EQ(switches(), L"No,Yes");
    // Five row heights down lies below both entries, yet the click goes to the last one and
    // switches it off. This differs from the colour page, where such a click clears the selection.
    click(*list, 50, 5 * rowHeight);
    EXPECT_EQ(switches(), L"No,No");
    EXPECT_FALSE(options.marksCheckedCells());
    EXPECT_FALSE(options.columnEnabled(0) != true);

    QuorbitFormSound& sounds = *built<QuorbitFormSound>();
    // Switching the first sound on leaves the second on as well, so sounds are independent of each
    // other, unlike extensometers.
    sounds.rowClicked(1, 0, 1, 0, 0, 0);
    EXPECT_EQ(m_sounds.at(0)->fieldText(L"SoundEnabled"), L"Yes");
    EXPECT_EQ(m_sounds.at(1)->fieldText(L"SoundEnabled"), L"Yes");
    EXPECT_TRUE(sounds.dragsHorizontally());
    EXPECT_FALSE(sounds.headerLeftAligned(0));
    EXPECT_TRUE(sounds.headerLeftAligned(1));
}

TEST_F(ListPages, BuildsPlaceTheListPickerAndButtonsAndEveryColourBuildClearsTheSelection) {
    // Marked before the page exists, to show that the build itself clears a selection left in the
    // records.
    m_colours.at(0)->setFieldText(L"ColorIsSel", L"1");
    const SmartCountedPtr<FormColor> colours = built<FormColor>(1500, 700);
    EXPECT_EQ(m_prompt.text(), L"ColorsSettings");
    EXPECT_EQ(m_colours.at(0)->fieldText(L"ColorIsSel"), L"0");
    const auto list = colours->listWindow();
    // The list keeps a margin of 10 above and below: 700 - 2 * 10 = 680.
    EXPECT_EQ(std::vector<int>({list->x(), list->y(), list->width(), list->height()}),
              std::vector<int>({10, 10, 1280, 680}));
    EXPECT_EQ(list->backgroundColour().m_green, 255);
    EXPECT_EQ(list->borderColour().m_green, 0);
    const auto picker = childrenOf<LayoutColorPickerWindow>(*colours).at(0);
    // The picker starts 10 after the list's right edge, less one pixel: 10 + 1280 + 10 - 1 = 1299.
    EXPECT_EQ(std::vector<int>({picker->x(), picker->y(), picker->width(), picker->height()}),
              std::vector<int>({10 + 1280 + 10 - 1, 10, 178, 514}));
    EXPECT_EQ(picker->backgroundColour().m_red, 128);
    ASSERT_EQ(picker->children().size(), 27u);
    // Swatch positions are relative to the picker, so comparing them with its width and height is
    // enough to show that none is cut off.
    for (const Window& swatch : picker->children()) {
        EXPECT_LE(swatch->x() + swatch->width(), picker->width());
        EXPECT_LE(swatch->y() + swatch->height(), picker->height());
    }
    m_colours.at(1)->setFieldText(L"ColorIsSel", L"1");
    // LoadFormAgain with code 300 builds the page again, and that build must clear the selection
    // just as the first one did.
    colours->handleEvent(ZendalDataGuid(L"LoadFormAgain"), 300, L"", L"", L"", L"", L"");
    EXPECT_EQ(m_colours.at(1)->fieldText(L"ColorIsSel"), L"0");

    const SmartCountedPtr<FormExtensometer> extensometers = built<FormExtensometer>();
    EXPECT_EQ(m_prompt.text(), L"ExtensometersSettings");
    std::vector<std::wstring> ids;
    int previousBottom = 0;
    for (const auto& button : standardButtons(*extensometers)) {
        ids.push_back(button->eventId().toWideString());
        EXPECT_EQ(button->x(), 1500 - 10 - button->width());
        // The id was pushed two lines earlier, so a size of 1 marks the first button, which sits
        // at 10. Later ones start 9 below the previous bottom: a button from 10 to 50 would put
        // the next at 59.
        EXPECT_EQ(button->y(), ids.size() == 1 ? 10 : previousBottom + 10 - 1);
        previousBottom = button->y() + button->height();
    }
    EXPECT_EQ(ids,
              (std::vector<std::wstring>{L"ExtensometerNew", L"ExtensometerEdit", L"ExtensometerDelete"}));
    // The list is as wide as its columns together, 100 + 100. The correction page follows the same
    // sum with 50 + 3 * 120 = 410, and the option page with 300 + 100 = 400.
    EXPECT_EQ(extensometers->listWindow()->width(), 200);

    const SmartCountedPtr<FormSLECSettings> slec = built<FormSLECSettings>();
    EXPECT_EQ(m_prompt.text(), L"SLECSettings");
    const auto buttons = childrenOf<ZendalLayoutListButtonBase>(*slec);
    ASSERT_EQ(buttons.size(), 1u);
    const auto import = standardButtons(*slec).at(0);
    EXPECT_EQ(import->eventId(), ZendalDataGuid(L"SLECImport"));
    EXPECT_EQ(buttons[0]->y(), 10);
    EXPECT_EQ(import->y(), 60);
    // Import button and list button share their right edge, although their widths may differ.
    EXPECT_EQ(import->x() + import->width(), buttons[0]->x() + buttons[0]->width());
    EXPECT_EQ(slec->listWindow()->width(), 410);

    for (const int width : {1500, 2400})
        EXPECT_EQ(built<QuorbitFormMessage>(width)->listWindow()->width(), width - 20);
    EXPECT_EQ(built<FormSystemOption>()->listWindow()->width(), 400);
}

// The emulated stand without its sample pipe.
class QuietEmulated : public HardwareEmulated {
public:
    explicit QuietEmulated(SampleQueue& samples) : HardwareEmulated(samples) {}
};

// Adds the users and contacts that the about page draws. The password strength is set by a static
// call and would carry over into later tests, so the destructor sets kInteractive again.
class AboutPage : public ListPages {
protected:
    AboutPage() { PasswordHash::setStrength(PasswordHash::Strength::kMinimum); }
    ~AboutPage() override { PasswordHash::setStrength(PasswordHash::Strength::kInteractive); }

    ZendalSecurityManager m_users;
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
    ContactInfoManager m_contacts;
    ZendalInstanceSeam<ContactInfoManager>::Scoped m_useContacts{&m_contacts};
};

TEST_F(AboutPage, ThePaintDrawsTheContactBlocksInPairsAndTheUserAtTheBottomRight) {
    phrase(L"AboutVersion", L"Version %s of %s");
    const auto contact = [this](int index, std::vector<std::pair<const wchar_t*, const wchar_t*>> fields) {
        for (const auto& [key, text] : fields)
            m_contacts.at(index)->setFieldText(key, text);
    };
    // The contact fields are blanked in all contacts first, so nothing the manager already holds
    // can appear among the drawn lines.
    for (int i = 0; i < m_contacts.count(); ++i)
        for (const wchar_t* key : {L"ContactName", L"ContactAddress1", L"ContactAddress2", L"ContactAddress3",
                                   L"ContactPhone", L"ContactEmail", L"ContactWebsite"})
            m_contacts.at(i)->setFieldText(key, L"");
    contact(0, {{L"ContactName", L"Maker"}, {L"ContactAddress1", L"Street 1"}, {L"ContactPhone", L"555"}});
    // A contact without a name is skipped entirely, phone included, and takes up no place: the
    // next named one moves into the right-hand column.
    contact(1, {{L"ContactPhone", L"unnamed"}});
    contact(2, {{L"ContactName", L"Dealer"}, {L"ContactWebsite", L"dealer.example"}});
    contact(3, {{L"ContactName", L"Third"}});
    SmartCountedPtr<ZendalSecurityUser> user(new ZendalSecurityUser);
    user->addField(L"cId", L"Tester", 0);
    user->addField(L"UserDisplayName", L"Ann Operator", 0);
    m_users.setCurrentUser(user);

    // Painted without being added to a window or built, so the force resolution text is filled in
    // by hand.
    QuorbitFormAbout page(0, 0, 1000, 700, L"");
    page.forceResolutionText = L"1.5e-03";
    // A different prompt is set first to prove that painting itself puts the page's own prompt
    // back.
    m_prompt.setPrompt(L"Other");
    const SmartCountedPtr<TextRecorder> dc(new TextRecorder);
    page.paintContent(dc);
    EXPECT_EQ(m_prompt.text(), L"AboutSettings");

    std::vector<std::wstring> drawn;
    // Each text is flattened to "left,top,right,bottom", L or R and the text. The line at top 10
    // is replaced by a marker, so the title's wording does not matter here.
    for (const TextRecorder::Text& text : dc->m_texts)
        drawn.push_back(std::to_wstring(text.left) + L"," + std::to_wstring(text.top) + L"," +
                        std::to_wstring(text.right) + L"," + std::to_wstring(text.bottom) +
                        (text.right_aligned ? L" R " : L" L ") + (text.top == 10 ? L"<title>" : text.text));
    // Blocks go in pairs, the second column starting at half the width of 1000. Empty fields take
    // no line, so Maker's phone follows its street directly. The next pair starts 20 below the
    // taller block: Maker ends at 218, Dealer at 198, and Third begins at 238. Resolution and user
    // name are right-aligned, ending 5 before the page's right edge.
    EXPECT_EQ(drawn, (std::vector<std::wstring>{
                         L"10,10,1000,42 L <title>",
                         L"10,42,1000,66 L Version 2.08.00 of 2024 July 01",
                         L"10,66,1000,90 L " + std::wstring(QuorbitFormAbout::kNotice),
                         L"10,90,1000,114 L 36",
                         L"10,158,1000,178 L Maker",
                         L"10,178,1000,198 L Street 1",
                         L"10,198,1000,218 L 555",
                         L"500,158,1000,178 L Dealer",
                         L"500,178,1000,198 L dealer.example",
                         L"10,238,1000,258 L Third",
                         L"790,645,995,665 R 1.5e-03",
                         L"790,675,995,695 R Ann Operator",
                     }));
}

TEST_F(AboutPage, TheVersionLineTakesTwoTextsAndStopsAt255Characters) {
    // The two texts fill the first two %s or %ls in order. A further %s, a %d and a trailing %
    // stay as written, %% becomes a single %, and a line of 300 characters is cut to 255.
    const struct {
        std::wstring phrase;
        std::wstring line;
    } cases[] = {
        {L"Version %s (%s)", L"Version 2.08.00 (2024 July 01)"},
        {L"%ls, released %ls", L"2.08.00, released 2024 July 01"},
        {L"100%% %s %d %s %s", L"100% 2.08.00 %d 2024 July 01 %s"},
        {L"no arguments", L"no arguments"},
        {L"trailing %", L"trailing %"},
        {std::wstring(300, L'x'), std::wstring(255, L'x')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuorbitFormAbout::versionLine(c.phrase), c.line) << Vantrel::Text::ToUtf8(c.phrase);
}

TEST_F(AboutPage, WithTheEmulatedStandOrNoBoardTheForceResolutionStaysAsItWas) {
    definePhrases({L"Hardware", L"WriteSettings", L"ReadSettings"});
    // Lives outside the loop because the emulated hardware is built on a reference to it.
    SampleQueue samples("AboutPageTestSamples", 0);
    // The second pass gives the manager an empty hardware pointer; the page must still build all
    // its buttons and leave the resolution text empty.
    for (const bool emulated : {true, false}) {
        HardwareManager hardware(emulated ? SmartCountedPtr<Hardware>(new QuietEmulated(samples))
                                          : SmartCountedPtr<Hardware>());
        // Declared after the manager, so the seam object is gone before the manager is destroyed
        // at the end of each pass.
        ZendalInstanceSeam<HardwareManager>::Scoped useHardware(&hardware);
        const SmartCountedPtr<QuorbitFormAbout> page(new QuorbitFormAbout(0, 0, 1000, 700, L""));
        m_top->addChild(Window(page));
        page->build();
        EXPECT_EQ(page->forceResolutionText, L"") << emulated;
        std::vector<std::wstring> ids;
        for (const auto& button : standardButtons(*page))
            ids.push_back(button->eventId().toWideString());
        EXPECT_EQ(ids, (std::vector<std::wstring>{L"Hardware", L"WriteSettings", L"ReadSettings"}));
        const auto buttons = standardButtons(*page);
        EXPECT_EQ(buttons[0]->x(), 10);
        // The first button sits in the lower left corner, 10 from either edge. Of the other two,
        // ReadSettings lies above WriteSettings although it comes later in the list.
        EXPECT_EQ(buttons[0]->y(), 700 - 10 - buttons[0]->height());
        EXPECT_LT(buttons[2]->y(), buttons[1]->y());
    }
}

} // namespace

namespace {

// Closing the option page posts a message to the product only if exitOnClose is set. The same page
// is closed twice, first with the flag at its initial value and then with it set, so the single
// Exit message must come from the second close.
TEST_F(ListPages, TheOptionPageAsksForExitWhenItIsLeftOnlyWhileItsFlagIsSet) {
    TarvishProductBasicDro product;
    ZendalInstanceSeam<TarvishProduct>::Scoped useProduct(&product);
    FormSystemOption page(0, 0, 800, 600, L"");
    page.onClose();
    EXPECT_TRUE(product.messages().empty());
    page.exitOnClose = true;
    page.onClose();
    ASSERT_EQ(product.messages().size(), 1u);
    EXPECT_EQ(product.messages().front()->id(), ZendalDataGuid(L"Exit"));
    EXPECT_EQ(product.messages().front()->code(), 300);
}

} // namespace
