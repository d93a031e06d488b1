/*
 * Checks the name and the colour section of a coefficient definition, each built on a bare page.
 * The name tests rename a result and look for the new label wherever the old one was used, try
 * labels that must be refused, and read the drawn value line. The colour tests follow a pressed
 * swatch from its frame to the coefficient. Both builders replace the same page, so the child
 * lists belong to the section built last.
 */
#include "CoefficientDefinitionSectionColor.h"
#include "CoefficientDefinitionSectionName.h"
#include "DefinitionSectionsTestSupport.h"

#include "ColorSettings.h"
#include "DataViewColInfo.h"
#include "KvCalcStep.h"
#include "KvScope.h"
#include "LayoutColorButton.h"
#include "MakeTestStep.h"
#include "MarkupTextVisualToolCoefficients.h"
#include "ZendalDataNumber4.h"
#include "ZendalLayoutEditBoxMultiLine.h"

namespace {

// A result with the given label and a value holder with the text 12.5, so that the value line has
// something to draw.
KvCoefficientPtr ValuedResult(const wchar_t* label) {
    KvCoefficientPtr coefficient(new KvCoefficient(false));
    coefficient->setLabel(label);
    coefficient->setValueHolder(
        MakeCounted<CoefficientField>(L"Value", L"12.5", 1, ZendalDataNumber4(10), 2, 0));
    return coefficient;
}

class CoefficientDefinitionNameColorTest : public DefinitionSectionsFixture {
protected:
    // showValue is off by default, as when the definition is opened from the step editor. The
    // returned reference is good until the next call.
    CoefficientDefinitionSectionName& name(const KvCoefficientPtr& coefficient, bool showValue = false) {
        m_page = SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow(0, 0, 400, 600, L"Unknown"));
        m_name = SmartCountedPtr<CoefficientDefinitionSectionName>(
            new CoefficientDefinitionSectionName(coefficient, ZendalDataGuid(L"SectionExpandedName"),
                                                 ZendalDataGuid(L"UpdateResultsView"), showValue));
        m_name->buildControls(*m_page, 0, 0, m_page->width());
        return *m_name;
    }
    CoefficientDefinitionSectionColor& colour(const KvCoefficientPtr& coefficient) {
        m_page = SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow(0, 0, 400, 600, L"Unknown"));
        m_colour = SmartCountedPtr<CoefficientDefinitionSectionColor>(new CoefficientDefinitionSectionColor(
            coefficient, ZendalDataGuid(L"SectionExpandedColor"), ZendalDataGuid(L"UpdateResultsView")));
        m_colour->buildControls(*m_page, 0, 0, m_page->width());
        return *m_colour;
    }
    // Returns a list, not a single id, so that no frame and more than one frame can both be told
    // from the expected one.
    std::vector<std::wstring> framedSwatches() const {
        std::vector<std::wstring> framed;
        for (LayoutColorButton* const swatch : children<LayoutColorButton>())
            if (swatch->isSelected())
                framed.push_back(swatch->eventId().text());
        return framed;
    }

    SmartCountedPtr<CoefficientDefinitionSectionName> m_name;
    SmartCountedPtr<CoefficientDefinitionSectionColor> m_colour;
};

// A colour section's record shows through the coefficient's colour section query.
class Coloured : public KvCoefficient {
public:
    bool hasColorSection() const override { return true; }
};

// ---- The name section ----

