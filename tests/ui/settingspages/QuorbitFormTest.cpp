/*
 * Exercises QuorbitForm, a page template that shows one record of a settings manager at a time and
 * stores typed text back into it. The fixtures place a manager, phrases, a prompt and journals
 * behind instance seams, where the page picks them up, and hang the page below the top window so
 * that list button events reach it. Tests then build the page or its rows, type through
 * setFieldText, and commit directly or by sending events. Results are read from two sides: the
 * records show what was stored, the page's rows and position show what is displayed. The position
 * is a counted data object that page and list button share.
 */
#include "SettingsPagesTestSupport.h"

#include "CoordinatorHost.h"
#include "DisplayFormatManager.h"
#include "InstallSettingsPages.h"
#include "ManagerPrompt.h"
#include "QuorbitForm.h"
#include "RecordFormServices.h"
#include "RunExportServices.h"
#include "SettingsCatalogue.h"
#include "SettingsRecord.h"
#include "ZendalAnalyticsManager.h"
#include "ZendalHistoryManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

// Fields added with 0 get no row on a built page. "Value", added with 1, is the single row the
// tests type into.
class FixtureRecord : public SettingsRecord {
public:
    FixtureRecord() = default;
    FixtureRecord(const std::wstring& id, const std::wstring& name) {
        addField(L"cId", id, 0);
        addField(L"cName", name, 0);
        // The text is derived from the id, so record 1 holds "v-R1" and a store into or load from
        // the wrong record shows up.
        addField(L"Value", L"v-" + id, 1, 10, 10, 0);
    }
};

class FixtureManager : public SettingsCatalogue<FixtureManager, FixtureRecord> {
public:
    // Ids count from zero: the default gives R0, R1 and R2, so 2 is the last valid position.
    // Passing 0 gives the empty manager.
    explicit FixtureManager(int records = 3) {
        for (int i = 0; i < records; ++i)
            addRecord(new FixtureRecord(L"R" + std::to_wstring(i), L"Entry " + std::to_wstring(i)));
    }
};

using FixtureForm = QuorbitForm<SmartCountedPtr<FixtureRecord>, FixtureManager, FixtureRecord>;

// A page as the settings catalogues make them: the title in the prompt, a list button over "cName".
class FixturePage : public FixtureForm {
public:
    FixturePage() : FixtureForm(0, 0, 800, 600, L"") {}
    // The switches behind this and the next two overrides must be set before the call that reads
    // them, build() or painting.
    bool titleAsHeading() override { return m_titleAsHeading; }
    bool allowsEntryButton() override { return m_allowsButton; }
    bool isRounded() override { return m_rounded; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"FixtureTitle"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelFixture"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"cName"); }
    // Keeps the id of the record handed to the hook, so a test sees which record was committed and
    // that a refused commit never gets here.
    void afterCommit(RecordPtr record) override { m_committed.push_back(record->fieldText(L"cId")); }

    bool m_titleAsHeading = false;
    bool m_allowsButton = true;
    bool m_rounded = false;
    std::vector<std::wstring> m_committed;
};

// Keeps a three-record manager in place for the page. A test that needs another number of records
// opens its own seam on top, and m_records is back in use once that seam's scope ends.
class QuorbitFormTest : public ListButtonTest {
protected:
    QuorbitFormTest() : m_page(new FixturePage) {
        // Rows throw on a key without a phrase definition, so these must be in place before
        // build().
        for (const wchar_t* key : {L"FixtureTitle", L"Value", L"cName", L"cId"})
            m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
                new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 150, 30, 1)));
        // A marker text: a test that still finds "Before" knows that the build left the prompt
        // alone.
        m_prompt.setPrompt(L"Before");
        // The list button tells the top window, which hands the event down to the page.
        m_top->addChild(Window(m_page));
    }

    // Finds the button by its type among the page's children. The result is null before a build
    // and on a page that offers no button, so check it before use where that can happen.
    SmartCountedPtr<FixturePage::EntryButton> button() const {
        for (const Window& child : m_page->children())
            if (auto found = child.dynamicCast<FixturePage::EntryButton>())
                return found;
        return {};
    }
    // Reads the fixture's own manager, not the page, so it shows stored text only. Records of a
    // manager local to a test are not seen here.
    std::wstring value(int index) { return m_records.at(index)->fieldText(L"Value"); }

    ZendiTextManager m_phrases;
    // Declared after the object it points to, as with the seams below. Members are destroyed in
    // reverse order, so the seam is gone before its object is.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    ManagerPrompt m_prompt;
    ZendalInstanceSeam<ManagerPrompt>::Scoped m_usePrompt{&m_prompt};
    FixtureManager m_records;
    ZendalInstanceSeam<FixtureManager>::Scoped m_useRecords{&m_records};
    SmartCountedPtr<FixturePage> m_page;
};

