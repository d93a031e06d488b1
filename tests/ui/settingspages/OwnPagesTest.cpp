/*
 * Runs settings pages against managers that live in the test, swapped in through scoped instance
 * seams. Pages are mostly made by class name through a CoordinatorHost, hung under the top window
 * and built; the tests then send them named events and look at the records, the buttons and the
 * selected entry. A manager and its seam have to exist before the page that works on them. Two
 * pages are constructed directly, to call their commitEntry without any event.
 */
#include "PagesTestFixture.h"

#include "CoordinatorHost.h"
#include "ErrorCorrectionManager.h"
#include "FormErrorCorrectionSettings.h"
#include "FormSLECSettings.h"
#include "InstallSettingsPages.h"
#include "LoadsManager.h"
#include "NLECCalManager.h"
#include "NimbralOSDateTime.h"
#include "PasswordHash.h"
#include "QuorbitChannelManager.h"
#include "QuorbitDimensionManager.h"
#include "QuorbitFormAbout.h"
#include "QuorbitFormChannels.h"
#include "QuorbitFormDimensions.h"
#include "QuorbitRegistrationManager.h"
#include "RecordFormServices.h"
#include "RunExportServices.h"
#include "SLECManager.h"
#include "SquarenessManager.h"
#include "ZendalLayoutButton.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

// A clock that always reads the same moment.
class FixedDateTime : public NimbralOSDateTime {
public:
    std::wstring toDisplayText() const override { return L"16/12/2026 18:30:00"; }
};
// Hands out the fixed clock in place of a running one, so the registration stamp can be compared
// as an exact text.
class DatingOSMain : public FrameworkOSMain {
public:
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new FixedDateTime);
    }
};

class OwnPages : public PagesTest {
protected:
    OwnPages() { PasswordHash::setStrength(PasswordHash::Strength::kMinimum); }
    // The strength is a static setting that outlives the fixture. It is put to kInteractive here,
    // whatever it was before the constructor ran.
    ~OwnPages() override { PasswordHash::setStrength(PasswordHash::Strength::kInteractive); }
    // The page of the class, as the setup dispatcher makes it, built under the top window.
    template <class Page> SmartCountedPtr<Page> builtPage(const wchar_t* className) {
        // The cast gives an empty pointer if the name makes a page of another class, and the
        // caller's ASSERT_TRUE then stops the test. The page is attached but not yet built:
        // build() is left to the caller.
        const auto page = CoordinatorHost().makePart(className, 800, 600).dynamicCast<Page>();
        if (page)
            m_top->addChild(Window(page));
        return page;
    }
    // The logged-in account: only the rights named.
    void logInWith(std::initializer_list<const wchar_t*> rights) {
        // A right is a field named after it with the value AccessReadWrite. A right that is not
        // listed gets no field at all, and an empty list leaves an account with just its id.
        SmartCountedPtr<ZendalSecurityUser> user(new ZendalSecurityUser);
        user->addField(L"cId", L"Tester", 0);
        for (const wchar_t* const right : rights)
            user->addField(right, L"AccessReadWrite", 0);
        m_users.setCurrentUser(user);
    }

    ScopedSettingsPagesInstall m_installed;
    ZendalSecurityManager m_users;
    // The seam holds the address of the manager above it, so the two must stay in this order; the
    // same goes for the channels below.
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
    QuorbitChannelManager m_channels;
    ZendalInstanceSeam<QuorbitChannelManager>::Scoped m_useChannels{&m_channels};
};

