/*
 * Builds the algorithm section of a coefficient definition on a bare page and checks what it puts
 * there (edit fields, combo boxes, labels, height) and what applying and refreshing do. Each
 * build() replaces the page and the section, and the helpers read the current ones, so every check
 * speaks of the latest build. What the boxes offer also depends on the sample geometry and the
 * graph kind, which the tests put in place before building.
 */
#include "CoefficientDefinitionAlgorithm.h"
#include "DefinitionSectionsTestSupport.h"

#include "BreakVisualToolCoefficients.h"
#include "CoefficientTestContext.h"
#include "CurrentGraphKind.h"
#include "GoldenImage.h"
#include "LayoutSimpleComboBox.h"
#include "NimbralOSXPDeviceContext.h"
#include "PeakValleySuperCoefficient.h"
#include "PeakValleyToolCoefficients.h"
#include "PointVisualToolCoefficients.h"
#include "RangeToolCoefficients.h"
#include "SlopeVisualToolCoefficients.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"
#include "ZendiTextPhraseDefinition.h"

#include <functional>
#include <optional>

namespace {

// A sample step with a full shape, one with only a cross-section, or none.
class Geometry : public CoefficientTestContext {
public:
    // A full shape includes the cross-section, so crossSectionOnly changes the result only when
    // full is false.
    explicit Geometry(bool full, bool crossSectionOnly = false)
        : m_full(full), m_crossSection(full || crossSectionOnly) {}
    bool sampleStepHasCrossSection() const override { return m_crossSection; }
    bool sampleStepHasGaugeLength() const override { return m_full; }
    bool sampleStepHasShapeGeometry() const override { return m_full; }

private:
    bool m_full;
    bool m_crossSection;
};

// A global, so that the captureless function handed to InstallCurrentGraphKind can read the value
// each case sets. The cases use 2 for a load-distance graph and 3 for a stress-strain graph.
std::int32_t gGraphKind = 2;

// Takes ownership of the new coefficient. A null algorithm keeps the one its constructor chose,
// while an empty string is set like any other name and so replaces it.
KvCoefficientPtr WithAlgorithm(KvCoefficient* made, const wchar_t* algorithm) {
    const KvCoefficientPtr coefficient(made);
    if (algorithm)
        coefficient->setAlgorithmName(algorithm);
    return coefficient;
}

class CoefficientDefinitionAlgorithmTest : public DefinitionSectionsFixture {
protected:
    void TearDown() override {
        // The installed function outlives the test that set it, so it is taken out here for the
        // tests that follow in the same process.
        InstallCurrentGraphKind(nullptr);
        DefinitionSectionsFixture::TearDown();
    }
    // Puts a new section on a new page of 400 by 600. The returned reference is good until the
    // next build, which lets go of the section it refers to.
    CoefficientDefinitionAlgorithm& build(const KvCoefficientPtr& coefficient) {
        m_page = SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow(0, 0, 400, 600, L"Unknown"));
        m_section = SmartCountedPtr<CoefficientDefinitionAlgorithm>(new CoefficientDefinitionAlgorithm(
            coefficient, ZendalDataGuid(L"SectionExpandedAlgorithm"), ZendalDataGuid(L"UpdateResultsView")));
        m_section->buildControls(*m_page, 0, 0, m_page->width());
        return *m_section;
    }
    // The built fields as "id@x/width", in the order they were added.
    std::vector<std::wstring> fields() const {
        // Only edit boxes are listed; the combo boxes are read through modes().
        std::vector<std::wstring> shown;
        for (ZendalLayoutEditBox* const box : children<ZendalLayoutEditBox>())
            shown.push_back(box->key().text() + L"@" + std::to_wstring(box->x()) + L"/" +
                            std::to_wstring(box->width()));
        return shown;
    }
    // Box 0 is the algorithm box and box 1 the input-axis box. A box that was not built gives an
    // empty list instead of an access past the end, so a missing box shows up as a mismatch with
    // the expected ids.
    std::vector<std::wstring> modes(std::size_t box) const {
        std::vector<std::wstring> ids;
        const auto combos = children<LayoutSimpleComboBox>();
        if (box < combos.size())
            for (const ZendalDataGuid& id : combos[box]->m_modeIds)
                ids.push_back(id.text());
        return ids;
    }
    // The labels drawn below the boxes, as phrase keys' texts.
    std::vector<std::wstring> labels() {
        std::vector<std::wstring> shown;
        // Texts above 60 belong to the part of the section over the fields and are left out. The
        // top is kept in the result, so a label on the wrong row fails the comparison as well.
        for (const DrawnSectionText& text : drawn(*m_section).texts)
            if (text.top >= 60)
                shown.push_back(text.text + L"@" + std::to_wstring(text.top));
        return shown;
    }
    static std::wstring Phrase(const wchar_t* key) {
        return ZendiTextManager::instance().phraseText(ZendalDataGuid(key));
    }

