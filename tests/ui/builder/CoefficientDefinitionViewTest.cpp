/*
 * Tests the coefficient definition view and the small sections it stacks: tabs, title, divider and
 * window. Results put into the data step are opened through editorView(), which sets
 * gEditedCoefficient and builds the stack; input and named events then go to the view, and the
 * tests read the posted messages, the settings record and the data step's list. The content
 * sections are replaced by FakeSection through the view's registry, so heights and change answers
 * are under the test's control. Hit and scroll checks need a paint first. The current test, the
 * edited coefficient and the registered makers are global, so they are set up and restored around
 * each test.
 */
#include "CoefficientDefinitionView.h"
#include "AnnotationEditingSeams.h"
#include "CoefficientDefinitionDivider.h"
#include "CoefficientDefinitionSectionTabs.h"
#include "CoefficientDefinitionSectionTitle.h"
#include "CoefficientDefinitionSectionWindow.h"
#include "CoordinatorTestSupport.h"
#include "CountingResult.h"
#include "CurrentTestQueries.h"
#include "CurvePosition.h"
#include "DataStepEditorPages.h"
#include "DefinitionSectionsTestSupport.h"
#include "EditingHelpers.h"
#include "FormulaSuperCoefficient.h"
#include "GoldenImage.h"
#include "GraphAnnotations.h"
#include "InstallTestBuilder.h"
#include "KvDataStep.h"
#include "KvRun.h"
#include "KvScope.h"
#include "LayoutCodes.h"
#include "MinMaxVisualTool.h"
#include "NimbralOSXPDeviceContext.h"
#include "PanelLowerLeft.h"
#include "PeakValleyVisualTool.h"
#include "TestsSettingsManager.h"
#include "VisualTool.h"
#include "VisualToolCoefficients.h"
#include "ZendalDataNumber4.h"
#include "ZendalLayoutEvent.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"
#include "ZendiTextPhraseDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include <string>
#include <vector>

namespace {

constexpr int kPress = ZendalLayoutEvent::kLeftDown;
constexpr int kRelease = ZendalLayoutEvent::kLeftUp;

// A coefficient whose section questions the test answers.
template <class Base> class Scripted : public Base {
public:
    bool hasTitleSection() const override { return title; }
    bool hasDividerSection() const override { return divider; }
    bool hasColorSection() const override { return color; }
    bool hasAlgorithmSection() const override { return algorithm; }
    bool hasFormulaSection() const override { return formula; }
    bool hasScopeSection() const override { return scope; }
    bool hasWindowSection() const override { return window; }
    std::int32_t toleranceCount() const override { return tolerances; }

    // Every answer starts as no or zero, so a test names just the sections it wants. The answers
    // have to be set before the view is made, because making it builds the stack.
    bool title = false;
    bool divider = false;
    bool color = false;
    bool algorithm = false;
    bool formula = false;
    bool scope = false;
    bool window = false;
    std::int32_t tolerances = 0;
};

// Stands in for a content section that later work adds: it keeps what it was made with.
class FakeSection : public CoefficientDefinitionSection {
public:
    FakeSection(const KvCoefficientPtr& coefficient, const ZendalDataGuid& key, const ZendalDataGuid& update,
                std::wstring name, bool startFlag, std::int32_t height)
        : CoefficientDefinitionSection(coefficient, key, update), name(std::move(name)), startFlag(startFlag),
          height(height) {}
    std::int32_t fullHeight() const override { return height; }
    void buildControls(ZendalLayoutWindow&, std::int32_t, std::int32_t y, std::int32_t) override {
        // Keeps the y the view laid the section out at; -1 means that it was never asked to build.
        builtAt = y;
    }
    bool applyEdits() override {
        // Counts the calls, so a test can see that an event reached the section. The answer comes
        // from a fixed flag, not from real edits, and refreshEdits() gives the same one.
        ++applied;
        return changes;
    }
    bool refreshEdits() override { return changes; }

    std::wstring name;
    bool startFlag;
    std::int32_t height;
    std::int32_t builtAt = -1;
    int applied = 0;
    bool changes = false;
};

// The first column is the name a section's maker is registered under, the second the short name
// its fake reports. Tabs, title, divider and window have no row here, so the view stacks the real
// classes for them.
const wchar_t* const kContentSections[][2] = {
    {L"CoefficientDefinitionSectionName", L"Name"},
    {L"CoefficientDefinitionSectionTolerance", L"Tolerance"},
    {L"CoefficientDefinitionSectionWhere", L"Where"},
    {L"CoefficientDefinitionSectionColor", L"Color"},
    {L"CoefficientDefinitionAlgorithm", L"Algorithm"},
    {L"CoefficientDefinitionSectionFormula", L"Formula"},
    {L"CoefficientDefinitionSectionScope", L"Scope"},
};

// The stack as short names: the fakes by theirs, the small sections by their kind.
std::vector<std::wstring> StackNames(const CoefficientDefinitionView& view) {
    // A section of any other kind adds no name, so the list can be shorter than the stack.
    std::vector<std::wstring> names;
    for (const CoefficientDefinitionSectionPtr& section : view.sections()) {
        if (auto* const fake = dynamic_cast<FakeSection*>(section.get()))
            names.push_back(fake->name);
        else if (dynamic_cast<CoefficientDefinitionSectionTabs*>(section.get()))
            names.push_back(L"Tabs");
        else if (dynamic_cast<CoefficientDefinitionSectionTitle*>(section.get()))
            names.push_back(L"Title");
        else if (dynamic_cast<CoefficientDefinitionDivider*>(section.get()))
            names.push_back(L"Divider");
        else if (dynamic_cast<CoefficientDefinitionSectionWindow*>(section.get()))
            names.push_back(L"Window");
    }
    return names;
}

// The toolbar id becomes the group type and the tool the group. Results that agree in both, such
// as "TbMinMax" and "M1", are gathered as tabs of one tool when one of them is opened. With the
// defaults the result belongs to no tool.
KvCoefficientPtr Result(const wchar_t* label, const wchar_t* toolbarId = L"", const wchar_t* tool = L"") {
    KvCoefficientPtr coefficient(new KvCoefficient(false));
    coefficient->setLabel(label);
    coefficient->setGroupTypeId(toolbarId);
    coefficient->setGroupId(tool);
    return coefficient;
}

class CoefficientDefinitionTest : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps().push_back(m_dataStep);
        for (const auto& entry : kContentSections) {
            // The real maker has to be fetched before the next statement replaces it. The list is
            // filled in table order, which is how TearDown pairs maker and name.
            m_realMakers.push_back(CoefficientDefinitionView::registeredSection(entry[0]));
            const std::wstring name = entry[1];
            // The maker captures the fixture and reads m_contentHeight and m_sectionsChange when a
            // section is made, not when it is registered. A test therefore sets both before it
            // opens a view. Since it holds this, the maker must not stay registered after the
            // fixture is gone.
            CoefficientDefinitionView::registerSection(
                entry[0], [this, name](const KvCoefficientPtr& coefficient, const ZendalDataGuid& key,
                                       const ZendalDataGuid& update, bool startFlag) {
                    m_keys.push_back(name + L":" + key.text());
                    auto* const made =
                        new FakeSection(coefficient, key, update, name, startFlag, m_contentHeight);
                    made->changes = m_sectionsChange;
                    return CoefficientDefinitionSectionPtr(made);
                });
        }
    }
    void TearDown() override {
        // The real sections come back for the suites that follow in this process.
        for (std::size_t i = 0; i < std::size(kContentSections); ++i)
            CoefficientDefinitionView::registerSection(kContentSections[i][0], m_realMakers.at(i));
        // The edited coefficient is global and would otherwise reach the next test, where some
        // checks expect it to be empty.
        gEditedCoefficient.reset();
        CoordinatorFixture::TearDown();
    }

    void setExpanded(const wchar_t* key, const wchar_t* value) {
        m_testsSettings.firstRecord("TestsSettings")->setFieldText(ZendalDataGuid(key), value);
    }
    std::wstring expanded(const wchar_t* key) {
        return m_testsSettings.firstRecord("TestsSettings")->fieldText(ZendalDataGuid(key));
    }
    // The data step editor's page for the coefficient.
    SmartCountedPtr<CoefficientDefinitionView> editorView(const KvCoefficientPtr& coefficient,
                                                          int height = 400) {
        // Index 0 and an empty tab label leave the choice of tab open, so the first one is shown.
        // Passing the coefficient and the data step makes this the editor's page; the lower-left
        // panel's page is made without them.
        return SmartCountedPtr<CoefficientDefinitionView>(new CoefficientDefinitionView(
            0, 0, 300, height, coefficient->label(), coefficient->toolName(), 0, L"", coefficient,
            *m_dataStep));
    }
    void addResults(const std::vector<KvCoefficientPtr>& results) {
        for (const KvCoefficientPtr& result : results)
            m_dataStep->dataCoefficients()->push_back(result);
    }
    // Drawing is more than output here: it settles the rectangles that title bars and tabs are hit
    // in, and the scroll range. Tests that click or scroll call it first.
    void paint(CoefficientDefinitionView& view) {
        TestSurface surface(view.width(), view.height());
        view.paintContent(
            SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSXPDeviceContext(surface.surface())));
    }
    // The default code is the one the view acts on; the lock test passes 301 to show that another
    // code does nothing.
    int event(CoefficientDefinitionView& view, const wchar_t* id, int code = LayoutCode::kEvent) {
        return view.handleEvent(ZendalDataGuid(id), code, {}, {}, {}, {}, {});
    }

    TestsSettingsManager m_testsSettings;
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useTestsSettings{&m_testsSettings};
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    std::vector<std::wstring> m_keys;
    std::vector<CoefficientDefinitionView::SectionMaker> m_realMakers;
    std::int32_t m_contentHeight = 50;
    bool m_sectionsChange = false;
};