TEST_F(OwnPages, UseStagePositionStoresTheChannelAndTakesItsCountCutTowardZeroAsTheOffset) {
    definePhrasesOf(*m_channels.at(0));
    // The cut goes toward zero, not down: "-7.9" gives "-7" where rounding down would give "-8".
    // Position 4 lies past the four channels, 0 to 3, so the event is taken but no offset changes.
    // Code 301 is not the button's click and must neither set an offset nor store the page.
    const struct {
        int position;
        const wchar_t* count;
        const wchar_t* offset; // of the shown channel afterwards; null: every offset as it was
        int code;
    } cases[] = {
        {1, L"1234.9", L"1234", 300}, {1, L"-7.9", L"-7", 300}, {3, L"0.99", L"0", 300},
        {4, L"55.5", nullptr, 300},   {1, L"88", nullptr, 301},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.position) + " " + std::to_string(c.code);
        const auto page = builtPage<QuorbitFormChannels>(L"QuorbitFormChannels");
        ASSERT_TRUE(page);
        page->build();
        std::vector<std::wstring> before;
        // The channels outlive each round, so all four are reset. Otherwise the "1234" of the
        // first case would still be there when the next one checks the untouched channels.
        for (int i = 0; i < 4; ++i) {
            m_channels.at(i)->setFieldText(L"ChannelMachineOffset", L"9");
            m_channels.at(i)->setFieldText(L"ChannelResolution", L"0.001");
            m_channels.at(i)->setFieldText(L"ChannelCurrentCount", c.count);
        }
        // Setting the index alone does not refill the rows; the LoadDataAgain event makes the page
        // show the channel at that position.
        page->entryIndex->fromInt(c.position);
        page->handleEvent(ZendalDataGuid(L"LoadDataAgain"), 300, L"", L"", L"", L"", L"");
        // This edit is only on the page so far. Finding 0.5 in the record later shows that
        // UseStagePosition stored the page as well as the offset.
        page->setFieldText(L"ChannelResolution", L"0.5");
        const int answer =
            page->handleEvent(ZendalDataGuid(L"UseStagePosition"), c.code, L"", L"", L"", L"", L"");
        for (int i = 0; i < 4; ++i) {
            const std::wstring offset = m_channels.at(i)->fieldText(L"ChannelMachineOffset");
            // Only the selected channel may take the count, though all four hold the same one; the
            // others must keep the "9" from the reset.
            EXPECT_EQ(offset, c.offset && i == c.position ? c.offset : L"9") << label << " channel " << i;
        }
        if (c.code == 301) {
            EXPECT_EQ(answer, LayoutCode::kEventNotHandled) << label;
            // The typed resolution must not have reached the record, as an event that is not
            // handled may not store.
            EXPECT_NE(m_channels.at(1)->fieldText(L"ChannelResolution"), L"0.5") << label;
            continue;
        }
        EXPECT_EQ(answer, LayoutCode::kEventHandledUsual) << label;
        // Position 4 has no channel to look up, so the stored values are checked for real
        // positions only.
        if (c.position < 4) {
            // Stored as by "Done", and the rows show the stored channel with its new offset.
            EXPECT_EQ(m_channels.at(c.position)->fieldText(L"ChannelResolution"), L"0.5") << label;
            EXPECT_EQ(page->fieldText(L"ChannelMachineOffset"), c.offset) << label;
        }
    }
}

TEST_F(OwnPages, TheChannelsButtonSitsBottomRightAndACountlessChannelThrowsAfterTheStore) {
    definePhrasesOf(*m_channels.at(0));
    const auto page = builtPage<QuorbitFormChannels>(L"QuorbitFormChannels");
    ASSERT_TRUE(page);
    page->build();
    const auto buttons = standardButtons(*page);
    ASSERT_FALSE(buttons.empty());
    const auto& button = buttons.back();
    EXPECT_EQ(button->eventId(), ZendalDataGuid(L"UseStagePosition"));
    // The width comes from the phrase "Channels", not from the button's own id.
    EXPECT_EQ(button->width(), PhraseDisplayWidth(ZendalDataGuid(L"Channels")));
    EXPECT_EQ(button->x(), 800 - 10 - button->width());
    EXPECT_EQ(button->y(), 600 - 10 - button->height());

    page->setFieldText(L"ChannelResolution", L"0.25");
    // The page shows channel 0, yet a count missing from channel 2 is enough to make the event
    // throw. The typed resolution is in channel 0 by then, so the store comes first and is not
    // undone.
    m_channels.at(2)->removeKey(ZendalDataGuid(L"ChannelCurrentCount"));
    EXPECT_THROW(page->handleEvent(ZendalDataGuid(L"UseStagePosition"), 300, L"", L"", L"", L"", L""),
                 BaseException);
    EXPECT_EQ(m_channels.at(0)->fieldText(L"ChannelResolution"), L"0.25");
}