    SmartCountedPtr<CoefficientDefinitionAlgorithm> m_section;
};

// ---- What a tool and its algorithm show ----

TEST_F(CoefficientDefinitionAlgorithmTest, EachToolAndAlgorithmShowsItsFieldsLabelsAndHeight) {
    // One tool with one algorithm. A null algorithm leaves the constructor's choice, and boxes
    // counts the combo boxes: 2 for algorithm and axis, 1 for the algorithm alone, 0 for neither.
    struct Case {
        const char* name;
        std::function<KvCoefficient*()> make;
        const wchar_t* algorithm;
        std::vector<std::wstring> fields;
        std::vector<const wchar_t*> labels;
        std::int32_t height;
        std::size_t boxes;
    };
    // The tool starts with the drop algorithm and the case's own name is set over it, so "break by
    // rate" also shows that the section follows the current algorithm and not the one given at
    // construction.
    const auto breakTool = [] {
        return new BreakVisualToolCoefficients(L"TbBreakTool", L"BreakDropAlgorithm");
    };
    const auto point = [] { return new PointVisualToolCoefficients; };
    const auto peak = [] { return new PeakVisualToolCoefficients; };
    // A second row of label and field adds 36 to the height: a break by drop has one row and 88, a
    // break by rate two rows and 124. In the same way the point tool goes from 96 to 132. The line
    // intersection has two fields but one label, because both fields share a row at 130 and 210.
    const std::vector<Case> cases = {
        {"break by rate",
         breakTool,
         L"BreakRateAlgorithm",
         {L"DecimalsId@130/100", L"DecimalsId@130/70"},
         {L"SectionFormatDropRate", L"SectionFormatLegLength"},
         124,
         1},
        {"break by drop",
         breakTool,
         L"BreakDropAlgorithm",
         {L"DecimalsId@130/70"},
         {L"SectionFormatPercentDrop"},
         88,
         1},
        {"two lines crossing",
         point,
         L"LineIntersection",
         {L"SlopeId@130/70", L"SlopeId2@210/70"},
         {L"SlopeId"},
         96,
         1},
        {"offset yield",
         point,
         L"OffsetYieldAlgorithm",
         {L"OffsetYieldId@130/70", L"SlopeId@130/70"},
         {L"OffsetField", L"SlopeId"},
         132,
         1},
        {"point at a limit",
         point,
         L"LimitAlgorithm",
         {L"IndexConstraintId@130/40"},
         {L"SectionFormatIndexConstraint"},
         96,
         1},
        {"numbered peak",
         peak,
         L"NumberedAlgorithm",
         {L"DecimalsId@130/70", L"IndexConstraintId@130/40"},
         {L"SectionFormatSensitivity", L"SectionFormatIndexConstraint"},
         124,
         2},
        {"lowest peak",
         peak,
         L"MinimumAlgorithm",
         {L"DecimalsId@130/70"},
         {L"SectionFormatSensitivity"},
         88,
         2},
        {"slope tangent",
         [] { return new SlopeVisualToolCoefficients; },
         L"SlopeTangentAlgorithm",
         {L"DecimalsId@130/70"},
         {L"SectionFormatLegLength"},
         96,
         2},
        {"envelope",
         [] { return new EnvelopeVisualToolCoefficients(L"TbEnvelope", L"EnvelopeAlgorithm"); },
         nullptr,
         {},
         {},
         60,
         0},
    };
    for (const Case& c : cases) {
        CoefficientDefinitionAlgorithm& section = build(WithAlgorithm(c.make(), c.algorithm));
        EXPECT_EQ(fields(), c.fields) << c.name;
        EXPECT_EQ(section.fullHeight(), c.height) << c.name;
        // Without tool coefficients only the classes with axes of their own offer any.
        EXPECT_EQ(children<LayoutSimpleComboBox>().size(), c.boxes)
            << c.name << ": the algorithm and input-axis boxes";
        std::vector<std::wstring> expected;
        // Labels start at 60 and stand 36 apart, so the two of the offset yield are expected at 60
        // and 96. A case without labels expects an empty list.
        std::int32_t top = 60;
        for (const wchar_t* label : c.labels) {
            expected.push_back(Phrase(label) + L"@" + std::to_wstring(top));
            top += 36;
        }
        EXPECT_EQ(labels(), expected) << c.name;
    }
}