// ---- The toolbar ids ----

TEST(CoefficientDefinitionToolbarTest, EachIdMakesItsClassWithTheFamilysToolIdAndAlgorithm) {
    struct Case {
        const wchar_t* id;
        const wchar_t* className;
        const wchar_t* toolId;
        const wchar_t* algorithm;
    };
    const auto madeDefault = [](const wchar_t* id) { return MakeToolCoefficientsForToolbarId(id); };
    // A null tool id or algorithm means that the case does not check it. Two ids come back as
    // another one: "TbAverage" as "TbMinMaxAvg", and both "TbBreakDrop" and "TbBreakRate" as
    // "TbBreakTool", where the algorithm tells the two apart.
    const std::vector<Case> cases = {
        {L"TbPeakOrValley", L"SinglePeakOrValleyVisualToolCoefficients", nullptr, nullptr},
        {L"TbAveragePeaksOrValleys", L"AveragePeaksOrValleysVisualToolCoefficients", nullptr, nullptr},
        {L"TbCountPeaksOrValleys", L"CountPeaksOrValleysVisualToolCoefficients", nullptr, nullptr},
        {L"TbPeak", L"PeakVisualToolCoefficients", nullptr, nullptr},
        {L"TbValley", L"ValleyVisualToolCoefficients", nullptr, nullptr},
        {L"TbAverageValleys", L"AverageValleysVisualToolCoefficients", nullptr, nullptr},
        {L"TbMinMax", L"MinMaxVisualToolCoefficients", L"TbMinMax", L"MinimumAlgorithm"},
        {L"TbMinMultiRun", L"MinMaxVisualToolCoefficients", L"TbMinMultiRun", L"MinimumMultiRunAlgorithm"},
        {L"TbMaxMultiRun", L"MinMaxVisualToolCoefficients", L"TbMaxMultiRun", L"MaximumMultiRunAlgorithm"},
        {L"TbAvgMultiRun", L"AverageVisualToolCoefficients", L"TbAvgMultiRun", L"AverageMultiRunAlgorithm"},
        {L"TbMinMaxAvg", L"AverageVisualToolCoefficients", L"TbMinMaxAvg", L"AverageAlgorithm"},
        {L"TbAverage", L"AverageVisualToolCoefficients", L"TbMinMaxAvg", L"AverageAlgorithm"},
        {L"TbEnvelope", L"EnvelopeVisualToolCoefficients", L"TbEnvelope", L"EnvelopeAlgorithm"},
        {L"TbDelta", L"DeltaVisualToolCoefficients", L"TbDelta", L"DeltaAlgorithm"},
        {L"TbDeltaMultiRun", L"DeltaVisualToolCoefficients", L"TbDeltaMultiRun", L"DeltaMultiRunAlgorithm"},
        {L"TbWork", L"WorkVisualToolCoefficients", nullptr, nullptr},
        {L"TbFormula", L"FormulaVisualToolCoefficients", nullptr, nullptr},
        {L"TbPoint", L"PointVisualToolCoefficients", nullptr, nullptr},
        {L"TbPointLimit", L"PointVisualToolCoefficients", nullptr, L"LimitAlgorithm"},
        {L"TbPointSlopeIntersection", L"PointVisualToolCoefficients", nullptr, L"SlopeIntersection"},
        {L"TbPointEnvelope", L"PointVisualToolCoefficients", nullptr, L"EnvelopeAlgorithm"},
        {L"TbPointOffsetYield", L"PointVisualToolCoefficients", nullptr, L"OffsetYieldAlgorithm"},
        {L"TbSlope", L"SlopeVisualToolCoefficients", nullptr, nullptr},
        {L"TbSlopeFit", L"SlopeVisualToolCoefficients", nullptr, nullptr},
        {L"TbBreakTool", L"BreakVisualToolCoefficients", L"TbBreakTool", L"BreakDropAlgorithm"},
        {L"TbBreakDrop", L"BreakVisualToolCoefficients", L"TbBreakTool", L"BreakDropAlgorithm"},
        {L"TbBreakRate", L"BreakVisualToolCoefficients", L"TbBreakTool", L"BreakRateAlgorithm"},
        {L"TbMarkupText", L"MarkupTextVisualToolCoefficients", nullptr, nullptr},
    };
    ASSERT_EQ(cases.size(), 28u);
    for (const Case& c : cases) {
        // A narrow copy for the failure messages; the ids are plain ASCII, so copying character by
        // character loses nothing.
        const std::string name(c.id, c.id + std::wcslen(c.id));
        const KvCoefficientPtr made = madeDefault(c.id);
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->className(), c.className) << name;
        EXPECT_TRUE(made->isToolCoefficient()) << name;
        if (c.toolId) {
            EXPECT_EQ(made->getGroupTypeId(), c.toolId) << name;
        }
        if (c.algorithm) {
            EXPECT_EQ(made->getCurrentAlgorithmId(), c.algorithm) << name;
        }
    }
    // The same object and arguments for the alias; any other text makes nothing.
    EXPECT_EQ(madeDefault(L"TbAverage")->getGroupTypeId(), madeDefault(L"TbMinMaxAvg")->getGroupTypeId());
    EXPECT_FALSE(madeDefault(L"TbNoSuchTool"));
    EXPECT_FALSE(madeDefault(L""));
}

