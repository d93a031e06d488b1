/*
 * Types velocities into a motion page, leaves it with "Done" and compares what the motion record
 * then holds and what messages the product received. The fixture wires both ends: the page reaches
 * the manager and the product through scoped instance seams. A refused text must leave the stored
 * value alone and add one message, an accepted one must be stored silently.
 */
#include "PagesTestFixture.h"

#include "FormMotionSettings.h"
#include "MotionManager.h"
#include "TarvishProductBasicDro.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The motion page over fresh motion settings, built as the setup dispatcher makes it, under a product
// that keeps what the page posts.
class MotionSettingsPage : public PagesTest {
protected:
    MotionSettingsPage() {
        definePhrasesOf(*m_motion.at(0));
        definePhrases({L"MotionSettingsHeader", L"MaxVelocityRefused"});
        phrase(L"MaxVelocityRefused", L"The maximum velocity must be a number above 0.");
        m_page = m_pages.makePart(L"FormMotionSettings", 640, 480).dynamicCast<FormMotionSettings>();
        m_page->build();
    }

    // The operator types the text into the MaxVelocity box and leaves the page with "Done".
    void typeAndLeave(const std::wstring& text) {
        m_page->setFieldText(ZendalDataGuid(L"MaxVelocity"), text);
        m_page->handleEvent(ZendalDataGuid(L"Done"), LayoutCode::kEvent, {}, {}, {}, {}, {});
    }
    std::wstring storedVelocity() { return m_motion.at(0)->fieldText(L"MaxVelocity"); }

    ScopedSettingsPagesInstall m_installed;
    CoordinatorHost m_pages;
    MotionManager m_motion;
    // The seams take the addresses of the manager and the product, so each is declared after its
    // target. Members go in reverse order, which releases m_page while both seams are still in
    // place.
    ZendalInstanceSeam<MotionManager>::Scoped m_useMotion{&m_motion};
    TarvishProductBasicDro m_product;
    ZendalInstanceSeam<TarvishProduct>::Scoped m_useProduct{&m_product};
    SmartCountedPtr<FormMotionSettings> m_page;
};

TEST_F(MotionSettingsPage, AVelocityThatIsNoFiniteNumberAbove0IsRefusedWithAMessage) {
    ASSERT_TRUE(m_page);
    // "1e309" is too large for a double, while "-1e308" fits and fails only by its sign.
    for (const wchar_t* typed : {L"nan", L"inf", L"-1", L"-1e308", L"0", L"letters", L"1e309"}) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(typed));
        // Messages pile up across the loop, so each round counts from its own mark.
        const std::size_t mark = m_product.messages().size();
        typeAndLeave(typed);
        EXPECT_EQ(storedVelocity(), L"1524.0") << "the stored limit stays";
        ASSERT_EQ(m_product.messages().size(), mark + 1);
        EXPECT_EQ(m_product.messages().back()->id(), ZendalDataGuid(L"PermanentError"));
        EXPECT_EQ(m_product.messages().back()->text(0),
                  L"The maximum velocity must be a number above 0.\n" + std::wstring(typed));
    }
}

TEST_F(MotionSettingsPage, ANumberAbove0IsStoredAsTyped) {
    for (const wchar_t* typed : {L"762.5", L"12,5", L"2000"}) {
        const std::size_t mark = m_product.messages().size();
        typeAndLeave(typed);
        EXPECT_EQ(storedVelocity(), typed);
        EXPECT_EQ(m_product.messages().size(), mark) << Vantrel::Text::ToUtf8(typed);
    }
    EXPECT_EQ(m_motion.maxVelocity(), 1524.0) << "a stored 2000 still holds the stand's limit";
}

} // namespace