// setPrompt puts kind and heading back to the values of a fresh prompt, so a caller wanting others
// has to set them after the text.
TEST_F(QuorbitFormTest, ThePromptStartsEmptyAndSetPromptResetsKindAndHeading) {
    const ManagerPrompt fresh;
    EXPECT_EQ(fresh.kind, 23);
    EXPECT_EQ(fresh.heading, L"");
    EXPECT_EQ(fresh.text(), L"");
    EXPECT_EQ(fresh.name(), L"promptManager");
    EXPECT_EQ(ManagerPrompt::instance(), &m_prompt);

    m_prompt.kind = ManagerPrompt::kPullIcon;
    m_prompt.heading = L"Test";
    m_prompt.setPrompt(L"ChannelsSettings");
    EXPECT_EQ(m_prompt.kind, 23);
    EXPECT_EQ(m_prompt.heading, L"");
    EXPECT_EQ(m_prompt.text(), L"ChannelsSettings");
}

TEST_F(QuorbitFormTest, TheBuilderSetsThePromptRowsAndAButtonSharingThePosition) {
    m_page->build();
    EXPECT_EQ(m_prompt.text(), L"FixtureTitle");
    EXPECT_EQ(m_page->fields.textOf(L"Value"), L"v-R0");
    const NimbralOSColor background = ColorCatalogSource::current().colourOf(L"AppSettingsBackground");
    EXPECT_EQ(m_page->backgroundColour().m_green, background.m_green);
    EXPECT_EQ(m_page->textColour().m_blue, ColorCatalogSource::current().colourOf(L"AppSettingsText").m_blue);
    EXPECT_TRUE(m_page->scrollsContent());

    const auto selector = button();
    ASSERT_TRUE(selector);
    // Compares addresses, not numbers: both sides hold the same object, which is why the click
    // below moves the page's position from 0 to 1 without any copying.
    EXPECT_EQ(selector->boundValue().get(), m_page->entryIndex.get());
    EXPECT_EQ(m_page->entryIndex->toInt(), 0);
    // Top right, 10 px in from both edges.
    EXPECT_EQ(selector->x(), 800 - 10 - selector->width());
    EXPECT_EQ(selector->y(), 10);
    EXPECT_EQ(selector->height(), 30);
    click(*selector, 5, 5);
    EXPECT_EQ(m_page->entryIndex->toInt(), 1);
}

// With no records the build ends before it touches prompt, children or rows, and entryIndex stays
// null. Code that runs after a build can't assume a position.
TEST_F(QuorbitFormTest, TheBuilderLeavesAnEmptyManagersPageAsItWas) {
    FixtureManager none(0);
    ZendalInstanceSeam<FixtureManager>::Scoped useNone(&none);
    m_page->build();
    EXPECT_EQ(m_prompt.text(), L"Before");
    EXPECT_TRUE(m_page->children().empty());
    EXPECT_FALSE(m_page->entryIndex);
    EXPECT_TRUE(m_page->fields.values().empty());
}

TEST_F(QuorbitFormTest, ThePromptIsSetBeforeTheRowsExist) {
    // The field is added with 1 and so needs a row, but its key has no phrase definition, which
    // makes the build throw. The prompt has already changed by then and isn't put back.
    m_records.at(0)->addField(L"NoPhrase", L"x", 1);
    EXPECT_THROW(m_page->build(), BaseException);
    EXPECT_EQ(m_prompt.text(), L"FixtureTitle");
}