TEST_F(CoefficientDefinitionNameColorTest, ANewLabelReachesEveryStepsReferencesTheColumnsAndTheScopes) {
    const KvCoefficientPtr force = ValuedResult(L"Force");
    const KvCoefficientPtr slope = ValuedResult(L"Slope");
    // The scopes a new coefficient starts with are removed, so that scope 0 is the one anchored on
    // "Force" that is checked after the rename.
    slope->clearScopes();
    slope->addScope(AnchoredOn(L"Force"));
    slope->setSlopeId(L"Force");
    m_dataStep->dataCoefficients()->push_back(force);
    m_dataStep->dataCoefficients()->push_back(slope);
    // A second step refers to the result by label through its key coefficient, which shows that
    // the rename goes beyond the step that holds the result.
    const KvTestStepPtr calc = MakeTestStep(L"KvCalcStep", 2, {});
    ASSERT_TRUE(calc);
    calc->keyCoefficient(0)->setLabel(L"Force");
    gKvTestPtr->steps().push_back(calc);
    // Built only after the results are in the step, so that there is a "Force" column to be
    // renamed.
    gKvTestPtr->buildDefaultDataViewColumns();

    CoefficientDefinitionSectionName& section = name(force);
    EXPECT_FALSE(section.applyEdits()) << "an unchanged label renames nothing";
    section.labelField().value->fromWideString(L"Pull");
    EXPECT_TRUE(section.applyEdits());
    EXPECT_EQ(force->label(), L"Pull");
    EXPECT_EQ(slope->getScope(0)->field().toWideString(), L"Pull");
    EXPECT_EQ(slope->getSlopeId(), L"Pull");
    EXPECT_EQ(calc->keyCoefficient(0)->label(), L"Pull");
    std::vector<std::wstring> columns;
    for (const DataViewColInfo& column : gKvTestPtr->dataViewColInfos())
        columns.push_back(column.label);
    // Both checks are needed: the new label must be there and the old one gone, or a column added
    // beside the old one would pass.
    EXPECT_NE(std::find(columns.begin(), columns.end(), L"Pull"), columns.end());
    EXPECT_EQ(std::find(columns.begin(), columns.end(), L"Force"), columns.end());
    EXPECT_FALSE(section.applyEdits()) << "nothing new the second time";
}

TEST_F(CoefficientDefinitionNameColorTest, AnEmptyLabelOrAnotherResultsLabelIsRefusedAndTheOldOneShown) {
    const KvCoefficientPtr force = ValuedResult(L"Force");
    const KvCoefficientPtr other = ValuedResult(L"Other");
    other->clearScopes();
    other->addScope(AnchoredOn(L"Other"));
    m_dataStep->dataCoefficients()->push_back(force);
    m_dataStep->dataCoefficients()->push_back(other);
    // The empty label and a label that another result of the same step already has. Each pass
    // builds a new section, which starts from "Force" again.
    for (const wchar_t* refused : {L"", L"Other"}) {
        CoefficientDefinitionSectionName& section = name(force);
        section.labelField().value->fromWideString(refused);
        // Copies the wide characters one by one into a narrow string for the message, which is
        // enough for these plain ASCII labels.
        EXPECT_FALSE(section.applyEdits()) << "'" << std::string(refused, refused + wcslen(refused)) << "'";
        EXPECT_EQ(force->label(), L"Force");
        EXPECT_EQ(section.labelField().text(), L"Force");
        EXPECT_EQ(other->label(), L"Other");
    }
}

