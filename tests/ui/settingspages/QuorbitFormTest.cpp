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
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

class FixtureRecord : public SettingsRecord {
public:
    FixtureRecord() = default;
    FixtureRecord(const std::wstring& id, const std::wstring& name) {
        addField(L"cId", id, 0);
        addField(L"cName", name, 0);
        addField(L"Value", L"v-" + id, 1, 10, 10, 0);
    }
};

class FixtureManager : public SettingsCatalogue<FixtureManager, FixtureRecord> {
public:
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
    bool titleAsHeading() override { return m_titleAsHeading; }
    bool allowsEntryButton() override { return m_allowsButton; }
    bool isRounded() override { return m_rounded; }
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"FixtureTitle"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelFixture"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"cName"); }
    void afterCommit(RecordPtr record) override { m_committed.push_back(record->fieldText(L"cId")); }

    bool m_titleAsHeading = false;
    bool m_allowsButton = true;
    bool m_rounded = false;
    std::vector<std::wstring> m_committed;
};

class QuorbitFormTest : public ListButtonTest {
protected:
    QuorbitFormTest() : m_page(new FixturePage) {
        for (const wchar_t* key : {L"FixtureTitle", L"Value", L"cName", L"cId"})
            m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
                new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 150, 30, 1)));
        m_prompt.setPrompt(L"Before");
    }

    SmartCountedPtr<FixturePage::EntryButton> button() const {
        for (const Window& child : m_page->children())
            if (auto found = child.dynamicCast<FixturePage::EntryButton>())
                return found;
        return {};
    }
    std::wstring value(int index) { return m_records.at(index)->fieldText(L"Value"); }

    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    ManagerPrompt m_prompt;
    ZendalInstanceSeam<ManagerPrompt>::Scoped m_usePrompt{&m_prompt};
    FixtureManager m_records;
    ZendalInstanceSeam<FixtureManager>::Scoped m_useRecords{&m_records};
    SmartCountedPtr<FixturePage> m_page;
};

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
    EXPECT_EQ(selector->boundValue().get(), m_page->entryIndex.get());
    EXPECT_EQ(m_page->entryIndex->toInt(), 0);
    // Top right, 10 px in from both edges.
    EXPECT_EQ(selector->x(), 800 - 10 - selector->width());
    EXPECT_EQ(selector->y(), 10);
    EXPECT_EQ(selector->height(), 30);
    click(*selector, 5, 5);
    EXPECT_EQ(m_page->entryIndex->toInt(), 1);
}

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
    button()->handleEvent(L"SelFixture", LayoutCode::kRefresh, L"0", L"2", L"", L"", L"");
    ASSERT_EQ(m_page->entryIndex->toInt(), 2);
    const SmartCountedPtr<ZendalData> oldIndex = m_page->entryIndex;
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
    for (const Case& c : {Case{L"2", 2}, Case{L"-1", -1}, Case{L"x", 0}, Case{L"7", -1}, Case{L"3", -1},
                          Case{L"-2", -1}}) {
        FixtureManager records;
        ZendalInstanceSeam<FixtureManager>::Scoped use(&records);
        const SmartCountedPtr<FixturePage> page(new FixturePage);
        page->build();
        page->setFieldText(L"Value", L"typed");
        page->commitEntry(c.position);
        const std::string label = Vantrel::Text::ToUtf8(c.position);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(records.at(i)->fieldText(L"Value"), i == c.stored ? L"typed" : L"v-R" + std::to_wstring(i))
                << label << " record " << i;
        if (c.stored < 0)
            EXPECT_TRUE(page->m_committed.empty()) << label;
        else
            EXPECT_EQ(page->m_committed, std::vector<std::wstring>{L"R" + std::to_wstring(c.stored)}) << label;
    }

    FixtureManager none(0);
    ZendalInstanceSeam<FixtureManager>::Scoped useNone(&none);
    m_page->commitEntry(L"0");
    EXPECT_TRUE(m_page->m_committed.empty());
}

TEST_F(QuorbitFormTest, FieldTextReadsAndWritesTheUpperRowOfAKey) {
    m_page->fields.buildRows(*m_page, *m_records.at(0), 1, ZendalDataGuid(), false);
    m_page->fields.buildRows(*m_page, *m_records.at(1), 1, ZendalDataGuid(), false);
    EXPECT_EQ(m_page->fieldText(L"Value"), L"v-R0");
    m_page->setFieldText(L"Value", L"upper");
    EXPECT_EQ(m_page->fields.values()[0]->toWideString(), L"upper");
    EXPECT_EQ(m_page->fields.values()[1]->toWideString(), L"v-R1");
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
    void fillRect(int, int, int, int, NimbralOSColor) override { m_shapes.push_back("rect"); }
    std::vector<std::string> m_shapes;
};

TEST_F(QuorbitFormTest, ARoundedPageDrawsCornersOfRadius20) {
    const SmartCountedPtr<RoundedShapes> dc(new RoundedShapes);
    m_page->m_rounded = true;
    m_page->paintBackground(dc);
    m_page->paintBorder(dc);
    EXPECT_EQ(dc->m_shapes, (std::vector<std::string>{"fill 40", "outline 40 1"}));
}

// The display-format page offers the records after the one in use.
class DisplayFormatPage
    : public QuorbitForm<SmartCountedPtr<DisplayFormatSettings>, DisplayFormatManager, DisplayFormatSettings> {
public:
    DisplayFormatPage() : QuorbitForm(0, 0, 800, 600, L"") {}
};

TEST_F(QuorbitFormTest, TheDisplayFormatPageStoresIntoTheRecordItShows) {
    DisplayFormatManager formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped useFormats(&formats);
    ASSERT_EQ(formats.size(), 3);
    const std::wstring before = formats.at(1)->fieldText(L"cName");
    DisplayFormatPage page;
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
    CoordinatorHost::setPromptWriter({});
    RecordFormServices::install(nullptr);
    RunExportServices::setUnitLabelFunction(nullptr);
    RunExportServices::setUnitTextFunction(nullptr);
}

} // namespace