TEST_F(QuorbitFormTest, AHeadingTitleLeavesThePromptAndAPageWithoutAnEntryListGetsNoButton) {
    m_page->m_titleAsHeading = true;
    m_page->m_allowsButton = false;
    m_page->build();
    EXPECT_EQ(m_prompt.text(), L"Before");
    EXPECT_FALSE(button());
    // The title is the first row, so the first field starts below its rule.
    EXPECT_EQ(m_page->fields.keys(), std::vector<ZendalDataGuid>{ZendalDataGuid(L"Value")});
}

TEST_F(QuorbitFormTest, ARebuildStartsTheRowsAfreshAtTheFirstEntry) {
    m_page->build();
    // Old and new position travel as text1 and text2, here a move from 0 to 2.
    button()->handleEvent(L"SelFixture", LayoutCode::kRefresh, L"0", L"2", L"", L"", L"");
    ASSERT_EQ(m_page->entryIndex->toInt(), 2);
    // Holding the old object keeps its memory in use, so the new position can't get the same
    // address and the pointer comparison below means something.
    const SmartCountedPtr<ZendalData> oldIndex = m_page->entryIndex;
    // Old children are marked, a frame update runs, and then the page is built again. One row is
    // expected afterwards, not the old and the new one together.
    m_page->markChildrenForRemoval();
    m_page->updateFrame();
    m_page->build();
    EXPECT_EQ(m_page->fields.values().size(), 1u);
    EXPECT_EQ(m_page->entryIndex->toInt(), 0);
    EXPECT_NE(m_page->entryIndex.get(), oldIndex.get());
    m_page->setFieldText(L"Value", L"typed");
    m_page->commitEntry(L"0");
    EXPECT_EQ(value(0), L"typed");
}

TEST_F(QuorbitFormTest, CommitStoresIntoTheShownRecordAtAValidPosition) {
    struct Case {
        const wchar_t* position;
        int stored; // -1: nothing
    };
    // The position arrives as text. "x" reads as 0 and stores into the first record; "3" is one
    // past the last index, 2, and is refused like the negative ones.
    for (const Case& c : {Case{L"2", 2}, Case{L"-1", -1}, Case{L"x", 0}, Case{L"7", -1}, Case{L"3", -1},
                          Case{L"-2", -1}}) {
        // New records and a new page for each case, so text stored by one case can't pass for the
        // result of the next.
        FixtureManager records;
        ZendalInstanceSeam<FixtureManager>::Scoped use(&records);
        const SmartCountedPtr<FixturePage> page(new FixturePage);
        page->build();
        page->setFieldText(L"Value", L"typed");
        page->commitEntry(c.position);
        const std::string label = Vantrel::Text::ToUtf8(c.position);
        // Looks at all three records, so a store into a wrong one fails too. For "2", records 0
        // and 1 must still read "v-R0" and "v-R1".
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(records.at(i)->fieldText(L"Value"), i == c.stored ? L"typed" : L"v-R" + std::to_wstring(i))
                << label << " record " << i;
        if (c.stored < 0)
            EXPECT_TRUE(page->m_committed.empty()) << label;
        else
            EXPECT_EQ(page->m_committed, std::vector<std::wstring>{L"R" + std::to_wstring(c.stored)}) << label;
    }

    // In an empty manager even position 0 is out of range, so nothing is committed.
    FixtureManager none(0);
    ZendalInstanceSeam<FixtureManager>::Scoped useNone(&none);
    m_page->commitEntry(L"0");
    EXPECT_TRUE(m_page->m_committed.empty());
}

TEST_F(QuorbitFormTest, FieldTextReadsAndWritesTheUpperRowOfAKey) {
    // Calling buildRows twice gives two rows with the same key, the upper from record 0 and the
    // lower from record 1. Reads and writes by key reach the upper one.
    m_page->fields.buildRows(*m_page, *m_records.at(0), 1, ZendalDataGuid(), false);
    m_page->fields.buildRows(*m_page, *m_records.at(1), 1, ZendalDataGuid(), false);
    EXPECT_EQ(m_page->fieldText(L"Value"), L"v-R0");
    m_page->setFieldText(L"Value", L"upper");
    EXPECT_EQ(m_page->fields.values()[0]->toWideString(), L"upper");
    EXPECT_EQ(m_page->fields.values()[1]->toWideString(), L"v-R1");
    // Writing to a key without a row is ignored and creates none; reading it gives an empty text.
    m_page->setFieldText(L"Missing", L"x");
    EXPECT_EQ(m_page->fieldText(L"Missing"), L"");
}

