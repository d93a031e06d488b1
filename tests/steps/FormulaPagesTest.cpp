/*
 * Checks the editor pages that carry a formula box and its keys, and the height of the extra area
 * below them. A recording key source is put in place for the length of a scope; the pages ask it
 * for keys, and the tests read place, size and picture back from its list of strings. Pages are
 * plain layout windows of fixed width, and the formula box is found by its type among a page's
 * direct children. The height test needs no page: it changes the data step's result count and asks
 * two steps for their extra height.
 */
#include "FlowStepsSupport.h"
#include "FormulaKeyButtons.h"
#include "KvCalcStep.h"
#include "KvCycleWhileTrueStep.h"
#include "KvDataStep.h"
#include "LayoutFormulaBox.h"
#include "ZendalLayoutWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every key asked for, as "key x,y wxh picture" with " text" for a text key.
class RecordingKeys : public FormulaKeyButtons {
public:
    // Hands back a real window besides noting the request, so a page that takes the key gains a
    // child and child counts can be compared.
    KvTestStep::Page makeKey(const wchar_t* key, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t picture, bool textKey) override {
        made.push_back(std::wstring(key) + L" " + std::to_wstring(x) + L"," + std::to_wstring(y) + L" " +
                       std::to_wstring(width) + L"x" + std::to_wstring(height) + L" " + std::to_wstring(picture) +
                       (textKey ? L" text" : L""));
        return KvTestStep::Page(new ZendalLayoutWindow(x, y, width, height, key));
    }
    std::vector<std::wstring> made;
};

class FormulaPagesTest : public FlowStepTest {
protected:
    static constexpr int kWidth = 600;
    KvTestStep::Page page() const { return KvTestStep::Page(new ZendalLayoutWindow(0, 0, kWidth, 400, L"page")); }
    // Looks at direct children only and checks the place of each box it counts: for a width of 600
    // the box must be 560 wide.
    static std::size_t FormulaBoxes(const KvTestStep::Page& page) {
        std::size_t boxes = 0;
        for (const auto& child : page->children())
            if (auto* box = dynamic_cast<LayoutFormulaBox*>(child.get())) {
                ++boxes;
                EXPECT_TRUE(box->x() == 15 && box->y() == 55 && box->width() == kWidth - 40 && box->height() == 60);
            }
        return boxes;
    }

    RecordingKeys m_keys;
};

TEST_F(FormulaPagesTest, TheCalcPageHasItsBoxAndTwentyNineKeysOnceTheKeysAreInstalled) {
    const KvTestStepPtr calc = makeStep(L"KvCalcStep", {{L"CoefVariableName", L"x"}});
    // Built before the keys are installed, so its child count is the base that the keyed page must
    // exceed by 29.
    KvTestStep::Page bare = page();
    calc->buildEditorForm(bare, kWidth, 400, 0);
    EXPECT_EQ(FormulaBoxes(bare), 1u);
    const std::size_t withoutKeys = bare->children().size();

    ZendalInstanceSeam<FormulaKeyButtons>::Scoped useKeys(&m_keys);
    KvTestStep::Page keyed = page();
    calc->buildEditorForm(keyed, kWidth, 400, 0);
    ASSERT_EQ(m_keys.made.size(), 29u);
    EXPECT_EQ(keyed->children().size(), withoutKeys + 29);
    EXPECT_EQ(m_keys.made[0], L"Keyboard7 11,116 48x48 483");
    EXPECT_EQ(m_keys.made[11], L"KeyExp 236,161 48x48 152 text");
    EXPECT_EQ(m_keys.made[28], L"KeyboardEnterField 191,296 96x48 477");
    EXPECT_EQ(calc->contentHeight(false), 345);
}

TEST_F(FormulaPagesTest, TheIfPageShowsItsBoxAndKeysOnlyForAFormula) {
    ZendalInstanceSeam<FormulaKeyButtons>::Scoped useKeys(&m_keys);
    struct Case {
        const wchar_t* condition;
        std::size_t boxes;
        std::size_t keys;
        std::int32_t rows;
    } cases[] = {{L"ListFormula", 1, 39, 1}, {L"ListTrue", 0, 0, 1}, {L"ListIOLine", 0, 0, 3}};
    for (const Case& c : cases) {
        m_keys.made.clear();
        const KvTestStepPtr step = makeStep(L"KvIfStep", {{L"CoefCondition", c.condition}});
        KvTestStep::Page built = page();
        // The page asks for the extras below the section's rows.
        step->buildEditorForm(built, kWidth, 400, 0);
        EXPECT_EQ(FormulaBoxes(built), c.boxes);
        EXPECT_EQ(m_keys.made.size(), c.keys);
        EXPECT_EQ(step->rowCount(0), c.rows);
        // Compares two truth values: the height must be 350 for the formula case and must differ
        // from 350 for the other two.
        EXPECT_EQ(step->contentHeight(false) == 350, c.boxes == 1);
    }
    // The last case made no key, so index 0 below is the first key of the direct call.
    ASSERT_EQ(m_keys.made.size(), 0u);
    const KvTestStepPtr step = makeStep(L"KvIfStep", {});
    step->addEditorExtras(0, page(), 7, 100);
    // Ten comparison keys in rows of two, 45 apart, come first: index 9 is row 4, column 1, at
    // 58,341. The calculation page's 29 keys follow, moved by 184,45, so Keyboard7 goes from
    // 11,116 to 195,161.
    ASSERT_EQ(m_keys.made.size(), 39u);
    EXPECT_EQ(m_keys.made[0], L"KeyNE 13,161 48x48 152 text");
    EXPECT_EQ(m_keys.made[1], L"KeyEQ 58,161 48x48 152 text");
    EXPECT_EQ(m_keys.made[9], L"KeyTol 58,341 48x48 152 text");
    EXPECT_EQ(m_keys.made[10], L"Keyboard7 195,161 48x48 483");
    EXPECT_EQ(m_keys.made[38], L"KeyboardEnterField 375,341 96x48 477");
}

TEST_F(FormulaPagesTest, TheExtraAreaGrowsWithEveryFullRowOfSevenResults) {
    const KvCalcStep calc;
    const KvCycleWhileTrueStep cycle;
    EXPECT_EQ(calc.extraEditorHeight(), 0) << "no data step";
    const auto data = MakeCounted<KvDataStep>();
    m_test->steps().push_back(data);
    // The height is 64 * (results / 7 + 1) in whole numbers: 6 results give 64, 7 give 128, 14
    // give 192.
    for (const auto& [results, height] : {std::pair{0, 64}, {6, 64}, {7, 128}, {14, 192}}) {
        data->dataCoefficients()->resize(static_cast<std::size_t>(results));
        EXPECT_EQ(calc.extraEditorHeight(), height) << results;
        EXPECT_EQ(cycle.extraEditorHeight(), height) << results;
    }
}

} // namespace