// ---- Sections ----

TEST_F(CoefficientDefinitionTest, TitleBarsAreHitInsideTheirLastDrawnRectangleBoundsIncluded) {
    const KvCoefficientPtr coefficient = Result(L"Peak");
    CoefficientDefinitionSectionWindow window(coefficient, ZendalDataGuid(L"SectionExpandedWindow"),
                                              ZendalDataGuid(L"UpdateSelectedCoef"));
    CoefficientDefinitionDivider divider(coefficient, ZendalDataGuid(L"SectionExpandedDivider"),
                                         ZendalDataGuid(L"UpdateSelectedCoef"));
    CoefficientDefinitionSectionTabs tabs(coefficient, ZendalDataGuid(L"SectionExpandedTabs"),
                                          ZendalDataGuid(L"UpdateSelectedCoef"));
    TestSurface surface(320, 200);
    const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface.surface()));
    for (CoefficientDefinitionSection* section : {static_cast<CoefficientDefinitionSection*>(&window),
                                                  static_cast<CoefficientDefinitionSection*>(&divider),
                                                  static_cast<CoefficientDefinitionSection*>(&tabs)})
        section->draw(dc, 0, 40, 300);
    struct Case {
        CoefficientDefinitionSection* section;
        int kind;
        int x;
        int y;
        bool hit;
    };
    // Drawn at y 40, the window's title bar is 16 high and its bottom edge still counts: 40 + 16 =
    // 56 hits and 57 misses. In x, 300 hits and 301 misses. The tab row is 28 high, so 68 hits and
    // 69 misses. The divider answers no even inside its rectangle, and a pointer move never counts
    // as a hit.
    const std::vector<Case> cases = {
        {&window, kPress, 0, 40, true},
        {&window, kPress, 300, 56, true},
        {&window, kRelease, 150, 56, true},
        {&window, kPress, 150, 57, false},
        {&window, kPress, 301, 50, false},
        {&window, kPress, 150, 39, false},
        {&window, ZendalLayoutEvent::kPointerMove, 150, 50, false},
        {&divider, kPress, 150, 50, false},
        {&tabs, kPress, 150, 68, true},
        {&tabs, kRelease, 300, 40, true},
        {&tabs, kPress, 150, 69, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.section->hitTitleBar(ZendalLayoutEvent(c.kind, c.x, c.y), 0), c.hit) << "case " << i;
    }
    // A negative width reaches left from x + width.
    window.draw(dc, 200, 0, -100);
    EXPECT_TRUE(window.hitTitleBar(ZendalLayoutEvent(kPress, 100, 8), 0));
    EXPECT_TRUE(window.hitTitleBar(ZendalLayoutEvent(kPress, 200, 8), 0));
    EXPECT_FALSE(window.hitTitleBar(ZendalLayoutEvent(kPress, 99, 8), 0));
}

TEST_F(CoefficientDefinitionTest, AClickTogglesTheStoredStateAndPostsTheUpdateEvent) {
    // Fresh settings: every section expanded but the tolerance section.
    for (const wchar_t* key :
         {L"SectionExpandedTabs", L"SectionExpandedTitle", L"SectionExpandedName", L"SectionExpandedDivider",
          L"SectionExpandedWhere", L"SectionExpandedColor", L"SectionExpandedAlgorithm",
          L"SectionExpandedScope", L"SectionExpandedWindow"})
        EXPECT_EQ(expanded(key), L"1") << std::string(key, key + std::wcslen(key));
    EXPECT_EQ(expanded(L"SectionExpandedTolerance"), L"0");

    const KvCoefficientPtr coefficient = Result(L"Peak");
    CoefficientDefinitionSectionWindow window(coefficient, ZendalDataGuid(L"SectionExpandedWindow"),
                                              ZendalDataGuid(L"UpdateSelectedCoef"));
    EXPECT_TRUE(window.isExpanded());
    // Expanded, the section takes its full height of 80; collapsed, only the 16 of its title bar
    // remain in the stack.
    EXPECT_EQ(window.stackHeight(), 80);

    // Takes the present end of the message list, so postedSince() returns just what is posted
    // after this line.
    const std::size_t mark = postMark();
    // The press is consumed without changing or posting anything; the release does the work. A
    // right button press is not consumed at all.
    EXPECT_TRUE(window.handleClick(ZendalLayoutEvent(kPress, 5, 5), 0));
    EXPECT_EQ(expanded(L"SectionExpandedWindow"), L"1") << "a press changes nothing";
    EXPECT_FALSE(window.handleClick(ZendalLayoutEvent(ZendalLayoutEvent::kRightDown, 5, 5), 0));
    EXPECT_TRUE(postedSince(mark).empty());
    EXPECT_TRUE(window.handleClick(ZendalLayoutEvent(kRelease, 5, 5), 0));
    EXPECT_EQ(expanded(L"SectionExpandedWindow"), L"0");
    EXPECT_FALSE(window.isExpanded());
    EXPECT_EQ(window.stackHeight(), 16);
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"UpdateSelectedCoef"});

    // A field holding 2 is collapsed and takes two clicks to expand.
    setExpanded(L"SectionExpandedWindow", L"2");
    EXPECT_FALSE(window.isExpanded());
    // The toggle does not simply swap two texts: a stored 2 goes to 0 first, and the next click
    // goes from 0 to expanded. Only 1 reads as expanded.
    window.handleClick(ZendalLayoutEvent(kRelease, 5, 5), 0);
    EXPECT_EQ(expanded(L"SectionExpandedWindow"), L"0");
    window.handleClick(ZendalLayoutEvent(kRelease, 5, 5), 0);
    EXPECT_TRUE(window.isExpanded());

    // A key the record does not hold is collapsed.
    CoefficientDefinitionSectionWindow unknown(coefficient, ZendalDataGuid(L"SectionExpandedNowhere"),
                                               ZendalDataGuid(L"UpdateSelectedCoef"));
    EXPECT_FALSE(unknown.isExpanded());
    EXPECT_EQ(unknown.stackHeight(), 16);

    // Locked fields are grey.
    EXPECT_EQ(window.fieldColour().m_red, 0);
    // The colour is worked out from the lock at the time of the call, so the same section object
    // turns from 0 to 128 without being rebuilt.
    coefficient->setLockedFromEditing(1);
    EXPECT_EQ(window.fieldColour().m_red, 128);
    EXPECT_EQ(window.fieldColour().m_blue, 128);
}