// Records the rounded shapes as "operation diameter".
class RoundedShapes : public NimbralOSDeviceContext {
public:
    void fillRoundRectSmooth(int, int, int, int, int diameter, NimbralOSColor) override {
        m_shapes.push_back("fill " + std::to_string(diameter));
    }
    void drawRoundRectSmooth(int, int, int, int, int diameter, NimbralOSColor, int pen) override {
        m_shapes.push_back("outline " + std::to_string(diameter) + " " + std::to_string(pen));
    }
    // Plain rectangles are noted as well, so a square background drawn beside the rounded one
    // would break the comparison.
    void fillRect(int, int, int, int, NimbralOSColor) override { m_shapes.push_back("rect"); }
    std::vector<std::string> m_shapes;
};

TEST_F(QuorbitFormTest, ARoundedPageDrawsCornersOfRadius20) {
    const SmartCountedPtr<RoundedShapes> dc(new RoundedShapes);
    m_page->m_rounded = true;
    m_page->paintBackground(dc);
    m_page->paintBorder(dc);
    // The calls take a diameter, so radius 20 appears as 40. The last 1 is the outline's pen.
    EXPECT_EQ(dc->m_shapes, (std::vector<std::string>{"fill 40", "outline 40 1"}));
}

// The display-format page offers the records after the one in use.
class DisplayFormatPage
    : public QuorbitForm<SmartCountedPtr<DisplayFormatSettings>, DisplayFormatManager, DisplayFormatSettings> {
public:
    DisplayFormatPage() : QuorbitForm(0, 0, 800, 600, L"") {}
};

// Positions on this page are one less than the record index: position 1 stores into record 2, and
// record 1 keeps its name. With three formats the page offers positions 0 and 1.
TEST_F(QuorbitFormTest, TheDisplayFormatPageStoresIntoTheRecordItShows) {
    DisplayFormatManager formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped useFormats(&formats);
    ASSERT_EQ(formats.size(), 3);
    const std::wstring before = formats.at(1)->fieldText(L"cName");
    DisplayFormatPage page;
    // A stand-alone record supplies just the "cName" row, so the page gets its row without a full
    // build.
    SettingsRecord row;
    row.addField(L"cName", L"name", 1);
    page.fields.buildRows(page, row, 1, ZendalDataGuid(), false);
    page.setFieldText(L"cName", L"Stored");
    page.commitEntry(L"1");
    EXPECT_EQ(formats.at(2)->fieldText(L"cName"), L"Stored");
    EXPECT_EQ(formats.at(1)->fieldText(L"cName"), before);
}

TEST_F(QuorbitFormTest, TheInstalledPromptWriterSetsTheManagerPrompt) {
    InstallSettingsPages();
    CoordinatorHost host;
    host.setManagerPrompt(L"Setup");
    EXPECT_EQ(m_prompt.text(), L"Setup");
    // The install sets static hooks that outlast the test, so they are cleared by hand. The check
    // above is an EXPECT, which lets these lines run even when it fails; an ASSERT would skip
    // them.
    CoordinatorHost::setPromptWriter({});
    RecordFormServices::install(nullptr);
    RunExportServices::setUnitLabelFunction(nullptr);
    RunExportServices::setUnitTextFunction(nullptr);
}

// The page's commands, with journals that keep what they were told.
class CountingAnalytics : public ZendalAnalyticsManager {
public:
    void countUse(const ZendalDataGuid& action) override { m_uses.push_back(action.toWideString()); }
    std::vector<std::wstring> m_uses;
};
class CountingHistory : public ZendalHistoryManager {
public:
    void addEntry(const ZendalDataGuid& action) override { m_actions.push_back(action.toWideString()); }
    std::vector<std::wstring> m_actions;
};

