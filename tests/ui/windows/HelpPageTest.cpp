/*
 * Leads the help page through linked topics and checks its trail, its tabs and the link markers in
 * its texts. The help manager holds the current topic and the page takes it up when a paint
 * begins, so a topic set on the manager shows only after that; a followed link goes the other way,
 * from the page to the manager. The fixture's helpers draw on an image and touch links where the
 * drawing put them, so they share one row layout.
 */
#include "WindowsTestSupport.h"

#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "QuorbitFormHelp.h"
#include "ZendalHelp.h"
#include "ZendalHelpManager.h"
#include "ZendiTextManager.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Trail = std::vector<ZendalDataGuid>;

// Topics "A", "B" and "C" as procedures, each linking to the next (C back to A), and A also as a quick
// reference; the page drawn on an image.
class HelpPageTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        topic(L"A", L"HelpTypeProcedure", L"Go to <B>the second</> topic");
        topic(L"B", L"HelpTypeProcedure", L"Then <C>the third</>");
        topic(L"C", L"HelpTypeProcedure", L"Back to <A>the first</>");
        topic(L"A", L"HelpTypeQuickReference", L"In short");
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
        m_dc = ZendalLayoutWindow::DeviceContext(new NimbralOSXPDeviceContext(m_surface));
        m_style = OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 20, 0);
        m_page = SmartCountedPtr<QuorbitFormHelp>(new QuorbitFormHelp(0, 0, 1024, 768, L""));
        m_page->build();
    }
    void TearDown() override {
        // The page and the context let go before the surface is destroyed, and the base is torn
        // down last.
        m_page.reset();
        m_dc.reset();
        cairo_surface_destroy(m_surface);
        WindowsFixture::TearDown();
    }
    // Gives three rows in this order: title, linked text, bullet. The helper that follows links
    // relies on the text being the second.
    void topic(const wchar_t* id, const wchar_t* type, const wchar_t* link) {
        ZendalHelp* const record = new ZendalHelp(ZendalDataGuid(id), type);
        record->addTitle(std::wstring(L"Topic ") + id);
        // The record's own id is never a row.
        record->addField(L"cCoefId", id, 10);
        record->addText(link);
        record->addEntry(L"A bullet");
        m_help.addRecord(record);
    }
    // A paint: the page follows the manager, then the topic's rows are drawn.
    void paint() {
        // Has to come first, because the row count depends on the topic taken up here.
        m_page->beginClip(m_dc);
        int top = 0;
        for (int row = 0; row < m_page->rowCount(); ++row)
            top += m_page->drawCell(m_dc, 3, 3, 0, row, 3, top, 700, 2000, m_style, 1.0) + 10;
    }
    // Touches the link of the topic shown (its second row).
    void followLink() {
        // Painting first makes the link targets those of the topic now current.
        paint();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(m_page->linkTargets().size(), 1u);
        // The title is drawn again just for its height. With the gap of 10 this is the top of the
        // second row, and 2 more lands inside it.
        int top = m_page->drawCell(m_dc, 3, 3, 0, 0, 3, 0, 700, 2000, m_style, 1.0) + 10;
        m_page->contentTouched(top + 2);
    }
    void send(const wchar_t* id) { m_page->handleEvent(ZendalDataGuid(id), 300, {}, {}, {}, {}, {}); }

    ZendalHelpManager m_help;
    ZendalInstanceSeam<ZendalHelpManager>::Scoped m_useHelp{&m_help};
    ZendiTextManager m_texts;
    // Declared after the manager it points to, so it is destroyed first.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    cairo_surface_t* m_surface = nullptr;
    ZendalLayoutWindow::DeviceContext m_dc;
    SmartCountedPtr<NimbralOSTextStyle> m_style;
    SmartCountedPtr<QuorbitFormHelp> m_page;
};