TEST_F(OwnPages, TheErrorCorrectionButtonsFollowTheUsersRightsFromTheTopRightCorner) {
    ErrorCorrectionManager corrections;
    ZendalInstanceSeam<ErrorCorrectionManager>::Scoped useCorrections(&corrections);
    definePhrasesOf(*corrections.at(0));
    // The buttons have a fixed order, NLEC, SLEC, squareness, whatever the order of the rights:
    // the third case names squareness first and still expects NLEC on top. A missing right leaves
    // no gap, since the next button moves up.
    const struct {
        std::initializer_list<const wchar_t*> rights;
        std::vector<std::wstring> buttons;
    } cases[] = {
        {{}, {}},
        {{L"SLECSettings"}, {L"SLEC"}},
        {{L"SquarenessSettings-zodi", L"NLECSettings"}, {L"NLEC", L"SquarenessSettings-zodi"}},
        {{L"NLECSettings", L"SLECSettings", L"SquarenessSettings-zodi"},
         {L"NLEC", L"SLEC", L"SquarenessSettings-zodi"}},
    };
    for (const auto& c : cases) {
        logInWith(c.rights);
        const auto page = builtPage<FormErrorCorrectionSettings>(L"FormErrorCorrectionSettings");
        ASSERT_TRUE(page);
        page->build();
        std::vector<std::wstring> ids;
        const auto buttons = standardButtons(*page);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            ids.push_back(buttons[i]->eventId().toWideString());
            EXPECT_EQ(buttons[i]->x(), 800 - 10 - buttons[i]->width()) << i;
            // Each button starts 9 px below the bottom of the one before: with a height of 30 the
            // first covers 10 to 40 and the second begins at 49.
            const int expectedY = i == 0 ? 10 : buttons[i - 1]->y() + buttons[i - 1]->height() + 10 - 1;
            EXPECT_EQ(buttons[i]->y(), expectedY) << i;
        }
        EXPECT_EQ(ids, c.buttons);
    }
}

TEST_F(OwnPages, TheLoadsNlecAndSquarenessPagesAddTheirButtonTopRight) {
    LoadsManager loads;
    ZendalInstanceSeam<LoadsManager>::Scoped useLoads(&loads);
    NLECCalManager nlec;
    ZendalInstanceSeam<NLECCalManager>::Scoped useNlec(&nlec);
    SquarenessManager squareness;
    ZendalInstanceSeam<SquarenessManager>::Scoped useSquareness(&squareness);
    // The three managers hold records of different classes, so each pointer is cast to the common
    // base to fit into one list. The phrases are defined before any of the pages is built.
    for (SettingsRecord* record :
         {static_cast<SettingsRecord*>(loads.at(0).get()), static_cast<SettingsRecord*>(nlec.at(0).get()),
          static_cast<SettingsRecord*>(squareness.at(0).get())})
        definePhrasesOf(*record);
    const struct {
        const wchar_t* page;
        const wchar_t* button;
    } cases[] = {
        {L"FormLoads", L"DisableOverload"},
        {L"FormNLECCalSettings", L"NLECCalTeach"},
        {L"FormSquareness", L"SquarenessTeach"},
    };
    for (const auto& c : cases) {
        const std::string label = Vantrel::Text::ToUtf8(c.page);
        const Window page = CoordinatorHost().makePart(c.page, 800, 600);
        ASSERT_TRUE(page) << label;
        m_top->addChild(page);
        page->build();
        const auto buttons = standardButtons(*page);
        ASSERT_FALSE(buttons.empty()) << label;
        // The page's own button is expected last in the list, behind any others the page has, so
        // back() picks it.
        EXPECT_EQ(buttons.back()->eventId(), ZendalDataGuid(c.button)) << label;
        EXPECT_EQ(buttons.back()->x(), 800 - 10 - buttons.back()->width()) << label;
        EXPECT_EQ(buttons.back()->y(), 10) << label;
        EXPECT_EQ(buttons.back()->height(), PhraseDisplayHeight(ZendalDataGuid(L"Channels"))) << label;
    }
}