// A child that takes every event.
class GreedyChild : public ZendalLayoutWindow {
public:
    GreedyChild() : ZendalLayoutWindow(0, 0, 10, 10, L"greedy") {}
    // Claims every id and code, which lets a test show that children are asked before the page
    // acts.
    int handleEvent(const ZendalDataGuid&, int, std::wstring, std::wstring, std::wstring, std::wstring,
                    std::wstring) override {
        return LayoutCode::kEventHandledUsual;
    }
};

class QuorbitFormEventTest : public QuorbitFormTest {
protected:
    int send(const wchar_t* id, const wchar_t* text1 = L"", const wchar_t* text2 = L"",
             int code = LayoutCode::kEvent) {
        return m_page->handleEvent(ZendalDataGuid(id), code, text1, text2, L"", L"", L"");
    }
    // Needs a position object, so call it only after a build that found records.
    int position() const { return m_page->entryIndex->toInt(); }
    std::wstring shown() const { return m_page->fieldText(L"Value"); }
    // Moves the position directly and reloads the rows from that record. Text typed before is
    // dropped, not stored.
    void showAt(int index) {
        m_page->entryIndex->fromInt(index);
        send(L"LoadDataAgain");
    }

    CountingAnalytics m_analytics;
    ZendalInstanceSeam<ZendalAnalyticsManager>::Scoped m_useAnalytics{&m_analytics};
    CountingHistory m_history;
    ZendalInstanceSeam<ZendalHistoryManager>::Scoped m_useHistory{&m_history};
};

