/*
 * Checks the settings pages that are made by name and the display format page in particular. One
 * test asks the coordinator host for each page name and compares the class and title that come
 * back. The others drive the display format page, whose positions stand for stored notations:
 * storing an entry also makes it the current notation, and deleting one leaves fewer positions to
 * choose from. The fixture keeps the pages installed and its own managers in the seams for the
 * length of a test.
 */
#include "PagesTestFixture.h"

#include "ApplicationManager.h"
#include "CatalogueSettingsPage.h"
#include "CoordinatorHost.h"
#include "DisplayFormatKeys.h"
#include "DisplayFormatManager.h"
#include "FormDisplayFormatSettings.h"
#include "InstallSettingsPages.h"
#include "NewExtensometerManager.h"
#include "RecordFormServices.h"
#include "RunExportServices.h"
#include "SettingsRecord.h"
#include "SquarenessManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

// Gives every test its own phrases and display formats. Only the DistanceFlag field has a phrase
// from the start, which is enough for a page with that single row; a test that builds the full
// page must define the other keys itself.
class CataloguePages : public ListButtonTest {
protected:
    CataloguePages() {
        m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(L"DistanceFlag"), 20, 150, 30, 1)));
    }

    // Keeps the page names registered while the fixture lives, which is what lets the host make
    // them below.
    ScopedSettingsPagesInstall m_installed;

    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
};

// The title key each page shows in the prompt, through the page's own question.
template <class Page> std::wstring TitleOf(const Window& window) {
    // A page of another class gives a null pointer here. The placeholder text turns that into a
    // readable mismatch, where calling titleKey() would crash.
    const auto page = window.dynamicCast<Page>();
    return page ? page->titleKey().toWideString() : L"<other class>";
}

// Looks up five names and then clones each page twice. The clones must be separate objects of the
// same class.
TEST_F(CataloguePages, EachPageNameMakesItsPageAndANewInstanceIsAnotherUnbuiltPage) {
    using Settings = CatalogueSettingsPage<ApplicationSettings, ApplicationManager>;
    using Squareness = CatalogueSettingsPage<SquarenessSettings, SquarenessManager>;
    using NewExtensometer = CatalogueSettingsPage<Extensometer, NewExtensometerManager>;
    CoordinatorHost host;
    // Each row carries the title function for the class it expects, so the title check also checks
    // the class. Two of the names lead to the same extensometer page class and the same title.
    const struct {
        const wchar_t* name;
        std::wstring (*title)(const Window&);
        const wchar_t* expected;
    } cases[] = {
        {L"FormApplicationSettings", TitleOf<Settings>, L"ApplicationSettings"},
        {L"FormSquareness", TitleOf<Squareness>, L"Squareness-zodi"},
        {L"FormNewExtensometer", TitleOf<NewExtensometer>, L"NewExtensometerHeader"},
        {L"FormEditExtensometer", TitleOf<NewExtensometer>, L"NewExtensometerHeader"},
        {L"FormDisplayFormatSettings", TitleOf<FormDisplayFormatSettings>, L"DisplayFormatsSettings"},
    };
    for (const auto& c : cases) {
        const std::string label = Vantrel::Text::ToUtf8(c.name);
        const Window page = host.makePart(c.name, 640, 480);
        ASSERT_TRUE(page) << label;
        EXPECT_EQ(c.title(page), c.expected) << label;
        EXPECT_EQ(page->width(), 640) << label;
        // The extra child is there so that the check on first->children() means something: a clone
        // that copied its source's children would not be empty.
        page->addChild(Window(new ZendalLayoutWindow(0, 0, 5, 5, L"row")));
        const Window first = page->createInstance();
        const Window second = page->createInstance();
        ASSERT_TRUE(first && second) << label;
        EXPECT_NE(first.get(), second.get()) << label;
        EXPECT_NE(first.get(), page.get()) << label;
        EXPECT_EQ(c.title(first), c.expected) << label;
        EXPECT_TRUE(first->children().empty()) << label;
    }
    // These two answers are particular to the squareness page, so they are checked outside the
    // table: it allows no entry button, and the id it reports for one is SelChannel.
    const auto squareness = host.makePart(L"FormSquareness", 10, 10).dynamicCast<Squareness>();
    ASSERT_TRUE(squareness);
    EXPECT_FALSE(squareness->allowsEntryButton());
    EXPECT_EQ(squareness->entryButtonId(), ZendalDataGuid(L"SelChannel"));
}