TEST_F(CoefficientDefinitionTest, APressOnAnotherTabPostsItsLabelAndOnTheCurrentTabNothing) {
    const SmartCountedPtr<VisualToolCoefficients> tool(new VisualToolCoefficients);
    for (const wchar_t* label : {L"Min", L"Max", L"Mean"})
        tool->addToolCoefficient(Result(label, L"TbMinMax", L"M1"));
    // The middle tab is current, so there is a tab to press on its right and a shared edge to test
    // between them.
    tool->setToolIndex(1);
    CoefficientDefinitionSectionTabs tabs(tool, ZendalDataGuid(L"SectionExpandedTabs"),
                                          ZendalDataGuid(L"UpdateResultsView"));
    TestSurface surface(400, 60);
    // The tabs are hit by the places they were last drawn at, so without this no click below would
    // find one.
    tabs.draw(SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSXPDeviceContext(surface.surface())), 0, 0,
              400);

    const std::size_t mark = postMark();
    EXPECT_TRUE(tabs.handleClick(ZendalLayoutEvent(kPress, 150, 10), 0)) << "the current tab";
    EXPECT_TRUE(postedSince(mark).empty());
    // This lies over the third tab, but tabs react to the press alone; a release there is not
    // consumed.
    EXPECT_FALSE(tabs.handleClick(ZendalLayoutEvent(kRelease, 250, 10), 0));
    EXPECT_FALSE(tabs.handleClick(ZendalLayoutEvent(kPress, 320, 10), 0)) << "beyond the last tab";
    EXPECT_TRUE(postedSince(mark).empty());
    // Neighbouring tabs share an edge: the earlier tab takes it.
    EXPECT_TRUE(tabs.handleClick(ZendalLayoutEvent(kPress, 210, 28), 0));
    EXPECT_TRUE(postedSince(mark).empty());
    // One pixel decides: x 210 still belongs to the current middle tab and posts nothing, while
    // 211 is the third tab. The message carries the update event, with the label of the pressed
    // tab as its text 2.
    EXPECT_TRUE(tabs.handleClick(ZendalLayoutEvent(kPress, 211, 28), 0));
    ASSERT_EQ(postedSince(mark), std::vector<std::wstring>{L"UpdateResultsView"});
    EXPECT_EQ(m_product.messages().back()->text(2), L"Mean");
}

// A white picture of one section as drawn at (0, 2) across the picture's width.
std::string DrawnAsGolden(CoefficientDefinitionSection& section, int width, int height,
                          const std::string& golden) {
    TestSurface surface(width, height);
    section.draw(SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSXPDeviceContext(surface.surface())), 0,
                 2, width);
    // cairo may still hold back drawing; flushing finishes it before the pixels are read for the
    // comparison. The callers expect an empty text back when the picture matches.
    cairo_surface_flush(surface.surface());
    return CompareWithGolden(surface, golden);
}

TEST_F(CoefficientDefinitionTest, HeadersAndTabRowsDrawAsTheGoldens) {
    // The window section's title in English.
    ZendiTextManager texts;
    // Declared after the manager it points to, so it is undone first when the test ends.
    ZendalInstanceSeam<ZendiTextManager>::Scoped useTexts(&texts);
    texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
        new ZendiTextPhraseDefinition(ZendalDataGuid(L"CoefficientSectionWindow"), 20, 150, 30, 1)));
    const SmartCountedPtr<ZendiTextLanguagePhraseList> english(
        new ZendiTextLanguagePhraseList(L"en", L"English"));
    texts.addLanguageList(english);
    texts.setCurrentLanguage(L"en");
    // The list was handed over before the phrase is added. Both pointers share one object, so the
    // manager sees the phrase all the same.
    english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
        new ZendiTextPhrase(L"CoefficientSectionWindow", L"Info window", L"")));

    const KvCoefficientPtr coefficient = Result(L"Peak");
    CoefficientDefinitionSectionWindow window(coefficient, ZendalDataGuid(L"SectionExpandedWindow"),
                                              ZendalDataGuid(L"UpdateSelectedCoef"));
    EXPECT_EQ(DrawnAsGolden(window, 260, 24, "definition-header-expanded"), "");
    // The same section object is drawn again: the expanded state is read from the record at
    // drawing time, so changing the field is enough to get the collapsed picture.
    setExpanded(L"SectionExpandedWindow", L"0");
    EXPECT_EQ(DrawnAsGolden(window, 260, 24, "definition-header-collapsed"), "");

    for (const int count : {1, 3}) {
        const SmartCountedPtr<VisualToolCoefficients> tool(new VisualToolCoefficients);
        const wchar_t* const labels[] = {L"Min", L"Max", L"Mean"};
        for (int i = 0; i < count; ++i)
            tool->addToolCoefficient(Result(labels[i], L"TbMinMax", L"M1"));
        // The last tab's coefficient shows nowhere: its label is grey.
        if (count == 3)
            tool->toolCoefficientAt(2)->setDisplayModes(L"No", L"No", L"No", L"No");
        // With three tabs the middle one is current and has a neighbour on both sides; a single
        // tab can only be index 0.
        tool->setToolIndex(count == 3 ? 1 : 0);
        CoefficientDefinitionSectionTabs tabs(tool, ZendalDataGuid(L"SectionExpandedTabs"),
                                              ZendalDataGuid(L"UpdateSelectedCoef"));
        EXPECT_EQ(DrawnAsGolden(tabs, 360, 34, "definition-tabs-" + std::to_string(count)), "");
    }
}

// ---- The view ----

TEST_F(CoefficientDefinitionTest, ThePlainAndTheToolStacksFollowTheCoefficientsQuestions) {
    // A plain coefficient: no tool count, so Title, Name, Divider, Tolerance as far as it asks.
    const SmartCountedPtr<Scripted<KvCoefficient>> plain(new Scripted<KvCoefficient>);
    plain->setLabel(L"Load");
    plain->tolerances = 2;
    plain->divider = true;
    plain->window = true;
    addResults({plain});
    const auto plainView = editorView(plain);
    EXPECT_EQ(plainView->updateEvent(), L"UpdateSelectedCoef");
    // A coefficient that belongs to no tool is edited itself, not through a new object.
    EXPECT_EQ(gEditedCoefficient.get(), plain.get());
    // The window question was answered yes as well, yet no window section appears: a plain
    // coefficient gets a shorter stack than a tool, whatever else it asks for.
    EXPECT_EQ(StackNames(*plainView), (std::vector<std::wstring>{L"Name", L"Divider", L"Tolerance"}));
    // Laid out top down: the tolerance section starts collapsed.
    ASSERT_EQ(plainView->sections().size(), 3u);
    // Sections are laid out below one another: the fake name section takes 50 and the divider 16,
    // so the tolerance section starts at 66.
    EXPECT_EQ(dynamic_cast<FakeSection&>(*plainView->sections()[2]).builtAt, 50 + 16);
    EXPECT_FALSE(dynamic_cast<FakeSection&>(*plainView->sections()[0]).startFlag);

    // A tool: the toolbar id makes the object, the tool's data-step coefficients become its tabs.
    const KvCoefficientPtr max = Result(L"Max", L"TbMinMax", L"M1");
    addResults({Result(L"Min", L"TbMinMax", L"M1"), Result(L"Other"), max});
    m_keys.clear();
    const auto toolView = editorView(max);
    ASSERT_TRUE(gEditedCoefficient);
    EXPECT_EQ(gEditedCoefficient->className(), L"MinMaxVisualToolCoefficients");
    EXPECT_EQ(gEditedCoefficient->toolCoefficientCount(), 2);
    // The tab holds the very object from the data step, so edits on the page reach the result
    // directly. "Other" has no group and is left out, which makes the count 2.
    EXPECT_EQ(gEditedCoefficient->toolCoefficientAt(1).get(), max.get());
    const std::vector<std::wstring> stack = StackNames(*toolView);
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(stack[0], L"Tabs");
    EXPECT_EQ(std::count(stack.begin(), stack.end(), L"Name"), 1);
    EXPECT_EQ(std::count(stack.begin(), stack.end(), L"Where"), 1);
    // The formula section, when there is one, shares the name section's state.
    for (const std::wstring& key : m_keys)
        if (key.starts_with(L"Formula:")) {
            EXPECT_EQ(key, L"Formula:SectionExpandedName");
        }

    // The lower-left page of a test never run stays empty.
    gEditedCoefficient.reset();
    CoefficientDefinitionView panelView(10, 10, 300, 400, L"TbMinMax", L"M1", 0, L"Max");
    EXPECT_TRUE(panelView.sections().empty());
    EXPECT_FALSE(gEditedCoefficient);
}

