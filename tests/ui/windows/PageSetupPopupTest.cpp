/*
 * Works the page setup popup from a whole application form: a posted PageSetup event opens it, its
 * buttons and margin boxes are used directly, and the outcome is read from the popup list, the ini
 * file and PageSetupSettings. Done with four valid margins stores and closes, while a bad margin
 * stores nothing and keeps the popup open. Quit, Escape and a second PageSetup event close without
 * storing. The popup list belongs to the layout host and not to the fixture, so it is emptied
 * after each test.
 */
#include "WindowsTestSupport.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "LayoutModeButton.h"
#include "NimbralOSXPDeviceContext.h"
#include "PageSetupPopup.h"
#include "PageSetupSettings.h"
#include "PopupWindowList.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutLabel.h"
#include "ZendiTextMisses.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Searches depth first, starting with the window itself, because the page may sit at any depth
// inside its popup. Null means there is none.
PageSetupPopup* FindPage(ZendalLayoutWindow& window) {
    if (auto* page = dynamic_cast<PageSetupPopup*>(&window))
        return page;
    for (const auto& child : window.children())
        if (PageSetupPopup* page = FindPage(*child))
            return page;
    return nullptr;
}

class PageSetupPopupTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        m_app = SmartCountedPtr<FormApplication>(new FormApplication(0, 0, 1024, 768, L"FormApplication"));
        m_app->build();
    }
    void TearDown() override {
        LayoutHost::current().popups().clear();
        WindowsFixture::TearDown();
    }
    int post(const wchar_t* id) { return m_app->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }
    // The page of the one open popup; null when none or several are open.
    PageSetupPopup* openPage() {
        PopupWindowList& popups = LayoutHost::current().popups();
        return popups.size() == 1 ? FindPage(*popups.at(0)) : nullptr;
    }
    // Activates the button itself, without looking for it under a pointer position. The close flag
    // is dropped, so the tests judge closing by the popup list.
    static void click(ZendalLayoutButton& button) {
        int closeFlag = 0;
        button.activate(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 0), &closeFlag);
    }
    // Replaces the text of all four boxes, whatever they held. Index 0 is the left margin.
    static void typeMargins(PageSetupPopup& page, const std::array<const wchar_t*, 4>& margins) {
        for (std::size_t index = 0; index < margins.size(); ++index)
            page.marginEditor(index)->setText(margins[index]);
    }
    // Reads the file again on each call, so comparing two results shows any change on disk, even
    // in spacing.
    std::string ini() const { return readDataFile("Settings/Vantrel.ini"); }

    SmartCountedPtr<FormApplication> m_app;
};

TEST_F(PageSetupPopupTest, ConfirmingPortraitWritesLandscapeZeroAndTheMargins) {
    // The event opens the popup and still answers that it was not handled, so the answer does not
    // tell whether a popup is open.
    EXPECT_EQ(post(L"PageSetup"), LayoutCode::kEventNotHandled);
    PageSetupPopup* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(LayoutHost::current().popups().at(0)->isModal());
    {
        // It paints.
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        LayoutHost::current().popups().at(0)->paint(dc);
        cairo_surface_destroy(surface);
    }
    EXPECT_EQ(page->orientationButton().currentMode().text(), PageSetupPopup::kLandscape) << "the default";
    for (std::size_t index = 0; index < 4; ++index)
        EXPECT_EQ(page->marginEditor(index)->text(), L"500");

    click(page->orientationButton());
    EXPECT_EQ(page->orientationButton().currentMode().text(), PageSetupPopup::kPortrait);
    // 0 and 2147483647 are the ends of the accepted range; the latter is the largest 32-bit int.
    typeMargins(*page, {L"250", L"0", L"1000", L"2147483647"});
    click(page->doneButton());
    EXPECT_EQ(openPage(), nullptr) << "closed";
    // openPage() is null for several open popups as well, so the list itself has to be checked.
    EXPECT_TRUE(LayoutHost::current().popups().empty());

    const PageSetupSettings stored = PageSetupSettings::read();
    EXPECT_FALSE(stored.landscape);
    EXPECT_EQ(stored.margins, (std::array<int, 4>{250, 0, 1000, 2147483647}));
    EXPECT_NE(ini().find("Landscape=0"), std::string::npos) << ini();

    // Shown again as stored; landscape back writes "1".
    post(L"PageSetup");
    // The earlier page went with its popup, so the pointer must be fetched again before use.
    page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->orientationButton().currentMode().text(), PageSetupPopup::kPortrait);
    EXPECT_EQ(page->marginEditor(0)->text(), L"250");
    click(page->orientationButton());
    EXPECT_EQ(page->orientationButton().currentMode().text(), PageSetupPopup::kLandscape);
    click(page->doneButton());
    EXPECT_NE(ini().find("Landscape=1"), std::string::npos) << ini();
}