// Drawn with the real fonts, each label's width as drawn.
class LabelMeasuringDC : public NimbralOSXPDeviceContext {
public:
    using NimbralOSXPDeviceContext::NimbralOSXPDeviceContext;
    void drawTextLeft(int left, int top, int right, int bottom, NimbralOSColor colour,
                      const std::wstring& text, Style style) override {
        // The width is measured in the style the section passes in, so a label drawn in a smaller
        // style is recorded with its smaller width. The text is then drawn as usual.
        widths.emplace_back(text, textWidth(style, text, static_cast<int>(text.size())));
        NimbralOSXPDeviceContext::drawTextLeft(left, top, right, bottom, colour, text, style);
    }
    std::vector<std::pair<std::wstring, int>> widths;
};

TEST_F(CoefficientDefinitionAlgorithmTest, ALongLabelShrinksToEndBeforeItsField) {
    // A text manager of the test's own, with known English phrases, stands in for the shared one,
    // so the label lengths do not depend on any installed texts.
    ZendiTextManager texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped useTexts(&texts);
    const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
        new ZendiTextLanguagePhraseList(L"en", L"English"));
    texts.addLanguageList(english);
    texts.setCurrentLanguage(L"en");
    const std::pair<const wchar_t*, const wchar_t*> phrases[] = {
        {L"SectionFormatSensitivity", L"Sensitivity"}, {L"SectionFormatIndexConstraint", L"Peak number"}};
    for (const auto& [key, text] : phrases) {
        // Each phrase needs both parts: a definition registered with the manager and the wording
        // in the language's list, joined by the same key.
        texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 150, 30, 1)));
        english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
    CoefficientDefinitionAlgorithm& section =
        build(WithAlgorithm(new PeakVisualToolCoefficients, L"NumberedAlgorithm"));
    TestSurface surface(400, 200);
    // The plain pointer is kept to read the widths afterwards. The counted pointer below owns the
    // context and lives to the end of the test, so dc stays valid for the loop.
    auto* const dc = new LabelMeasuringDC(surface.surface());
    const SmartCountedPtr<NimbralOSDeviceContext> context(dc);
    section.draw(context, 0, 0, 400);
    std::vector<std::wstring> drawn;
    for (const auto& [text, width] : dc->widths) {
        // The section draws other texts too, such as its title; only the two labels beside fields
        // are measured.
        if (text != L"Sensitivity" && text != L"Peak number")
            continue;
        // Added before the checks so that the size in their messages is the number of the label at
        // hand, 1 for the first.
        drawn.push_back(text);
        // The fields stand 130 to the right of the labels' left edge.
        EXPECT_LT(width, 130) << "label " << drawn.size() << " runs under its field";
        // The lower bound catches a label made much smaller than the space asks for; an accepted
        // width lies between 81 and 129.
        EXPECT_GT(width, 80) << "label " << drawn.size() << " shrank further than it needs";
    }
    // Without this the test would pass when neither label was drawn, since the loop would then
    // check nothing.
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"Sensitivity", L"Peak number"}));
}