// Every section a tool object asks for, in the stack's order, each with its own state key but the
// formula section, which shares the name section's.
TEST_F(CoefficientDefinitionTest, AToolAskingForEverySectionStacksThemInTheirOrder) {
    const SmartCountedPtr<Scripted<VisualToolCoefficients>> tool(new Scripted<VisualToolCoefficients>);
    // All the questions are answered yes, so only the view's own order decides the result.
    tool->title = tool->divider = tool->color = tool->algorithm = tool->formula = tool->scope = tool->window =
        true;
    tool->tolerances = 1;
    tool->addToolCoefficient(Result(L"TabA"));
    addResults({tool});
    m_keys.clear();
    const auto view = editorView(tool);
    // For a tool the tolerance section stands before the divider; in the plain stack above it
    // stands after it.
    EXPECT_EQ(StackNames(*view),
              (std::vector<std::wstring>{L"Tabs", L"Title", L"Name", L"Where", L"Color", L"Tolerance",
                                         L"Divider", L"Algorithm", L"Formula", L"Scope", L"Window"}));
    // Only sections made through the registry are recorded, which is why tabs, title, divider and
    // window do not appear in this list.
    EXPECT_EQ(m_keys,
              (std::vector<std::wstring>{L"Name:SectionExpandedName", L"Where:SectionExpandedWhere",
                                         L"Color:SectionExpandedColor", L"Tolerance:SectionExpandedTolerance",
                                         L"Algorithm:SectionExpandedAlgorithm",
                                         L"Formula:SectionExpandedName", L"Scope:SectionExpandedScope"}));
}

TEST_F(CoefficientDefinitionTest, TheFirstTabLabelChoosesTheShownToolCoefficient) {
    addResults({Result(L"Min", L"TbMinMax", L"M1"), Result(L"Max", L"TbMinMax", L"M1"),
                Result(L"Mean", L"TbMinMax", L"M1")});
    struct Case {
        const wchar_t* firstTab;
        std::int32_t passed;
        std::int32_t shown;
    };
    // A known label wins over the index passed: "Mean" with 0 shows tab 2. For a label that no tab
    // carries the passed index stands, so "Nothing" with 1 shows tab 1.
    for (const Case& c : {Case{L"Mean", 0, 2}, Case{L"Max", 0, 1}, Case{L"Nothing", 1, 1}}) {
        CoefficientDefinitionView view(0, 0, 300, 400, L"TbMinMax", L"M1", c.passed, c.firstTab,
                                       (*m_dataStep->dataCoefficients())[0], *m_dataStep);
        EXPECT_EQ(view.toolCoefficientIndex(), c.shown);
        ASSERT_TRUE(gEditedCoefficient);
        EXPECT_EQ(gEditedCoefficient->toolIndex(), view.toolCoefficientIndex());
    }
}

TEST_F(CoefficientDefinitionTest, AStackAsTallAsTheViewLessTenDoesNotScroll) {
    for (const std::int32_t extra : {0, 1}) {
        // The view is 200 high, so 190 is the tallest stack that still fits. At 190 the lowest
        // scroll position is 0; at 191 it is -1 and the page scrolls.
        m_contentHeight = 190 + extra;
        const KvCoefficientPtr coefficient = Result(L"Load");
        // Replaces the list, so the second round does not see the first round's coefficient.
        m_dataStep->dataCoefficients()->assign({coefficient});
        const auto view = editorView(coefficient, 200);
        paint(*view);
        EXPECT_EQ(view->scrollMinY(), -extra) << extra;
        EXPECT_EQ(view->scrollsContent(), extra > 0) << extra;
        EXPECT_EQ(view->scrollMaxY(), 0);
    }
    // On the page that scrolls, a release that ends a drag is not offered to the title bars.
    const KvCoefficientPtr coefficient = m_dataStep->dataCoefficients()->front();
    // The content height is still 191 from the last round of the loop, so this view scrolls by
    // one.
    const auto view = editorView(coefficient, 200);
    paint(*view);
    ASSERT_TRUE(view->scrollsContent());
    const std::size_t mark = postMark();
    EXPECT_TRUE(view->handleInput(ZendalLayoutEvent(kPress, 20, 30), nullptr));
    EXPECT_TRUE(view->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 20, 60), nullptr));
    // The pointer moved 30 down between press and release, which makes this a drag. The release
    // lands at y 5, within the first section's title bar, and would collapse it if it were passed
    // on; the stored "1" shows that it was not.
    EXPECT_FALSE(view->handleInput(ZendalLayoutEvent(kRelease, 20, 5), nullptr));
    EXPECT_EQ(expanded(L"SectionExpandedName"), L"1");
    EXPECT_TRUE(postedSince(mark).empty());
    EXPECT_FALSE(view->isDragged()) << "the release that ends the drag clears its flag";
    // Nothing edited: nothing drawn, no scrolling.
    gEditedCoefficient.reset();
    CoefficientDefinitionView empty(0, 0, 300, 10, L"", L"", 0, L"");
    paint(empty);
    EXPECT_EQ(empty.scrollMinY(), 0);
}