TEST_F(PageSetupPopupTest, QuitAndAnotherPageSetupLeaveTheFileAsItWas) {
    writeDataFile("Settings/Vantrel.ini", "[PageSetup]\r\nLandscape=1\r\nLeftMargin=100\r\n");
    const std::string before = ini();
    post(L"PageSetup");
    PageSetupPopup* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->marginEditor(0)->text(), L"100");
    // Both the orientation and the margins are changed, so that storing either of them would show
    // in the file.
    click(page->orientationButton());
    typeMargins(*page, {L"1", L"2", L"3", L"4"});
    click(page->quitButton());
    EXPECT_TRUE(LayoutHost::current().popups().empty());
    EXPECT_EQ(ini(), before);

    post(L"PageSetup");
    ASSERT_TRUE(openPage());
    click(openPage()->orientationButton());
    // The event that opens the popup closes it when it is already open, and the orientation just
    // clicked is thrown away.
    post(L"PageSetup");
    EXPECT_TRUE(LayoutHost::current().popups().empty()) << "asked again, it closes";
    EXPECT_EQ(ini(), before);
}

TEST_F(PageSetupPopupTest, AMarginThatIsNoWholeNumberStoresNothingAndKeepsThePopup) {
    writeDataFile("Settings/Vantrel.ini", "[PageSetup]\r\nLandscape=1\r\n");
    const std::string before = ini();
    post(L"PageSetup");
    PageSetupPopup* page = openPage();
    ASSERT_TRUE(page);
    click(page->orientationButton());
    // Only plain digits up to 2147483647 pass. Signs, a point, letters, a leading space and an
    // empty box are refused; 2147483648 is one too many, and the last number does not even fit
    // into 64 bits.
    for (const wchar_t* bad : {L"", L"-5", L"+5", L"1.5", L"12a", L" 7", L"2147483648", L"99999999999999999999"}) {
        // The bad margin stands third, after two good ones. An unchanged file shows that all four
        // are checked before the first is written.
        typeMargins(*page, {L"10", L"20", bad, L"40"});
        click(page->doneButton());
        // The same pointer means the popup stayed open and was not closed and shown anew, so the
        // loop can go on using page.
        EXPECT_EQ(openPage(), page) << Vantrel::Text::ToUtf8(bad);
        EXPECT_EQ(page->message(), L"PageSetupBadMargin");
        EXPECT_EQ(ini(), before) << Vantrel::Text::ToUtf8(bad);
    }
    // The refusals leave nothing behind that blocks the popup: good margins are accepted at the
    // next try.
    typeMargins(*page, {L"10", L"20", L"30", L"40"});
    click(page->doneButton());
    EXPECT_TRUE(LayoutHost::current().popups().empty());
    EXPECT_EQ(PageSetupSettings::read().margins, (std::array<int, 4>{10, 20, 30, 40}));
}

TEST_F(PageSetupPopupTest, OnlyLandscapeOneIsLandscape) {
    const struct {
        const char* file;
        bool landscape;
    } cases[] = {
        {"", true},
        {"[PageSetup]\r\nLandscape=1\r\n", true},
        {"[PageSetup]\r\nLandscape=0\r\n", false},
        {"[PageSetup]\r\nLandscape=2\r\n", false},
        {"[PageSetup]\r\nLandscape=yes\r\n", true}, // no number: the default
    };
    // A missing key and a text that is no number both give the default, landscape. 0 and 2 are
    // numbers other than 1 and give portrait.
    for (const auto& c : cases) {
        writeDataFile("Settings/Vantrel.ini", c.file);
        EXPECT_EQ(PageSetupSettings::read().landscape, c.landscape) << c.file;
    }
}

} // namespace

// Escape quits as "Quit" does; the message line, empty until a bad margin, asks for no phrase, and each
// margin shows its unit.
TEST_F(PageSetupPopupTest, EscapeQuitsAndTheEmptyMessageAsksForNoPhrase) {
    writeDataFile("Settings/Vantrel.ini", "[PageSetup]\r\nLandscape=1\r\n");
    const std::string before = ini();
    post(L"PageSetup");
    PageSetupPopup* page = openPage();
    ASSERT_TRUE(page);
    std::size_t units = 0;
    for (const auto& child : page->children())
        if (const auto* label = dynamic_cast<const ZendalLayoutLabel*>(child.get());
            label && label->phraseKey().text() == PageSetupPopup::kMarginUnit)
            ++units;
    EXPECT_EQ(units, 4u);
    // Drops what was recorded while the popup opened, so that the check below covers the painting
    // alone.
    ForgetMissedPhrases();
    {
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
        const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
        LayoutHost::current().popups().at(0)->paint(dc);
        cairo_surface_destroy(surface);
    }
    for (const std::wstring& key : MissedPhraseKeys())
        EXPECT_FALSE(key.empty()) << "an empty text was looked up as a phrase";

    // These margins are valid and not in the file, so an Escape that acted like Done would change
    // it.
    typeMargins(*page, {L"1", L"2", L"3", L"4"});
    // With a margin's box holding the keyboard, as after typing into it.
    for (const auto& child : page->children())
        if (auto* box = dynamic_cast<ZendalLayoutEditBox*>(child.get())) {
            // An edit box with the focus receives typed characters, and Escape has to quit all the
            // same.
            box->setFocusFlag(true);
            break;
        }
    int closeFlag = 0;
    // The counted pointer keeps the popup alive, since the event takes it out of the list while
    // its own method is still running.
    const SmartCountedPtr<ZendalLayoutWindow> popup = LayoutHost::current().popups().at(0);
    EXPECT_TRUE(popup->routePointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, u'\x1b'), &closeFlag));
    EXPECT_TRUE(LayoutHost::current().popups().empty());
    EXPECT_EQ(ini(), before);
}