TEST_F(CoefficientDefinitionAlgorithmTest, TheBoxesOfferTheToolsIdsAndTheAxesOfTheSampleGeometry) {
    // The ids expected in the two boxes for one tool, geometry and graph kind. Empty axes mean
    // that the second box is not checked. crossSectionOnly stands last with a default so that only
    // the one case that needs it names it.
    struct Case {
        const char* name;
        bool full;
        std::int32_t graphKind;
        std::function<KvCoefficient*()> make;
        std::vector<std::wstring> algorithms;
        std::vector<std::wstring> axes;
        bool crossSectionOnly = false;
    };
    const auto slope = [] { return new SlopeVisualToolCoefficients; };
    // The point tool already has the offset yield algorithm set. Two of its three cases expect a
    // list without that id, which shows that an algorithm is not offered merely because it is the
    // current one.
    const auto point = []() -> KvCoefficient* {
        auto* const made = new PointVisualToolCoefficients;
        made->setAlgorithmName(L"OffsetYieldAlgorithm");
        return made;
    };
    const std::vector<std::wstring> slopeIds = {L"SlopeFitAlgorithm", L"SlopeAutoAlgorithm",
                                                L"SlopeTangentAlgorithm", L"SlopeTwoPointAlgorithm"};
    const std::vector<std::wstring> loadDistance = {L"LoadInputAxis", L"DistanceInputAxis"};
    const std::vector<std::wstring> allFour = {L"LoadInputAxis", L"DistanceInputAxis", L"StressInputAxis",
                                               L"StrainInputAxis"};
    const auto peak = [] { return new PeakVisualToolCoefficients; };
    const std::vector<std::wstring> peakIds = {L"NumberedAlgorithm", L"MinimumAlgorithm", L"CountAlgorithm",
                                               L"AverageAlgorithm"};
    // The three point cases change one condition at a time: the offset yield is offered with a
    // full shape on graph kind 3, and is gone when either the graph kind becomes 2 or the shape is
    // missing. The slope tool swaps its whole axis list with the shape, while the peak tool adds
    // to the same two axes.
    const std::vector<Case> cases = {
        {"min-max of one run",
         false,
         2,
         [] { return new MinMaxVisualToolCoefficients(L"TbMinMax", L"MinimumAlgorithm"); },
         {L"MinimumAlgorithm", L"MaximumAlgorithm"},
         loadDistance},
        {"min-max over runs, full shape",
         true,
         2,
         [] { return new MinMaxVisualToolCoefficients(L"TbMinMultiRun", L"MinimumMultiRunAlgorithm"); },
         {L"MinimumMultiRunAlgorithm", L"MaximumMultiRunAlgorithm"},
         allFour},
        // Stress needs the cross-section, strain the gauge length.
        {"peak without a shape", false, 2, peak, peakIds, loadDistance},
        {"peak with a cross-section only",
         false,
         2,
         peak,
         peakIds,
         {L"LoadInputAxis", L"DistanceInputAxis", L"StressInputAxis"},
         true},
        {"peak with a full shape", true, 2, peak, peakIds, allFour},
        {"slope without a shape",
         false,
         2,
         slope,
         slopeIds,
         {L"LperDInputAxis", L"LperTInputAxis", L"DperTInputAxis"}},
        {"slope with a shape",
         true,
         2,
         slope,
         slopeIds,
         {L"SperSInputAxis", L"StressperTInputAxis", L"StrainperTInputAxis", L"LperEInputAxis"}},
        {"point, stress-strain graph",
         true,
         3,
         point,
         {L"LimitAlgorithm", L"OffsetYieldAlgorithm", L"SlopeIntersection", L"EnvelopeAlgorithm",
          L"LineIntersection"},
         {}},
        {"point, load-distance graph",
         true,
         2,
         point,
         {L"LimitAlgorithm", L"SlopeIntersection", L"EnvelopeAlgorithm", L"LineIntersection"},
         {}},
        {"point without a shape",
         false,
         3,
         point,
         {L"LimitAlgorithm", L"SlopeIntersection", L"EnvelopeAlgorithm", L"LineIntersection"},
         {}},
    };
    // Installed once for all cases, because the function reads the global each time it is called
    // and so returns the kind set for the case being built.
    InstallCurrentGraphKind([] { return gGraphKind; });
    for (const Case& c : cases) {
        Geometry geometry(c.full, c.crossSectionOnly);
        // The geometry has to be in place before build(), which fills the boxes. Declared after
        // the geometry, the seam is undone first at the end of each pass and never points at a
        // destroyed object.
        const ZendalInstanceSeam<CoefficientTestContext>::Scoped useGeometry(&geometry);
        gGraphKind = c.graphKind;
        build(KvCoefficientPtr(c.make()));
        EXPECT_EQ(modes(0), c.algorithms) << c.name;
        if (!c.axes.empty()) {
            EXPECT_EQ(modes(1), c.axes) << c.name;
        }
    }
}

