/*
 * Checks the formula section of the coefficient definition view, first alone on a page and then
 * inside a full view driven by mouse taps. The first test builds the section three times,
 * unlocked, locked and collapsed, and compares the controls left on the page. The second feeds
 * button events to the main window, passes the posted messages on to the top window and reads the
 * resulting tokens and value from the coefficient. Both tests share one formula, held by the
 * fixture and listed in the data step of the global current test, so a change to its lock or
 * tokens lasts until the test ends.
 */
#include "AppTestSupport.h"
#include "CoefficientDefinitionSectionFormula.h"
#include "CoefficientDefinitionView.h"
#include "EditingHelpers.h"
#include "FormulaKeyButtons.h"
#include "FormulaSuperCoefficient.h"
#include "KvDataStep.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutFormulaBox.h"
#include "LayoutFormulaButton.h"
#include "QuorbitFormula.h"
#include "TestsSettingsManager.h"
#include "ZendalMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SdlEvents::Button;

constexpr int kWidth = 400;
constexpr int kHeight = 700;

// The pad's keys in position order, six to a row.
const wchar_t* const kKeys[] = {
    L"Keyboard7", L"Keyboard8",  L"Keyboard9", L"KbAdd",        L"KbSubtract",     L"KeyboardBackspace",
    L"Keyboard4", L"Keyboard5",  L"Keyboard6", L"KbMultiply",   L"KbDivide",       L"KeyExp",
    L"Keyboard1", L"Keyboard2",  L"Keyboard3", L"KeyLP",        L"KeyRP",          L"KeyAbs",
    L"KeyMinusSign", L"Keyboard0", L"KeyboardPeriod", L"KeySqrt", L"KeyLog",       L"KeyLn",
    L"KeySin",    L"KeyCos",     L"KeyTan",    L"KeyCoef",      L"KeyboardEnterField",
};

// A formula tool's coefficient F1 in the current test's data step, with a selected run, on a 400 by 700
// off-screen main window; the main screen's key maker makes the pad; the formula section is expanded
// (it shares the name section's state). Posted messages are delivered to the top window as the main
// loop would.
class CoefficientDefinitionSectionFormulaTest : public MainWindowFixture {
protected:
    // The base fixture comes first because the placement below needs its main window. The expanded
    // setting has to be "1" before a section is built: with "0" the section adds no controls at
    // all, as the end of the first test shows.
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_osMain->setPlacement(false, 30, 40, kWidth, kHeight);
        m_top = ZendalLayoutWindow::Window(new ZendalLayoutWindow(0, 0, kWidth, kHeight, L"Top"));
        m_product.setTopWindow(m_top);
        m_testsSettings.firstRecord("TestsSettings")->setFieldText(ZendalDataGuid(L"SectionExpandedName"), L"1");
        m_formula->setLabel(L"F1");
        m_formula->setGroupTypeId(L"TbFormula");
        m_formula->setGroupId(L"Formula1");
        m_dataStep->dataCoefficients()->push_back(m_formula);
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps().push_back(m_dataStep);
        const KvRunPtr run = MakeCounted<KvRun>();
        run->setRunId(ZendalDataGuid(L"Run1"));
        run->setSelected(1);
        gKvTestPtr->runs().push_back(run);
    }
    // The globals outlive the fixture, so they are cleared here while the base fixture is still
    // up; otherwise the next test would start with this test's coefficient and test data.
    void TearDown() override {
        m_top->removeAllChildren();
        gEditedCoefficient.reset();
        gKvTestPtr.reset();
        MainWindowFixture::TearDown();
    }

    // The section built alone into a page at y 100.
    SmartCountedPtr<CoefficientDefinitionSectionFormula> buildOnPage(ZendalLayoutWindow& page) {
        // Each call makes a new tool around the same m_formula, so a lock set on the formula
        // between two calls shows in the next build. The controls belong to the page's children
        // and stay there even when the caller drops the returned section.
        const KvCoefficientPtr tool = MakeToolCoefficientsForToolbarId(L"TbFormula");
        tool->addToolCoefficient(m_formula);
        SmartCountedPtr<CoefficientDefinitionSectionFormula> section(new CoefficientDefinitionSectionFormula(
            tool, ZendalDataGuid(L"SectionExpandedName"), ZendalDataGuid(L"UpdateSelectedCoef"), false));
        section->buildControls(page, 10, 100, 300);
        return section;
    }
    // m_delivered remembers how far the message list has been read, so a message is handled once
    // across several taps. The size is read again on each pass, which also delivers messages
    // posted during handling, and the message is copied because handling may grow the list.
    void deliverPosted() {
        for (; m_delivered < m_product.messages().size(); ++m_delivered) {
            const ZendalMessage message = *m_product.messages()[m_delivered];
            m_top->handleEvent(message.id(), message.code(), message.text(0), message.text(1), message.text(2),
                               message.text(3), message.text(4));
        }
    }
    // Presses and releases at the centre of the key, then delivers what that posted, so the effect
    // of the key is complete when this returns.
    void tap(const ZendalLayoutWindow& key) {
        const int x = key.x() + key.width() / 2;
        const int y = key.y() + key.height() / 2;
        feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)});
        deliverPosted();
    }

    ZendalInstanceSeam<LayoutHost>::Scoped m_useHost{&m_product};
    LayoutFormulaKeyButtons m_keys;
    // Declared after m_keys and therefore destroyed before it, so the seam does not outlast the
    // object it points to. The other seams keep the same order.
    ZendalInstanceSeam<FormulaKeyButtons>::Scoped m_useKeys{&m_keys};
    TestsSettingsManager m_testsSettings;
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useTestsSettings{&m_testsSettings};
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    SmartCountedPtr<FormulaSuperCoefficient> m_formula{new FormulaSuperCoefficient};
    std::size_t m_delivered = 0;
};