TEST_F(OwnPages, AStoreMarksTheDimensionAndStampsTheRegistrationEvenUnchanged) {
    QuorbitDimensionManager dimensions;
    ZendalInstanceSeam<QuorbitDimensionManager>::Scoped useDimensions(&dimensions);
    // A new dimension already counts as changed, as the check on a fresh QuorbitDimension below
    // shows. Without clearing the flag first, the test would pass even if the commit did nothing.
    dimensions.at(1)->setChanged(false);
    QuorbitFormDimensions dimensionPage(0, 0, 800, 600, L"");
    // Nothing was edited; the text "1" names the second record, and committing it is enough to
    // mark it.
    dimensionPage.commitEntry(L"1");
    EXPECT_TRUE(dimensions.at(1)->changed());
    EXPECT_TRUE(QuorbitDimension().changed());

    const SmartCountedPtr<DatingOSMain> osMain(new DatingOSMain);
    // The clock has to be in place before the commit, which takes the date text for RegDateEntered
    // from it.
    OSMainAccess::Scoped useOsMain(osMain);
    QuorbitRegistrationManager registrations;
    ZendalInstanceSeam<QuorbitRegistrationManager>::Scoped useRegistrations(&registrations);
    registrations.at(0)->setFieldText(L"RegDateEntered", L"before");
    QuorbitFormAbout about(0, 0, 800, 600, L"");
    about.commitEntry(L"0");
    EXPECT_EQ(registrations.at(0)->fieldText(L"RegDateEntered"), L"16/12/2026 18:30:00");
}

TEST_F(OwnPages, SlecImportIsLeftToTheWindowsAfterThePageAndAShownTableBecomesTheListedOne) {
    SLECManager tables;
    ZendalInstanceSeam<SLECManager>::Scoped useTables(&tables);
    const auto page = builtPage<FormSLECSettings>(L"FormSLECSettings");
    ASSERT_TRUE(page);
    page->build();
    // An entry other than the first is chosen so that an unwanted reset to 0 by the import event
    // would show.
    page->selectedEntry = 1;
    EXPECT_EQ(page->handleEvent(ZendalDataGuid(L"SLECImport"), 300, L"", L"", L"", L"", L""),
              LayoutCode::kEventNotHandled);
    EXPECT_EQ(page->selectedEntry, 1);
    EXPECT_FALSE(page->entryIndex);

    // The list button steps the page to the third table; a rebuild shows the first again.
    page->selectedEntry = 0;
    // The texts carry the old and the new position, as the list button sends them. The page
    // follows the second one, so "2" selects the third table.
    EXPECT_EQ(page->handleEvent(ZendalDataGuid(L"SelChannel"), 300, L"0", L"2", L"", L"", L""),
              LayoutCode::kEventHandledUsual);
    EXPECT_EQ(page->selectedEntry, 2);
    page->handleEvent(ZendalDataGuid(L"LoadFormAgain"), 300, L"", L"", L"", L"", L"");
    EXPECT_EQ(page->selectedEntry, 0);
}

TEST_F(OwnPages, EveryOwnPageNameMakesItsClassAndANewInstanceIsAnotherEmptyPage) {
    CoordinatorHost host;
    for (const wchar_t* const name :
         {L"QuorbitFormChannels", L"QuorbitFormDimensions", L"FormErrorCorrectionSettings",
          L"FormSLECSettings", L"QuorbitFormAbout", L"FormLoadCellCalibration", L"QuorbitFormReadme",
          L"FormColor", L"FormExtensometer", L"FormSystemOption", L"QuorbitFormMessage", L"QuorbitFormSound",
          L"FormLoads", L"FormNLECCalSettings"}) {
        const std::string label = Vantrel::Text::ToUtf8(name);
        ASSERT_TRUE(CoordinatorHost::hasPart(name)) << label;
        const Window page = host.makePart(name, 640, 480);
        ASSERT_TRUE(page) << label;
        EXPECT_EQ(page->width(), 640) << label;
        // The shown page gets a child so that an instance copying its contents would be caught by
        // the check for empty children below.
        page->addChild(Window(new ZendalLayoutWindow(0, 0, 5, 5, L"row")));
        const Window first = page->createInstance();
        const Window second = page->createInstance();
        ASSERT_TRUE(first && second) << label;
        EXPECT_NE(first.get(), second.get()) << label;
        // typeid gives the class of the actual page only for a reference to the object; applied to
        // the smart pointers it would compare the pointer types, which are the same for all pages.
        const auto& firstPage = *first;
        const auto& shownPage = *page;
        EXPECT_EQ(typeid(firstPage), typeid(shownPage)) << label;
        EXPECT_TRUE(first->children().empty()) << label;
    }
}

} // namespace