TEST_F(CoefficientDefinitionAlgorithmTest, TheSelectionsTakeTheFirstOfferedWhereTheCoefficientHasNone) {
    // No ids at all: no box, the fields all the same.
    build(KvCoefficientPtr(new VariableVisualToolCoefficients));
    EXPECT_TRUE(children<LayoutSimpleComboBox>().empty());
    EXPECT_EQ(fields(), (std::vector<std::wstring>{L"DecimalsId@130/70", L"IndexConstraintId@130/40"}));

    // An empty name, not a null one: null would leave the constructor's algorithm in place and the
    // case would not test a missing choice.
    const KvCoefficientPtr empty = WithAlgorithm(new PeakVisualToolCoefficients, L"");
    build(empty);
    EXPECT_EQ(m_section->algorithmSelection().text(), L"NumberedAlgorithm");
    // The first offered id is not just shown as selected but also written to the coefficient,
    // already by building and without applying anything.
    EXPECT_EQ(empty->getCurrentAlgorithmId(), L"NumberedAlgorithm");

    // This name is not among the ids offered for a peak tool. It is still kept, so the fallback to
    // the first id applies to an empty name only.
    const KvCoefficientPtr unoffered = WithAlgorithm(new PeakVisualToolCoefficients, L"SomeOtherAlgorithm");
    build(unoffered);
    EXPECT_EQ(m_section->algorithmSelection().text(), L"SomeOtherAlgorithm") << "a named id stays";

    const KvCoefficientPtr anyAxis = WithAlgorithm(new PeakVisualToolCoefficients, L"NumberedAlgorithm");
    // With axis type 0 no axis is chosen. Building selects the first one offered, the load axis,
    // and stores its type 1 in the coefficient.
    anyAxis->setInputAxisType(0);
    build(anyAxis);
    EXPECT_EQ(m_section->inputAxisSelection().text(), L"LoadInputAxis");
    EXPECT_EQ(anyAxis->getInputAxisType(), 1);

    // The expanded state must be set before the build, because it decides whether the controls are
    // made at all. The page is new as well, so nothing from the build before can be left on it.
    setExpanded(L"SectionExpandedAlgorithm", false);
    build(anyAxis);
    EXPECT_TRUE(m_page->children().empty()) << "a collapsed section builds nothing";
}

// ---- Applying and refreshing ----

TEST_F(CoefficientDefinitionAlgorithmTest, ASensitivityOutsideTheRangeIsKeptToItAndShownAsKept) {
    // What is typed, what the coefficient then holds, and the text the field shows after applying.
    // The range is 0 to 100: 150 is stored as 100, -5 as 0, and text that is no number also as 0.
    struct Case {
        const wchar_t* typed;
        double stored;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{L"150", 100.0, L"100.000000000000"}, Case{L"-5", 0.0, L"0.000000000000"},
                          Case{L"x", 0.0, L"0.000000000000"}}) {
        const KvCoefficientPtr peak = WithAlgorithm(new PeakVisualToolCoefficients, L"NumberedAlgorithm");
        build(peak);
        const DefinitionEditField& sensitivity =
            m_section->field(CoefficientDefinitionAlgorithm::kSensitivity);
        // Sets the field's value directly, in place of typing; the coefficient does not change
        // until applyEdits().
        sensitivity.value->fromWideString(c.typed);
        EXPECT_TRUE(m_section->applyEdits()) << c.typed;
        EXPECT_EQ(peak->getSensitivity(), c.stored) << c.typed;
        EXPECT_EQ(sensitivity.text(), c.shown) << c.typed;
        // The kept value has been written back to the field, so field and coefficient agree and a
        // second apply reports no change.
        EXPECT_FALSE(m_section->applyEdits()) << c.typed << ": nothing new the second time";
    }
}