// An empty "Value" fails the checks. Done then answers handled and stores nothing, while a
// successful Done answers not handled; both are journalled.
TEST_F(QuorbitFormEventTest, DoneStoresWhenTheChecksPassAndIsJournalledEitherWay) {
    m_page->build();
    m_page->setFieldText(L"Value", L"typed");
    EXPECT_EQ(send(L"Done"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(value(0), L"typed");
    m_page->setFieldText(L"Value", L"");
    EXPECT_EQ(send(L"Done"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(value(0), L"typed");
    EXPECT_EQ(m_analytics.m_uses, (std::vector<std::wstring>{L"Done", L"Done"}));
    EXPECT_EQ(m_history.m_actions, m_analytics.m_uses);

    // Code 301 is not the page's; a child that takes the event keeps it from the page.
    m_page->setFieldText(L"Value", L"other");
    EXPECT_EQ(send(L"Done", L"", L"", 301), LayoutCode::kEventNotHandled);
    m_page->addChild(Window(new GreedyChild));
    EXPECT_EQ(send(L"Done"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(value(0), L"typed");
    // Still the two entries from before: neither the foreign code nor the event taken by the child
    // was journalled.
    EXPECT_EQ(m_analytics.m_uses.size(), 2u);
}

// Without a position object, Done takes the record index from text1. "9" is refused and "2" stores
// into record 2, though the row was filled from record 0; the return value is the same in both
// cases.
TEST_F(QuorbitFormEventTest, DoneOnAPageBuiltWithoutRecordsStoresByText1ThroughTheCheckedCommit) {
    FixtureManager none(0);
    {
        ZendalInstanceSeam<FixtureManager>::Scoped useNone(&none);
        m_page->build();
        EXPECT_EQ(send(L"Done", L"0"), LayoutCode::kEventNotHandled);
    }
    ASSERT_FALSE(m_page->entryIndex);
    // The inner seam has ended, so the page works on m_records again. The row is made by hand
    // because another build would create the position object.
    m_page->fields.buildRows(*m_page, *m_records.at(0), 1, ZendalDataGuid(), false);
    m_page->setFieldText(L"Value", L"typed");
    EXPECT_EQ(send(L"Done", L"9"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(value(2), L"v-R2");
    EXPECT_EQ(send(L"Done", L"2"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(value(2), L"typed");
}

TEST_F(QuorbitFormEventTest, NextWrapsAfterTheLastAndARefusedCheckKeepsThePosition) {
    m_page->build();
    showAt(2);
    m_page->setFieldText(L"Value", L"two");
    // Stores before it moves: "two" goes into record 2, then the position wraps from 2 to 0 and
    // the rows load "v-R0".
    EXPECT_EQ(send(L"NextEntry-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(value(2), L"two");
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(shown(), L"v-R0");
    m_page->setFieldText(L"Value", L"");
    EXPECT_EQ(send(L"NextEntry-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(value(0), L"v-R0");
}

// The typed text stays in the row without a reload. NextEntry differs: it wraps from 0 to 0 and
// stores the text on the way.
TEST_F(QuorbitFormEventTest, GoToEndAndDeleteWithOneRecordDoNothing) {
    FixtureManager one(1);
    ZendalInstanceSeam<FixtureManager>::Scoped useOne(&one);
    m_page->build();
    m_page->setFieldText(L"Value", L"typed");
    EXPECT_EQ(send(L"GoToEndOfList-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(send(L"DeleteEntry-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(one.size(), 1);
    EXPECT_EQ(shown(), L"typed");
    EXPECT_EQ(send(L"NextEntry-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(one.at(0)->fieldText(L"Value"), L"typed");
    EXPECT_EQ(position(), 0);
}

// Deleting the last entry, 2 of 0 to 2, shows the one before it, at 1. Deleting the first keeps
// position 0, where R1 has moved up.
TEST_F(QuorbitFormEventTest, DeleteRemovesTheShownEntryAndShowsItsNeighbour) {
    m_page->build();
    EXPECT_EQ(send(L"GoToEndOfList-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(send(L"DeleteEntry-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(m_records.size(), 2);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(shown(), L"v-R1");

    showAt(0);
    send(L"DeleteEntry-zodi");
    EXPECT_EQ(m_records.size(), 1);
    EXPECT_EQ(m_records.at(0)->fieldText(L"cId"), L"R1");
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(shown(), L"v-R1");
}

TEST_F(QuorbitFormEventTest, TheSelectionStoresTheOldEntryAndShowsTheNewOneOnlyWhenOffered) {
    m_page->build();
    m_page->setFieldText(L"Value", L"zero");
    EXPECT_EQ(send(L"SelFixture", L"0", L"1"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(value(0), L"zero");
    EXPECT_EQ(shown(), L"v-R1");
    EXPECT_EQ(position(), 1);

    struct Case {
        const wchar_t* text2;
        const wchar_t* shown;
    };
    // Positions outside 0 to 2 leave row and position alone. "x" reads as 0, so the page moves to
    // the first entry, which holds the "zero" stored above.
    for (const Case& c : {Case{L"-1", L"kept"}, Case{L"3", L"kept"}, Case{L"-2", L"kept"}, Case{L"x", L"zero"}}) {
        // Starts each case from entry 1 again with the same typed text, whatever the case before
        // left behind.
        showAt(1);
        m_page->setFieldText(L"Value", L"kept");
        EXPECT_EQ(send(L"SelFixture", L"1", c.text2), LayoutCode::kEventHandledUsual);
        EXPECT_EQ(shown(), c.shown) << Vantrel::Text::ToUtf8(c.text2);
        EXPECT_EQ(position(), std::wstring(c.shown) == L"kept" ? 1 : 0) << Vantrel::Text::ToUtf8(c.text2);
    }
}

// The button steps the same position object the page uses. After a refused step it must read 0
// again, or the next store would go into a record that isn't shown.
TEST_F(QuorbitFormEventTest, AStepRefusedByTheChecksLeavesTheSharedPositionOnTheShownRecord) {
    m_page->build();
    m_page->setFieldText(L"Value", L"");
    click(*button(), 5, 5);
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(button()->boundValue()->toInt(), 0);
    m_page->setFieldText(L"Value", L"typed");
    click(*button(), 5, 5);
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(value(0), L"typed");
    EXPECT_EQ(shown(), L"v-R1");
}

TEST_F(QuorbitFormEventTest, ApplyAllCopiesFlaggedFieldsIntoTheFollowingEntriesOnly) {
    FixtureManager four(4);
    ZendalInstanceSeam<FixtureManager>::Scoped useFour(&four);
    m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
        new ZendiTextPhraseDefinition(ZendalDataGuid(L"Other"), 20, 150, 30, 1)));
    // The flag is set on "Value" in every record, while "Other" stays without it. Both must be in
    // place before the build makes the rows.
    for (int i = 0; i < 4; ++i) {
        four.at(i)->atKey(L"Value")->setFlags(RecordFormFields::kApplyToAllFlag);
        four.at(i)->addField(L"Other", L"o-" + std::to_wstring(i), 1);
    }
    m_page->build();
    showAt(1);
    m_page->setFieldText(L"Value", L"shared");
    m_page->setFieldText(L"Other", L"own");
    EXPECT_EQ(send(L"ApplyAll"), LayoutCode::kEventHandledUsual);
    // Applied from entry 1, the flagged text reaches entries 2 and 3 but not 0, which lies before
    // it. The unflagged "own" is stored in entry 1 alone.
    const std::vector<std::wstring> values{L"v-R0", L"shared", L"shared", L"shared"};
    const std::vector<std::wstring> others{L"o-0", L"own", L"o-2", L"o-3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(four.at(i)->fieldText(L"Value"), values[i]) << i;
        EXPECT_EQ(four.at(i)->fieldText(L"Other"), others[i]) << i;
    }
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(m_page->fieldText(L"Other"), L"own");
}

// LoadDataAgain refills the rows of the current entry, whereas LoadFormAgain builds the page anew
// with a new position object at 0.
TEST_F(QuorbitFormEventTest, ReloadsDropTypedTextAndTheRebuildStartsAtTheFirstEntry) {
    m_page->build();
    showAt(2);
    m_page->setFieldText(L"Value", L"typed");
    send(L"LoadDataAgain");
    EXPECT_EQ(shown(), L"v-R2");
    const SmartCountedPtr<ZendalData> oldIndex = m_page->entryIndex;
    EXPECT_EQ(send(L"LoadFormAgain"), LayoutCode::kEventHandledUsual);
    EXPECT_NE(m_page->entryIndex.get(), oldIndex.get());
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(shown(), L"v-R0");
}

TEST_F(QuorbitFormEventTest, TheDisplayFormatPageNeverDeletesTheFormatInUseNorShowsPastItsList) {
    DisplayFormatManager formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped useFormats(&formats);
    const std::wstring currentKey = formats.at(0)->recordKey().toWideString();
    DisplayFormatPage page;
    SettingsRecord row;
    row.addField(L"cName", L"name", 1);
    page.fields.buildRows(page, row, 1, ZendalDataGuid(), false);
    // The page isn't built here, so the position is supplied by hand. Position 1 stands for record
    // 2, the last format.
    page.entryIndex = SmartCountedPtr<ZendalData>(new ZendalDataNumber4(1));
    const auto sendTo = [&page](const wchar_t* id, const wchar_t* text1 = L"", const wchar_t* text2 = L"") {
        return page.handleEvent(ZendalDataGuid(id), LayoutCode::kEvent, text1, text2, L"", L"", L"");
    };
    page.setFieldText(L"cName", L"Imperial");
    sendTo(L"NextEntry-zodi");
    EXPECT_EQ(formats.at(2)->fieldText(L"cName"), L"Imperial");
    // Just two positions are offered for three formats, so the step from 1 wraps to 0.
    EXPECT_EQ(page.entryIndex->toInt(), 0);

    // Two rounds take the list from three formats to one. The third finds nothing it may delete,
    // yet still answers handled.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(sendTo(L"DeleteEntry-zodi"), LayoutCode::kEventHandledUsual);
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats.at(0)->recordKey().toWideString(), currentKey);
    // Position 0 now maps past the list: nothing loads, nothing is stored, nothing throws.
    page.setFieldText(L"cName", L"typed");
    EXPECT_EQ(sendTo(L"SelFixture", L"0", L"1"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(sendTo(L"LoadDataAgain"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(sendTo(L"GoToEndOfList-zodi"), LayoutCode::kEventHandledUsual);
    EXPECT_EQ(sendTo(L"Done"), LayoutCode::kEventNotHandled);
    EXPECT_EQ(page.fieldText(L"cName"), L"typed");
    EXPECT_NE(formats.at(0)->fieldText(L"cName"), L"typed");
}

} // namespace