TEST_F(CoefficientDefinitionTest, APressOnATitleBarCapturesAndItsReleaseElsewhereToggles) {
    // The tool object itself is the data step's entry, so the page edits it as it is.
    const SmartCountedPtr<Scripted<VisualToolCoefficients>> tool(new Scripted<VisualToolCoefficients>);
    tool->window = true;
    tool->addToolCoefficient(Result(L"TabA"));
    tool->addToolCoefficient(Result(L"TabB"));
    addResults({tool});
    const auto page = editorView(tool, 600);
    CoefficientDefinitionView& view = *page;
    ASSERT_EQ(gEditedCoefficient.get(), tool.get());
    ASSERT_EQ(StackNames(view).front(), L"Tabs");
    ASSERT_EQ(StackNames(view).back(), L"Window");
    paint(view);
    const CoefficientDefinitionSectionPtr windowSection = view.sections().back();
    // The middle of the 16 high title bar, taken from the section's own position, so the test does
    // not depend on the heights above it.
    const int titleY = windowSection->y() + 8;

    const std::size_t mark = postMark();
    // The current tab: consumed, nothing posted.
    EXPECT_TRUE(view.handleInput(ZendalLayoutEvent(kPress, 30, 10), nullptr));
    EXPECT_TRUE(view.handleInput(ZendalLayoutEvent(kRelease, 30, 10), nullptr));
    EXPECT_TRUE(postedSince(mark).empty());
    EXPECT_FALSE(view.hasMouseCapture());

    // Pressed on the window section's title bar, released far below: the section still toggles.
    EXPECT_TRUE(view.handleInput(ZendalLayoutEvent(kPress, 20, titleY), nullptr));
    EXPECT_TRUE(view.hasMouseCapture());
    EXPECT_EQ(expanded(L"SectionExpandedWindow"), L"1");
    EXPECT_TRUE(view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, 20, 500), nullptr));
    EXPECT_TRUE(view.handleInput(ZendalLayoutEvent(kRelease, 20, 500), nullptr));
    EXPECT_FALSE(view.hasMouseCapture());
    EXPECT_EQ(expanded(L"SectionExpandedWindow"), L"0");
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"UpdateSelectedCoef"});

    // Tab and Enter apply the edits and travel on; other keys go to the framework.
    const auto& name = dynamic_cast<FakeSection&>(*view.sections()[1]);
    const int applied = name.applied;
    // The answer is false although the edits were applied: the key is not consumed, so it can go
    // on to whoever handles it next.
    EXPECT_FALSE(view.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, char16_t{13}), nullptr));
    EXPECT_EQ(name.applied, applied + 1);
    EXPECT_TRUE(view.acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, char16_t{'a'})));
}

TEST_F(CoefficientDefinitionTest, TheLockEventsSetOneValueForAllAndOtherCodesAreIgnored) {
    const KvCoefficientPtr edited = Result(L"Load");
    const KvCoefficientPtr locked = Result(L"Locked");
    locked->setLockedFromEditing(1);
    addResults({edited, locked, Result(L"Open")});
    const auto view = editorView(edited);
    // Reads the locks afresh at each call, in data step order: the edited coefficient, the locked
    // one, the open one.
    const auto locks = [this] {
        std::vector<std::int32_t> states;
        for (const KvCoefficientPtr& coefficient : *m_dataStep->dataCoefficients())
            states.push_back(coefficient->isLockedFromEditing());
        return states;
    };

    event(*view, L"ToggleAllCoefficientLocks", 301);
    EXPECT_EQ(locks(), (std::vector<std::int32_t>{0, 1, 0})) << "only code 300 is acted on";

    std::size_t mark = postMark();
    // Mixed locks are not flipped one by one: 0, 1, 0 becomes 1, 1, 1 and not 1, 0, 1. The next
    // call then takes all of them back to 0.
    event(*view, L"ToggleAllCoefficientLocks");
    EXPECT_EQ(locks(), (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"RegenerateCoefDefinitionFields"});
    event(*view, L"ToggleAllCoefficientLocks");
    EXPECT_EQ(locks(), (std::vector<std::int32_t>{0, 0, 0}));

    mark = postMark();
    // This event touches the edited coefficient alone and also posts a request to update the
    // definition. Posted events are only recorded here, so the test hands that one to the view
    // itself below.
    event(*view, L"ToggleCoefficientLock");
    EXPECT_EQ(locks(), (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"RegenerateCoefDefinitionFields",
                                                            L"UpdateWhateverCoefficientDefinition"}));
    mark = postMark();
    // Passed on under the view's own update event, which is "UpdateSelectedCoef" for a page opened
    // from the data step editor.
    event(*view, L"UpdateWhateverCoefficientDefinition");
    event(*view, L"DoneCoefDefinition");
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"UpdateSelectedCoef", L"DeselectAllAnnotations",
                                                            L"DoneCoefDefinition2"}));
    // Done numbers the data step's rows by their place in the list.
    for (std::size_t i = 0; i < m_dataStep->dataCoefficients()->size(); ++i) {
        EXPECT_EQ((*m_dataStep->dataCoefficients())[i]->getRowNo(), static_cast<std::int32_t>(i));
        EXPECT_EQ((*m_dataStep->dataCoefficients())[i]->getColNo(), 0);
    }
}

TEST_F(CoefficientDefinitionTest, DeletingAToolWithBoundScopesAsksFirstAndTakesOnlyItsCoefficients) {
    const KvCoefficientPtr min = Result(L"Min", L"TbMinMax", L"M1");
    const KvCoefficientPtr onMax = Result(L"Yield");
    addResults({min, Result(L"Max", L"TbMinMax", L"M1"), onMax, Result(L"Other")});

    // Not bound yet: the delete goes straight on.
    auto view = editorView(min);
    std::size_t mark = postMark();
    // With nothing bound to the tool the view skips the question and posts the answer
    // "DeleteCoefsYes" itself. The posted event is not delivered here, so nothing is deleted yet
    // and the second half can use the same list.
    event(*view, L"DeleteTestBuilder");
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"DeleteCoefsYes"});

    // The scope is bound to "Max" while "Min" is the one opened. Both belong to tool "M1", and a
    // scope bound to any coefficient of the tool is enough to bring up the question.
    onMax->addScope(AnchoredOn(L"Max"));
    mark = postMark();
    event(*view, L"DeleteTestBuilder");
    ASSERT_EQ(postedSince(mark), std::vector<std::wstring>{L"YesNo"});
    // The message carries the question, the two button texts and then the event for each answer.
    // The event for no is empty, so refusing triggers nothing.
    const auto& question = *m_product.messages().back();
    EXPECT_EQ(question.text(0), L"DeleteCoefsConfirmation");
    EXPECT_EQ(question.text(1), L"MessageYes");
    EXPECT_EQ(question.text(2), L"MessageNo");
    EXPECT_EQ(question.text(3), L"DeleteCoefsYes");
    EXPECT_EQ(question.text(4), L"");

    mark = postMark();
    event(*view, L"DeleteCoefsYes");
    EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"DoneCoefDefinition"});
    EXPECT_FALSE(gEditedCoefficient);
    std::vector<std::wstring> left;
    for (const KvCoefficientPtr& coefficient : *m_dataStep->dataCoefficients())
        left.push_back(coefficient->label());
    // Both coefficients of the tool are gone, but "Yield" stays although its scope was anchored on
    // one of them.
    EXPECT_EQ(left, (std::vector<std::wstring>{L"Yield", L"Other"}));

    // A coefficient of no tool takes only itself; the edited pointer stays.
    view = editorView(onMax);
    event(*view, L"DeleteCoefsYes");
    ASSERT_EQ(m_dataStep->dataCoefficients()->size(), 1u);
    EXPECT_EQ(m_dataStep->dataCoefficients()->front()->label(), L"Other");
    EXPECT_EQ(gEditedCoefficient.get(), onMax.get());
}