TEST_F(CoefficientDefinitionSectionFormulaTest, TheBoxSitsOverThePadOfTwentyNineKeysAndLockedShowsTheBoxOnly) {
    ZendalLayoutWindow page(0, 0, kWidth, kHeight, L"Page");
    const auto section = buildOnPage(page);
    EXPECT_EQ(section->fullHeight(), 222);
    // One box plus 29 keys. The box is the first child, so key k is child k + 1.
    ASSERT_EQ(page.children().size(), 30u);
    const auto* const box = dynamic_cast<LayoutFormulaBox*>(page.children().front().get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box, section->formulaBox());
    // The section was built at x 10, y 100 with width 300, so the box starts 24 below the
    // section's top and is 30 narrower than the section.
    EXPECT_EQ((std::array<int, 4>{box->x(), box->y(), box->width(), box->height()}),
              (std::array<int, 4>{10, 124, 270, 75}));
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(section->formula().get(), m_formula->formula().get()) << "the coefficient's own formula";
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        SCOPED_TRACE(testing::Message() << "position " << k);
        const auto* const key = dynamic_cast<LayoutFormulaButton*>(page.children().at(k + 1).get());
        ASSERT_TRUE(key);
        EXPECT_EQ(key->eventId().text(), kKeys[k]);
        // The last key is double width. At k = 28 the column is 28 % 6 = 4 and the row 28 / 6 = 4,
        // giving x 176 and y 380 with width 96. The other keys are 48 wide on a 45 step, so
        // neighbours overlap by 3.
        const bool enter = k == 28;
        EXPECT_EQ((std::array<int, 4>{key->x(), key->y(), key->width(), key->height()}),
                  (std::array<int, 4>{45 * static_cast<int>(k % 6) - 4, 124 + 76 + 45 * static_cast<int>(k / 6),
                                      enter ? 96 : 48, 48}));
        // The excluded positions are KbAdd, KbSubtract, KbMultiply, KbDivide and KeyMinusSign,
        // which the "Keyboard" prefix does not catch. Moving a key in kKeys means changing these
        // numbers too.
        const bool captioned = !std::wstring(kKeys[k]).starts_with(L"Keyboard") && k != 3 && k != 4 && k != 9 &&
                               k != 10 && k != 18;
        EXPECT_EQ(key->m_captionOverIcon, captioned);
        EXPECT_FALSE(key->m_tooltipOnHover);
        EXPECT_EQ(key->gapX(), 0);
    }

    m_formula->setLockedFromEditing(1);
    ZendalLayoutWindow lockedPage(0, 0, kWidth, kHeight, L"Page");
    buildOnPage(lockedPage);
    ASSERT_EQ(lockedPage.children().size(), 1u);
    const auto* const lockedBox = dynamic_cast<LayoutFormulaBox*>(lockedPage.children().front().get());
    ASSERT_TRUE(lockedBox);
    EXPECT_TRUE(lockedBox->isReadOnly());

    // The formula is still locked here, so the page goes from one child to none purely because of
    // the setting.
    m_testsSettings.firstRecord("TestsSettings")->setFieldText(ZendalDataGuid(L"SectionExpandedName"), L"0");
    ZendalLayoutWindow collapsedPage(0, 0, kWidth, kHeight, L"Page");
    buildOnPage(collapsedPage);
    EXPECT_TRUE(collapsedPage.children().empty());
}

TEST_F(CoefficientDefinitionSectionFormulaTest, TappedKeysComposeTheSharedFormulaAndComputeItOnTheSelectedRun) {
    const SmartCountedPtr<CoefficientDefinitionView> view(new CoefficientDefinitionView(
        0, 0, kWidth, kHeight, m_formula->label(), L"Formula1", 0, L"", KvCoefficientPtr(m_formula), *m_dataStep));
    // The view must hang under the top window, since the taps enter through the main window and
    // reach the keys from there.
    m_top->addChild(view);
    CoefficientDefinitionSectionFormula* section = nullptr;
    for (const CoefficientDefinitionSectionPtr& each : view->sections())
        if (auto* const formula = dynamic_cast<CoefficientDefinitionSectionFormula*>(each.get()))
            section = formula;
    ASSERT_TRUE(section) << "the view shows the formula section";
    ASSERT_TRUE(section->formulaBox());
    EXPECT_EQ(section->formula().get(), m_formula->formula().get());
    // Finds a key by its event id among the view's direct children. It is searched for again on
    // each tap, and a missing id throws, which ends the test as a failure.
    const auto key = [&view](const wchar_t* id) -> const ZendalLayoutWindow& {
        for (const auto& child : view->children())
            if (const auto* const button = dynamic_cast<const LayoutFormulaButton*>(child.get()))
                if (button->eventId().text() == id)
                    return *child;
        throw std::runtime_error("no key");
    };
    for (const wchar_t* id : {L"Keyboard8", L"KbAdd", L"Keyboard9"})
        tap(key(id));
    EXPECT_TRUE(section->formulaBox()->isFocused());
    // The tokens are 8, + and 9, which make 17; the backspace below removes the 9 and leaves two.
    EXPECT_EQ(m_formula->formula()->tokenCount(), 3);
    EXPECT_EQ(m_formula->valueHolder()->toDouble(), 17.0) << "computed on the selected run after each key";
    tap(key(L"KeyboardBackspace"));
    EXPECT_EQ(m_formula->formula()->tokenCount(), 2);
}

} // namespace