TEST_F(HelpPageTest, LinksBuildTheTrailBackAndForwardWalkItAndALinkToTheFirstCutsItBack) {
    m_help.setCurrentHelpId(L"A");
    paint();
    followLink();
    followLink();
    EXPECT_EQ(m_page->trail(), (Trail{L"A", L"B", L"C"}));
    EXPECT_EQ(m_page->currentTopic(), ZendalDataGuid(L"C"));
    EXPECT_EQ(m_help.currentHelpId(), ZendalDataGuid(L"C")) << "the page tells the manager";

    send(L"HelpBack");
    send(L"HelpBack");
    EXPECT_EQ(m_page->currentTopic(), ZendalDataGuid(L"A"));
    send(L"HelpBack");
    EXPECT_EQ(m_page->currentTopic(), ZendalDataGuid(L"A")) << "nothing before the first";
    EXPECT_EQ(m_page->trail(), (Trail{L"A", L"B", L"C"}));
    paint();
    EXPECT_EQ(m_page->trail(), (Trail{L"A", L"B", L"C"})) << "a paint after Back changes nothing";
    send(L"HelpForward");
    EXPECT_EQ(m_page->currentTopic(), ZendalDataGuid(L"B"));
    // With B current, the flag is true up to and including B and false for C, which remains on the
    // trail for going forward.
    const std::vector<QuorbitFormHelp::TrailEntry> entries = {{L"A", true}, {L"B", true}, {L"C", false}};
    EXPECT_EQ(m_page->navigationEntries(), entries);
    send(L"HelpForward");
    send(L"HelpForward");
    EXPECT_EQ(m_page->currentTopic(), ZendalDataGuid(L"C")) << "nothing after the last";

    // C links to A, which is already on the trail: the trail is cut back to A and does not grow to
    // four entries.
    followLink();
    EXPECT_EQ(m_page->currentTopic(), ZendalDataGuid(L"A"));
    EXPECT_EQ(m_page->trail(), Trail{L"A"});

    // The manager's topic emptied: the trail goes too.
    m_help.setCurrentHelpId(ZendalDataGuid());
    // The emptied topic reaches the page only with this paint.
    paint();
    EXPECT_TRUE(m_page->trail().empty());
    EXPECT_EQ(m_page->rowCount(), 0);
}

TEST_F(HelpPageTest, TheTabsChooseTheKindOfTheSameTopicAndTheRecordsIdIsNeverARow) {
    m_help.setCurrentHelpId(L"A");
    paint();
    // The key is the topic's id with a letter for the kind: P for the procedure, Q for the quick
    // reference, C for the concept.
    EXPECT_EQ(m_page->recordKey(), ZendalDataGuid(L"A-P"));
    // Four things were added to the record, but its id is not counted.
    EXPECT_EQ(m_page->rowCount(), 3);
    for (const std::wstring& key : m_page->rowKeys())
        EXPECT_NE(key, L"cCoefId");
    EXPECT_EQ(m_page->headerColour(1).m_red, 255);
    EXPECT_EQ(m_page->headerColour(2).m_red, 196);

    m_page->selectColumn(2);
    EXPECT_EQ(m_page->recordKey(), ZendalDataGuid(L"A-Q"));
    EXPECT_EQ(m_page->rowCount(), 3);
    m_page->columnTouched(0);
    EXPECT_EQ(m_page->recordKey(), ZendalDataGuid(L"A-C"));
    EXPECT_EQ(m_page->rowCount(), 0) << "no concept for A: nothing shown, the tabs stay";
    // Column 0 is the chosen one here, yet its red is 196, the value the unchosen column 2 had
    // above.
    EXPECT_EQ(m_page->headerColour(0).m_red, 196);
}

TEST_F(HelpPageTest, LinkMarkersLeaveTheTextAndTheLastOpeningMarkerCounts) {
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
        const wchar_t* link;
    };
    // In the second case all four markers leave the text, and B is returned because its opening
    // marker comes after A's. A "<" that is never closed stays in the text and gives no link.
    const Case cases[] = {
        {L"See <HelpIdMeasurePoint>Points</>", L"See Points", L"HelpIdMeasurePoint"},
        {L"<A>one</> and <B>two</>", L"one and two", L"B"},
        {L"No link", L"No link", L""},
        {L"An open < without its end", L"An open < without its end", L""},
    };
    for (const Case& c : cases) {
        const auto [shown, link] = QuorbitFormHelp::TakeLinkMarkers(c.text);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(link, c.link);
    }
    // A picture that cannot be read takes no height.
    ZendalHelp* const record = new ZendalHelp(ZendalDataGuid(L"P"), L"HelpTypeProcedure");
    // The picture is the record's only content, so the page has exactly one row.
    record->addPicture(L"NoSuchPicture");
    m_help.addRecord(record);
    m_help.setCurrentHelpId(L"P");
    // Enough to make the page take up the new topic; no full paint is needed.
    m_page->beginClip(m_dc);
    ASSERT_EQ(m_page->rowCount(), 1);
    EXPECT_EQ(m_page->drawCell(m_dc, 3, 3, 0, 0, 3, 0, 700, 2000, m_style, 1.0), 0);
}

} // namespace