TEST_F(CoefficientDefinitionTest, TheInstalledMakerTellsTheDataStepEditorFromTheLowerLeftPanel) {
    // Puts the real maker into the editor's slots, so the page is made by the same call the
    // program uses.
    InstallTestBuilder();
    const KvCoefficientPtr max = Result(L"Max", L"TbMinMax", L"M1");
    addResults({Result(L"Min", L"TbMinMax", L"M1"), max});
    m_dataStep->setSelectedIndex(1);
    DataStepEditorPages::Page page =
        DataStepEditorPages::current().makeCoefficientDefinitionView(10, 5, 300, 400, *m_dataStep, max);
    auto* view = dynamic_cast<CoefficientDefinitionView*>(page.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->updateEvent(), L"UpdateSelectedCoef");
    ASSERT_TRUE(gEditedCoefficient);
    EXPECT_EQ(gEditedCoefficient->toolCoefficientCount(), 2);
    // The selected index 1 points at "Max", but that alone does not choose a tab; the label set
    // just below does.
    EXPECT_EQ(gEditedCoefficient->toolIndex(), 0) << "no tab named yet";
    // The label the editor was last given (the result chosen, or a tab) opens its tab.
    m_dataStep->setCoefficientViewName(L"Max");
    page = DataStepEditorPages::current().makeCoefficientDefinitionView(10, 5, 300, 400, *m_dataStep, max);
    ASSERT_TRUE(gEditedCoefficient);
    EXPECT_EQ(gEditedCoefficient->toolIndex(), 1);
    EXPECT_EQ(gEditedCoefficient->label(), L"Max");

    // The panel's call: the texts of its definition context, a page left empty before any run.
    m_coordinator.setView(ZendalDataGuid(L"Zodi-CoefDefinition"));
    PanelLowerLeft::definitionContext() = {L"TbMinMax", L"M1", L"Max"};
    gEditedCoefficient.reset();
    page = DataStepEditorPages::current().makeCoefficientDefinitionView(10, 10, 300, 400, *m_dataStep, max);
    view = dynamic_cast<CoefficientDefinitionView*>(page.get());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->updateEvent().empty());
    EXPECT_FALSE(gEditedCoefficient);
    // The slot and the context are static and outlive the fixture, so both are cleared for the
    // tests that follow.
    DataStepEditorPages::slots().coefficientDefinitionView = nullptr;
    PanelLowerLeft::definitionContext() = {};
}

// A result over several runs, as the multi-run tools make.
class MultiRunAlgorithmResult : public KvCoefficient {
public:
    MultiRunAlgorithmResult() : KvCoefficient(false) {}
    bool isMultiRunAlgorithm() const override { return true; }
};

// Stands in for the check whether a test may be edited and refuses whatever it is asked.
// Installing a null pointer instead gives the case where editing is allowed.
bool RefuseEditing(const KvTestPtr&, bool) {
    return false;
}

// "DeleteAllUnlockedCoefficients" on a test that may be changed takes every unlocked tool and result;
// on one closed to changes only the temporary ones (over several runs); "DeleteAllCoefficients" all.
TEST_F(CoefficientDefinitionTest, TheDeleteAllEventsTakeWhatTheTestsStateAllows) {
    // Undone by the null maker at the end of the test, since the installed maker would otherwise
    // outlast it.
    GraphAnnotations::install();
    struct Case {
        const char* name;
        const wchar_t* event;
        bool editable;
        std::vector<std::wstring> results;
        std::vector<bool> tools; // peak, multi-run maximum
    };
    // On the closed test the unlocked "Open" and the peak tool stay, while the result and the
    // maximum tool over several runs go. "Locked" survives both unlocked events; only
    // "DeleteAllCoefficients" takes it too.
    const std::vector<Case> cases = {
        {"unlocked on a test that may change",
         L"DeleteAllUnlockedCoefficients",
         true,
         {L"Locked"},
         {false, false}},
        {"unlocked on a closed test",
         L"DeleteAllUnlockedCoefficients",
         false,
         {L"Locked", L"Open"},
         {true, false}},
        {"all", L"DeleteAllCoefficients", true, {}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gKvTestPtr = MakeCounted<KvTest>();
        // A fresh step for each case, because the deletes empty the list. The member itself is
        // replaced, since addResults() and editorView() work on it.
        m_dataStep = SmartCountedPtr<KvDataStep>(new KvDataStep);
        gKvTestPtr->steps().push_back(m_dataStep);
        const KvCoefficientPtr locked = Result(L"Locked");
        locked->setLockedFromEditing(1);
        const KvCoefficientPtr overRuns(new MultiRunAlgorithmResult);
        overRuns->setLabel(L"Over runs");
        addResults({locked, Result(L"Open"), overRuns});
        const SmartCountedPtr<PeakVisualTool> peak(
            new PeakVisualTool(CurvePosition(), false, 2, L"AverageAlgorithm", 25.0, 1));
        const SmartCountedPtr<MinMaxMultiRunTool> maximum(
            new MinMaxMultiRunTool(CurvePosition(), CurvePosition(), false, 2, false));
        gKvTestPtr->graphAnnotations().add(VisualToolPtr(peak));
        gKvTestPtr->graphAnnotations().add(VisualToolPtr(maximum));
        InstallCheckTestEditAllowed(c.editable ? nullptr : RefuseEditing);
        const auto view = editorView(locked);
        const std::size_t mark = postMark();
        event(*view, c.event);

        std::vector<std::wstring> left;
        for (const KvCoefficientPtr& result : *m_dataStep->dataCoefficients())
            left.push_back(result->label());
        EXPECT_EQ(left, c.results);
        const std::vector<VisualToolPtr> tools = gKvTestPtr->graphAnnotations().tools();
        const auto onGraph = [&tools](const ICoefficientOrVisualTool* tool) {
            // Compares addresses, so a tool counts as kept only when the very object added above
            // is still in the list.
            return std::any_of(tools.begin(), tools.end(),
                               [tool](const VisualToolPtr& each) { return each.get() == tool; });
        };
        EXPECT_EQ((std::vector<bool>{onGraph(peak.get()), onGraph(maximum.get())}), c.tools);
        EXPECT_FALSE(gEditedCoefficient);
        EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"DoneCoefDefinition"});
        // Reset within the loop, so a refusal does not carry over into the next case or a later
        // suite.
        InstallCheckTestEditAllowed(nullptr);
    }
    AnnotationList::installMaker(nullptr);
}

// A data-step result that marks a point of the curve at a distance.
class DistancePoint : public KvCoefficient {
public:
    explicit DistancePoint(const wchar_t* label) : KvCoefficient(false) {
        setLabel(label);
        // The 2 before the last argument is the value kind, the one the tolerance tests call a
        // distance.
        setValueHolder(MakeCounted<CoefficientField>(L"CoefValue", L"5", 1, ZendalDataNumber4(20), 2, 0));
    }
    bool marksCurvePoint() const override { return true; }
};

class PlainTool : public VisualTool {
public:
    // Adds nothing to VisualTool, so the test covers anchoring alone, without the behaviour of a
    // particular tool.
    PlainTool() : VisualTool({}, {}, {}) {}
};