TEST_F(CoefficientDefinitionNameColorTest, TheValueLineShowsOverRunsInTheToleranceColoursAndNeverForMarkup) {
    struct Case {
        const char* name;
        bool showValue;
        bool pass;
        bool warn;
        bool drawn;
        NimbralOSColor colour;
    };
    // A warning shows even when the result passes: with both flags set the line is orange (255,
    // 126, 0), not black. A result that does not pass is red.
    const std::vector<Case> cases = {
        {"passes", true, true, false, true, kSectionBlack},
        {"fails", true, false, false, true, NimbralOSColor{255, 0, 0, 0, false}},
        {"warns", true, true, true, true, NimbralOSColor{255, 126, 0, 0, false}},
        {"opened from the step editor", false, false, false, false, kSectionBlack},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr force = ValuedResult(L"Force");
        force->setPassTolerances(c.pass);
        force->setWarnTolerances(c.warn);
        CoefficientDefinitionSectionName& section = name(force, c.showValue);
        const DrawnSectionTexts dc = drawn(section);
        const DrawnSectionText* const equals = dc.find(L"=");
        // Asserted before equals is used below; a case that draws no value line ends at the
        // continue.
        ASSERT_EQ(equals != nullptr, c.drawn) << c.name;
        EXPECT_EQ(dc.texts.size(), c.drawn ? 3u : 1u) << c.name << ": the full name, then '=' and the value";
        if (!equals)
            continue;
        // The equals sign stands 25 right of the middle of the 400 wide page, at 225, and the
        // value 20 further on, at 245.
        EXPECT_EQ(equals->left, 400 / 2 + 25) << c.name;
        EXPECT_EQ(equals->top, 31) << c.name;
        // Only red, green and blue are compared; the other members of the colour do not matter
        // here.
        EXPECT_EQ(std::make_tuple(equals->colour.m_red, equals->colour.m_green, equals->colour.m_blue),
                  std::make_tuple(c.colour.m_red, c.colour.m_green, c.colour.m_blue))
            << c.name;
        EXPECT_EQ(dc.texts.back().left, 400 / 2 + 45) << c.name;
    }

    const KvCoefficientPtr markup(new MarkupTextVisualToolCoefficients);
    markup->setNote(L"note");
    // The value is asked for, yet a markup text has none drawn. It gets a box of several lines for
    // its note instead, which makes the section 147 high against 64 for an ordinary result.
    CoefficientDefinitionSectionName& section = name(markup, true);
    EXPECT_EQ(section.fullHeight(), 147);
    EXPECT_EQ(drawn(section).find(L"="), nullptr);
    const auto markupBoxes = children<ZendalLayoutEditBoxMultiLine>();
    ASSERT_EQ(markupBoxes.size(), 1u);
    EXPECT_EQ(markupBoxes[0]->editor()->maxLength(), 200);
    EXPECT_EQ(section.labelField().editor->maxLength(), 16);
    // This builds a new section and page, so it comes last; the reference taken above must not be
    // used after it.
    EXPECT_EQ(name(ValuedResult(L"Force")).fullHeight(), 64);
}

// ---- The colour section ----

TEST_F(CoefficientDefinitionNameColorTest,
       TheCurrentSwatchIsFramedAndAPressedOneReachesTheCoefficientOnApply) {
    const KvCoefficientPtr red(new Coloured);
    red->setColour(CoefficientColour{255, 0, 0});
    CoefficientDefinitionSectionColor& section = colour(red);
    const auto swatches = children<LayoutColorButton>();
    ASSERT_EQ(swatches.size(), 5u);
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        // Five swatches in one row, 32 apart: 0, 32, 64, 96 and 128.
        EXPECT_EQ(swatches[i]->x(), static_cast<int>(32 * i));
        EXPECT_EQ(swatches[i]->y(), 24);
    }
    EXPECT_EQ(framedSwatches(), std::vector<std::wstring>{L"ColorId2"});

    // The press moves the frame from ColorId2 to ColorId4 at once. The coefficient gets the blue
    // from applyEdits(), whose false result therefore does not mean that nothing was stored.
    swatches[3]->activate(ZendalLayoutEvent(), nullptr);
    EXPECT_EQ(framedSwatches(), std::vector<std::wstring>{L"ColorId4"});
    EXPECT_FALSE(section.applyEdits()) << "a colour alone never asks for a recomputation";
    EXPECT_EQ(red->colour(), (CoefficientColour{0, 0, 255}));

    const KvCoefficientPtr other(new Coloured);
    other->setColour(CoefficientColour{10, 20, 30});
    // The lock disables the swatches, and the colour outside the five leaves all of them without a
    // frame; the two effects are checked separately.
    other->setLockedFromEditing(1);
    colour(other);
    EXPECT_TRUE(framedSwatches().empty()) << "a colour none of the five frames none";
    for (LayoutColorButton* const swatch : children<LayoutColorButton>())
        EXPECT_TRUE(swatch->m_disabled);

    // The swatches are made also while the section is collapsed.
    setExpanded(L"SectionExpandedColor", false);
    // The same coefficient as before, now with the section collapsed.
    colour(red);
    EXPECT_EQ(children<LayoutColorButton>().size(), 5u);
}

} // namespace