TEST_F(CoefficientDefinitionAlgorithmTest, AnAlgorithmOrAxisChangeReachesEveryToolCoefficientAndPostsOnce) {
    // The tool holds two coefficients of its own that start with the same algorithm and axis, so a
    // change that reached only the first one would be noticed.
    const KvCoefficientPtr tool(new PeakVisualToolCoefficients);
    const KvCoefficientPtr first(new PeakSuperCoefficient(1, 1, L"NumberedAlgorithm"));
    const KvCoefficientPtr second(new PeakSuperCoefficient(1, 1, L"NumberedAlgorithm"));
    tool->addToolCoefficient(first);
    tool->addToolCoefficient(second);
    build(tool);
    const auto combos = children<LayoutSimpleComboBox>();
    ASSERT_EQ(combos.size(), 2u);

    // The mark is taken just before the action, so that posts made while building are not counted.
    std::size_t mark = postMark();
    // Activating a box moves it on to its next entry: from the numbered algorithm to the minimum
    // one here, and from axis type 1 to 2 below.
    combos[0]->activate(ZendalLayoutEvent(), nullptr);
    EXPECT_TRUE(m_section->applyEdits());
    EXPECT_EQ(first->getCurrentAlgorithmId(), L"MinimumAlgorithm");
    EXPECT_EQ(second->getCurrentAlgorithmId(), L"MinimumAlgorithm");
    // One post although two coefficients changed. The two kinds of change also post different
    // events: an algorithm change asks for a new definition view, an axis change for the visible
    // fields.
    EXPECT_EQ(posted(L"UpdateWhateverCoefficientDefinition", mark), 1u);
    EXPECT_EQ(posted(L"UpdateVisibleFields", mark), 0u);

    mark = postMark();
    combos[1]->activate(ZendalLayoutEvent(), nullptr);
    EXPECT_TRUE(m_section->applyEdits());
    EXPECT_EQ(first->getInputAxisType(), 2);
    EXPECT_EQ(second->getInputAxisType(), 2);
    EXPECT_EQ(posted(L"UpdateVisibleFields", mark), 1u);
    EXPECT_EQ(posted(L"UpdateWhateverCoefficientDefinition", mark), 0u);
    EXPECT_FALSE(m_section->applyEdits()) << "nothing new the second time";
}

TEST_F(CoefficientDefinitionAlgorithmTest, ARefreshBringsOnlyTheFirstRefreshedFieldUpToDate) {
    const KvCoefficientPtr peak = WithAlgorithm(new PeakVisualToolCoefficients, L"NumberedAlgorithm");
    build(peak);
    // Both values are changed on the coefficient behind the section's back, so the fields are out
    // of date until the refresh.
    peak->setSensitivity(40.0);
    peak->setIndexConstraint(3);
    EXPECT_TRUE(m_section->refreshEdits());
    EXPECT_EQ(m_section->field(CoefficientDefinitionAlgorithm::kSensitivity).text(), L"40.000000000000");
    // The coefficient holds 3 by now, but the field still shows 1: the refresh stops after the
    // sensitivity, the first field that takes part in it.
    EXPECT_EQ(m_section->field(CoefficientDefinitionAlgorithm::kIndexConstraint).text(), L"1");

    // A point at a limit shows only the index constraint, which is never refreshed.
    build(WithAlgorithm(new PointVisualToolCoefficients, L"LimitAlgorithm"));
    // The result tells whether a field was refreshed, so it is false for a section that has none
    // to refresh.
    EXPECT_FALSE(m_section->refreshEdits());
}

} // namespace