// "AssignNextAnchor" anchors the scope its text names, on every coefficient of each selected tool, on the
// data step's next curve point that is not the tool's own (another tool's counts); tools not selected keep
// their scopes.
TEST_F(CoefficientDefinitionTest, TheNextAnchorGoesToTheNamedScopeOfTheSelectedToolsOnly) {
    CurrentTestQueries queries;
    const ZendalInstanceSeam<CoefficientTestContext>::Scoped useQueries(&queries);
    GraphAnnotations::install();
    gKvTestPtr = MakeCounted<KvTest>();
    gKvTestPtr->steps().push_back(m_dataStep);
    const auto toolWith = [this](std::initializer_list<const wchar_t*> labels) {
        const SmartCountedPtr<PlainTool> tool(new PlainTool);
        for (const wchar_t* label : labels) {
            const KvCoefficientPtr coefficient(new DistancePoint(label));
            coefficient->addFixedOffsetScopes(2, 2);
            tool->addCoefficient(coefficient);
            // Each coefficient goes both to its tool and to the data step. The calls below give
            // the step the order T1, T2, U1, A, B, and that order decides which point comes next.
            addResults({coefficient});
        }
        gKvTestPtr->graphAnnotations().add(VisualToolPtr(tool));
        return tool;
    };
    const SmartCountedPtr<PlainTool> selected = toolWith({L"T1", L"T2"});
    const SmartCountedPtr<PlainTool> other = toolWith({L"U1"});
    addResults({KvCoefficientPtr(new DistancePoint(L"A")), KvCoefficientPtr(new DistancePoint(L"B"))});
    selected->setSelected(true);
    const auto scopes = [](const VisualTool& tool) {
        std::vector<std::wstring> texts;
        for (const KvCoefficientPtr& coefficient : tool.m_coefficients)
            for (std::int32_t i = 0; i < coefficient->scopeCount(); ++i)
                texts.push_back(coefficient->getScope(i)->field().toWideString());
        return texts;
    };
    const std::vector<std::wstring> untouched = scopes(*other);
    // The starting text of an end scope. The scopes of both tools are made alike, so the other
    // tool's copy serves as the expected text until "1" changes it.
    const std::wstring end = untouched.at(1);

    // The page is opened on "B", which belongs to neither tool, so the result depends on the
    // selection and not on the edited coefficient.
    const auto view = editorView(m_dataStep->dataCoefficients()->back());
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> after; // start and end scope of T1, then of T2
    };
    // The rows build on one another. The first "0" passes over T1 and T2, the tool's own points,
    // and takes U1; the second goes on from U1 to A. "1" names the end scope, which starts its own
    // search and gets U1. "x" names no scope, so nothing moves.
    const Case cases[] = {
        {L"0", {L"U1", end, L"U1", end}},
        {L"0", {L"A", end, L"A", end}},
        {L"1", {L"A", L"U1", L"A", L"U1"}},
        {L"x", {L"A", L"U1", L"A", L"U1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        // The text after the event code names the scope to anchor, so the event() helper, which
        // leaves it empty, will not do here.
        view->handleEvent(ZendalDataGuid(L"AssignNextAnchor"), LayoutCode::kEvent, c.text, {}, {}, {}, {});
        EXPECT_EQ(scopes(*selected), c.after);
        EXPECT_EQ(scopes(*other), untouched);
    }
    // Without a current test nothing is anchored, and nothing throws.
    gKvTestPtr.reset();
    EXPECT_NO_THROW(
        view->handleEvent(ZendalDataGuid(L"AssignNextAnchor"), LayoutCode::kEvent, L"0", {}, {}, {}, {}));
    EXPECT_EQ(scopes(*selected), cases[3].after);
    AnnotationList::installMaker(nullptr);
}

// "FormulaChanged" computes a formula tool's result on the selected run, and only a formula's; without
// a selected run it computes nothing.
TEST_F(CoefficientDefinitionTest, AChangedFormulaIsComputedOnTheSelectedRun) {
    const KvCoefficientPtr formula(new FormulaSuperCoefficient);
    formula->setLabel(L"F1");
    const SmartCountedPtr<CountingResult> other(new CountingResult);
    other->setLabel(L"Other");
    const SmartCountedPtr<VisualToolCoefficients> formulaTool(new VisualToolCoefficients);
    formulaTool->addToolCoefficient(formula);
    const SmartCountedPtr<VisualToolCoefficients> otherTool(new VisualToolCoefficients);
    otherTool->addToolCoefficient(other);
    addResults({formulaTool, otherTool});

    auto view = editorView(formulaTool);
    event(*view, L"FormulaChanged");
    // The run id on the coefficient serves as the trace of a computation: empty means that none
    // took place.
    EXPECT_TRUE(formula->getRunId().text().empty()) << "no run selected";

    const KvRunPtr run = MakeCounted<KvRun>();
    run->setRunId(ZendalDataGuid(L"Run1"));
    run->setSelected(1);
    gKvTestPtr->runs().push_back(run);
    event(*view, L"FormulaChanged");
    EXPECT_EQ(formula->getRunId().text(), L"Run1");

    // The run is still selected, so the coefficient not being a formula is the only thing left
    // that can hold the computation back.
    view = editorView(otherTool);
    event(*view, L"FormulaChanged");
    EXPECT_TRUE(other->computedOn.empty()) << "not a formula";
}

TEST_F(CoefficientDefinitionTest, AChangedSectionRecomputesTheCoefficientOnTheSelectedRunOnly) {
    // Has to be set before the view is made, because each fake section copies the flag when it is
    // created.
    m_sectionsChange = true;
    const SmartCountedPtr<CountingResult> result(new CountingResult);
    result->setLabel(L"Load");
    addResults({result});
    const auto view = editorView(result);
    event(*view, L"ButtonActivated");
    // The sections report a change, but without a run there is nothing to compute on, and the
    // event passes without effect.
    EXPECT_TRUE(result->computedOn.empty()) << "no run yet";

    for (const wchar_t* id : {L"Run1", L"Run2"}) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->setRunId(ZendalDataGuid(id));
        // Turning one side into a wstring makes this a comparison of the texts; two plain pointers
        // would be compared by address.
        run->setSelected(id == std::wstring(L"Run2") ? 1 : 0);
        gKvTestPtr->runs().push_back(run);
    }
    event(*view, L"ButtonActivated");
    // Both runs are in the test, but only the selected one is computed on, and once, although
    // several sections may report a change.
    EXPECT_EQ(result->computedOn, std::vector<std::wstring>{L"Run2"});
    event(*view, L"UpdateVisibleFieldsNoRecalc");
    EXPECT_EQ(result->computedOn.size(), 1u) << "refreshed without recomputing";
    event(*view, L"UpdateVisibleFields");
    EXPECT_EQ(result->computedOn.size(), 2u);
    // The view still exists and Run2 is still selected, so the count staying at 2 depends on the
    // edited coefficient alone.
    gEditedCoefficient.reset();
    event(*view, L"ButtonActivated");
    EXPECT_EQ(result->computedOn.size(), 2u) << "nothing edited";
}

} // namespace