// Position 0 stands for the metric notation and position 1 for the imperial one. The page opens on
// whichever the current notation names.
TEST_F(CataloguePages, TheDisplayFormatPageOpensOnTheSystemInUseAndAStoreMakesItTheCurrentNotation) {
    FormDisplayFormatSettings page(0, 0, 800, 600, L"");
    m_formats.currentNotation()->setFieldText(L"SystemOfUnits", L"EnglishImperialUnits");
    EXPECT_EQ(page.firstEntryIndex(), 1);
    m_formats.currentNotation()->setFieldText(L"SystemOfUnits", L"MetricSIUnits");
    EXPECT_EQ(page.firstEntryIndex(), 0);

    // A record with one field is enough to give the page a DistanceFlag row, so the store can be
    // tested without building the whole page.
    SettingsRecord row;
    row.addField(L"DistanceFlag", L"", 1);
    page.fields.buildRows(page, row, 1, ZendalDataGuid(), false);
    page.setFieldText(L"DistanceFlag", L"Distin");
    const std::wstring siBefore = m_formats.at(1)->fieldText(L"DistanceFlag");
    // Record 0 is the current notation, so a position is stored one record further on: position 1
    // goes to record 2. Record 1 must keep the text it had before.
    page.commitEntry(L"1");
    EXPECT_EQ(m_formats.at(2)->fieldText(L"DistanceFlag"), L"Distin");
    EXPECT_EQ(m_formats.at(1)->fieldText(L"DistanceFlag"), siBefore);
    // The whole notation is carried over to the current one, not just the field that was edited,
    // so every key is compared.
    for (const wchar_t* const key : DisplayFormatKeys)
        EXPECT_EQ(m_formats.at(0)->fieldText(key), m_formats.at(2)->fieldText(key)) << Vantrel::Text::ToUtf8(key);
}

// Starts with three records, the current notation and two stored ones, and deletes the first
// stored one through the page.
TEST_F(CataloguePages, AfterADisplayFormatIsDeletedTheRebuiltPageSkipsThePositionItNoLongerOffers) {
    m_formats.currentNotation()->setFieldText(L"SystemOfUnits", L"MetricSIUnits");
    // Every row's key has its phrase, as the program's text definitions give them.
    const auto notation = m_formats.currentNotation();
    for (std::int32_t field = 0; field < notation->size(); ++field)
        m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(notation->at(field)->key(), 20, 150, 30, 1)));
    // Held by a counted pointer because the window tree takes a share in it as well; a page on the
    // stack could not be handed over like that.
    const SmartCountedPtr<FormDisplayFormatSettings> page(new FormDisplayFormatSettings(0, 0, 800, 600, L""));
    m_top->addChild(Window(page));
    page->build();
    // The two stored notations get different texts, so the test can tell afterwards which one
    // survived.
    m_formats.at(1)->setFieldText(L"DistanceFlag", L"Distmm");
    m_formats.at(2)->setFieldText(L"DistanceFlag", L"Distin");
    const auto send = [&page](const wchar_t* id) {
        return page->handleEvent(ZendalDataGuid(id), 300, L"", L"", L"", L"", L"");
    };
    EXPECT_EQ(send(L"DeleteEntry-zodi"), 6202);
    ASSERT_EQ(m_formats.size(), 2) << "the stored SI notation went";
    // The second pass rebuilds a page that has already been rebuilt, which would show a position
    // or button left over from the first pass.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        EXPECT_EQ(send(L"LoadFormAgain"), 6202);
        m_top->updateFrame();
        // The buttons are collected again on every pass, since pointers kept from before a rebuild
        // could refer to buttons the page no longer shows.
        std::vector<SmartCountedPtr<FormDisplayFormatSettings::EntryButton>> buttons;
        for (const auto& child : page->children())
            if (const auto button = child.dynamicCast<FormDisplayFormatSettings::EntryButton>())
                buttons.push_back(button);
        ASSERT_EQ(buttons.size(), 1u);
        // After the deletion the imperial notation has moved from record 2 to record 1. Position 0
        // must therefore load "Distin", where it stood for the metric notation before.
        click(*buttons[0], 5, 5);
        EXPECT_EQ(page->entryIndex->toInt(), 0) << "the one position offered";
        EXPECT_EQ(page->fieldText(L"DistanceFlag"), L"Distin") << "the imperial notation";
        buttons[0]->paint(m_dc);
    }
}

} // namespace
