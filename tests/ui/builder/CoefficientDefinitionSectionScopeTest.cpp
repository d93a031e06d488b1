/*
 * Checks the scope section, which edits where a coefficient's points are anchored: a step text, a
 * connect code, an offset and its units for each point. A test usually builds the section for the
 * graph tool, changes its values directly, calls applyEdits and reads the result back from A1 and
 * A2, because one edit goes to both. refreshEdits runs the other way, from the stored scopes to
 * the shown texts. The step count, the motion step, the selected run and the graph kind come from
 * global state, so they have to be set up before the code that reads them runs. Posted messages
 * are counted from a mark taken just before the action.
 */
#include "CoefficientDefinitionSectionScope.h"
#include "CoefficientText.h"
#include "CoordinatorTestSupport.h"
#include "CurrentGraphKind.h"
#include "CurrentTestQueries.h"
#include "KvDataStep.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutScopeUnitsDisplay.h"
#include "MakeTestStep.h"
#include "RunCurve.h"
#include "SampleMaker.h"
#include "StreamMessage.h"
#include "TestsSettingsManager.h"
#include "ToolSetup.h"
#include "VisualToolCoefficients.h"
#include "ZendalDataNumber4.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"
#include "ZendiTextPhraseDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stored in place of an offset that has no value. The section shows it as an empty box, but as a
// step text it passes through unchanged.
constexpr const wchar_t* kUnset = kUnsetValueText;

// A scope of point i on step text `step`, with a load offset "KbAt" (and a second offset when asked).
KvScopePtr ScopeAt(std::int32_t point, const wchar_t* step, const wchar_t* offset, bool secondOffset = false) {
    // Point 0 gets the begin type and any other point the end type. The first setNextOffset fills
    // the scope's from offset and the second its to offset, so the order of the calls decides
    // which bound holds "7".
    auto scope = MakeCounted<KvScope>(point == 0 ? L"BeginAtFixedOfs" : L"EndAtFixedOfs", step, 1, 4, 8);
    scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs1", offset, 1, ZendalDataNumber4(12), 1, 0));
    if (secondOffset)
        scope->setNextOffset(MakeCounted<CoefficientField>(L"Ofs2", L"7", 1, ZendalDataNumber4(12), 1, 0));
    scope->setBoundText(0, L"KbAt");
    return scope;
}

// The label matters beyond display: a scope's step text may name another result by it, as the
// rollback test does with "B".
KvCoefficientPtr Result(const wchar_t* label, std::vector<KvScopePtr> scopes) {
    const KvCoefficientPtr result(new KvCoefficient(false));
    result->setLabel(label);
    for (const KvScopePtr& scope : scopes)
        result->addScope(scope);
    return result;
}

// The load, distance and time differ from sample to sample in selectRun, so a conversion that
// picks the wrong reading gives a different number.
StreamMessagePtr Sample(float load, float distance, std::int32_t ms) {
    StreamMessagePtr sample = MakeSample();
    sample->m_sn = 2;
    sample->m_ts = ms;
    sample->m_l = load;
    sample->m_fd = distance;
    return sample;
}

// Global because the function installed in SetUp captures nothing. In the cases below 2 stands for
// load/distance and 0 for distance/time.
std::int32_t g_graphKind = 2;

// A current test of four steps (a pre-test, a collecting pull or push, the data step and the post-test
// step), with "Start" and "Finish" as the phrases, the engine's answers for it, and a graph tool of two
// coefficients A1 and A2 of two points each (load offsets "KbAt") plus a result B in the data step. The
// section is expanded and built into a page.
class CoefficientDefinitionSectionScopeTest : public CoordinatorFixture {
protected:
    // The phrases and the current test are in place before any section is built, since step texts
    // are shown through both: "1" becomes "Start" and "4", the step count, becomes "Finish". A1
    // and A2 are in the tool and in the data step, while B is in the data step alone, so edits to
    // the tool do not touch it but its label can be used as an anchor.
    void SetUp() override {
        CoordinatorFixture::SetUp();
        addPhrase(L"KbStart", L"Start");
        addPhrase(L"KbFinish", L"Finish");
        m_texts.setCurrentLanguage(L"en");
        makeTest(L"KvPullToDistanceStep");
        m_a1 = Result(L"A1", {ScopeAt(0, L"1", L"5"), ScopeAt(1, L"4", L"6")});
        m_a2 = Result(L"A2", {ScopeAt(0, L"1", L"5"), ScopeAt(1, L"4", L"6", true)});
        m_b = Result(L"B", {ScopeAt(0, L"1", L"5"), ScopeAt(1, L"4", L"6")});
        m_tool->addToolCoefficient(m_a1);
        m_tool->addToolCoefficient(m_a2);
        *m_dataStep->dataCoefficients() = {m_a1, m_a2, m_b};
        m_testsSettings.firstRecord("TestsSettings")->setFieldText(ZendalDataGuid(L"SectionExpandedScope"), L"1");
        InstallCurrentGraphKind([] { return g_graphKind; });
    }
    // Removes the installed function and restores the default kind, because a case that changed
    // g_graphKind would otherwise affect the next test.
    void TearDown() override {
        InstallCurrentGraphKind(nullptr);
        g_graphKind = 2;
        CoordinatorFixture::TearDown();
    }

    // The same key goes into two places, the definition into the manager and the text into the
    // English list.
    void addPhrase(const wchar_t* key, const wchar_t* text) {
        m_texts.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), 20, 150, 30, 1)));
        m_english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
    }
    // The motion step decides the load direction: a pull +1, a push -1.
    void makeTest(const wchar_t* motion) {
        // Replaces the whole current test, so runs added earlier are gone. The same m_dataStep is
        // put back, so the coefficients and the edits made to them carry over from case to case.
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps() = {MakeTestStep(L"KvPreTestStep", 1, {}),
                               MakeTestStep(motion, 2, {{L"CoefCollectData", L"Yes"}}), m_dataStep,
                               MakeTestStep(L"KvPostTestStep", 4, {})};
    }
    // A selected run of four samples; the tool coefficients' result lies at index 1.5.
    KvRunPtr selectRun() {
        // Index 1.5 falls between the second sample (load 10, distance 1, 500 ms) and the third
        // (30, 2, 1000 ms), so the result position is not on a sample. The run goes into the
        // current test, so call this after makeTest.
        const KvRunPtr run = MakeCounted<KvRun>();
        run->setRunId(ZendalDataGuid(L"Run1"));
        run->samples() = {Sample(0.0f, 0.0f, 0), Sample(10.0f, 1.0f, 500), Sample(30.0f, 2.0f, 1000),
                          Sample(20.0f, 3.0f, 1500)};
        run->setSelected(1);
        gKvTestPtr->runs().push_back(run);
        m_a1->setResultIndex(1.5);
        m_a2->setResultIndex(1.5);
        return run;
    }
    // The page is emptied first, so controls() finds the controls of the newest section and none
    // from an earlier build.
    SmartCountedPtr<CoefficientDefinitionSectionScope> build(const KvCoefficientPtr& coefficient) {
        m_page->removeAllChildren();
        SmartCountedPtr<CoefficientDefinitionSectionScope> section(new CoefficientDefinitionSectionScope(
            coefficient, ZendalDataGuid(L"SectionExpandedScope"), ZendalDataGuid(L"UpdateSelectedCoef")));
        section->buildControls(*m_page, 0, 0, 400);
        return section;
    }
    // Returns the page's children of one kind in child order, which the tests rely on when they
    // index boxes and buttons by row.
    template <class Kind> std::vector<Kind*> controls() const {
        std::vector<Kind*> found;
        for (const auto& child : m_page->children())
            if (auto* const control = dynamic_cast<Kind*>(child.get()))
                found.push_back(control);
        return found;
    }
    std::size_t posted(const wchar_t* id) const {
        const std::vector<std::wstring> ids = m_product.postedIds();
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id));
    }
    static std::wstring stepText(const KvCoefficientPtr& coefficient, std::int32_t point) {
        return coefficient->getScope(point)->field().toWideString();
    }
    // Bound 0 reads the from offset and any other value the to offset. The tests ask for bound 1
    // on A2's second point alone, the one scope that ScopeAt gave a second offset.
    static std::wstring offsetText(const KvCoefficientPtr& coefficient, std::int32_t point, std::int32_t bound = 0) {
        const KvScopePtr scope = coefficient->getScope(point);
        return (bound == 0 ? scope->fromOffset() : scope->toOffset())->toWideString();
    }
    static ZendalLayoutEvent release(int x, int y) { return ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y); }

    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
    SmartCountedPtr<ZendiTextLanguagePhraseList> m_english{new ZendiTextLanguagePhraseList(L"en", L"English")};
    // The comma expression adds the English list while the members are being initialised, before
    // SetUp selects "en"; the stored value is just true. It must stay below m_texts and m_english,
    // which it uses.
    bool m_englishAdded = (m_texts.addLanguageList(m_english), true);
    CurrentTestQueries m_queries;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped m_useQueries{&m_queries};
    TestsSettingsManager m_testsSettings;
    ZendalInstanceSeam<TestsSettingsManager>::Scoped m_useTestsSettings{&m_testsSettings};
    // Held by the fixture and not made in makeTest, so that a new current test keeps the same
    // coefficients.
    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    KvCoefficientPtr m_tool{new VisualToolCoefficients};
    KvCoefficientPtr m_a1;
    KvCoefficientPtr m_a2;
    KvCoefficientPtr m_b;
    ZendalLayoutWindow::Window m_page{new ZendalLayoutWindow(0, 0, 400, 300, L"Page")};
};

TEST_F(CoefficientDefinitionSectionScopeTest, StepTextsShowAndStoreByTheirRules) {
    ASSERT_EQ(CurrentTestStepCount(), 4);
    // With four steps, a number up to 1 shows as the start and one from 4 up as the finish, while
    // 2 stays a number. "1,000" shows as the start and not as the finish, so it does not count as
    // a thousand, and "1e3" is kept as a plain name. Names with Greek letters also pass through
    // unchanged.
    const std::pair<const wchar_t*, const wchar_t*> shown[] = {
        {L"", L""},          {L"0", L"Start"},     {L"1", L"Start"},   {L"-1", L"Start"},
        {L"2", L"2"},        {L"4", L"Finish"},    {L"9", L"Finish"},  {L"1,000", L"Start"},
        {L"1e3", L"1e3"},    {L"Peak", L"Peak"},   {kUnset, kUnset},   {L"\u03b5Yield", L"\u03b5Yield"},
        {L"\u03c3Max", L"\u03c3Max"}, {L"\u0394L", L"\u0394L"},
    };
    for (const auto& [stored, text] : shown)
        EXPECT_EQ(NormalizeScopeStepText(stored), text) << stored;
    // The end flag matters just for an empty text, which becomes "1" for a start point and "4" for
    // an end point. The phrases ignore it: "Start" gives "1" even at an end point. "0" is kept as
    // typed, although it is shown as the start.
    struct Stored {
        const wchar_t* text;
        bool end;
        const wchar_t* stored;
    };
    const Stored stored[] = {
        {L"", false, L"1"},        {L"", true, L"4"},       {L"Start", true, L"1"}, {L"Finish", false, L"4"},
        {L"0", false, L"0"},       {L"Peak", false, L"Peak"}, {L"3", true, L"3"},
    };
    for (const Stored& test : stored)
        EXPECT_EQ(ParseScopeStepText(test.text, test.end), test.stored) << test.text << " " << test.end;
}

TEST_F(CoefficientDefinitionSectionScopeTest, EachPointGetsItsRowAndOnlyShownIconsAreClaimed) {
    const auto section = build(m_tool);
    // Two rows. A row takes 38, which is the distance between the boxes at y 21 and y 59 and also
    // the difference to the height of 53 for a single row.
    EXPECT_EQ(section->fullHeight(), 91);
    const auto boxes = controls<ZendalLayoutEditBox>();
    // Two boxes per point, the step text and then the shown offset. A2's second offset gets no
    // box.
    ASSERT_EQ(boxes.size(), 4u);
    const std::wstring keys[] = {L"ScopeId0", L"ScopeId0Field0Id", L"ScopeId1", L"ScopeId1Field0Id"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i]->key().text(), keys[i]);
        EXPECT_FALSE(boxes[i]->isReadOnly());
    }
    EXPECT_EQ(boxes[0]->x(), 34);
    EXPECT_EQ(boxes[0]->y(), 21);
    EXPECT_EQ(boxes[2]->y(), 59);
    EXPECT_EQ(boxes[1]->x(), 140);
    EXPECT_EQ(boxes[1]->width(), EditBoxWidthForChars(12, 28) - 15);
    EXPECT_EQ(section->stepValue(0)->toWideString(), L"Start");
    EXPECT_EQ(section->stepValue(1)->toWideString(), L"Finish");
    EXPECT_EQ(section->stepEditor(0)->maxLength(), 9);
    // Bound 1 of A's second point is never shown.
    EXPECT_FALSE(section->offsetValue(3));
    const auto buttons = controls<LayoutScopeUnitsDisplay>();
    // Two buttons per row, first the connect code and then the units, so index 1 holds the units
    // of the first point.
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0]->m_modeIds.size(), 3u) << "KbAt, KbAdd, KbSubtract";
    std::vector<std::wstring> units;
    for (const ZendalDataGuid& mode : buttons[1]->m_modeIds)
        units.push_back(mode.text());
    EXPECT_EQ(units, (std::vector<std::wstring>{L"Distmm", L"LoadN", L"TimeSDotS", L"ScopeCycles"}));
    EXPECT_EQ(section->unitsSelection(0).text(), L"LoadN");

    // The icons: a left release on a shown one asks for the next anchor with its point number.
    const std::size_t mark = postMark();
    EXPECT_TRUE(section->hitTitleBar(release(14, 40), 0));
    EXPECT_TRUE(section->handleClick(release(14, 40), 0));
    EXPECT_TRUE(section->handleClick(release(14, 80), 0));
    // x 30 is past the icon but still left of the step box at 34, so the title bar does not claim
    // it. A press on the icon is not claimed either; the icon answers to the release.
    EXPECT_FALSE(section->hitTitleBar(release(30, 40), 0));
    EXPECT_FALSE(section->hitTitleBar(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 14, 40), 0));
    ASSERT_EQ(postedSince(mark), (std::vector<std::wstring>{L"AssignNextAnchor", L"AssignNextAnchor"}));
    EXPECT_EQ(m_product.messages()[mark]->text(0), L"0");
    EXPECT_EQ(m_product.messages()[mark + 1]->text(0), L"1");

    // One scope: one row, 53 high, the end icon's place unclaimed.
    const auto single = build(Result(L"C", {ScopeAt(0, L"1", L"5")}));
    EXPECT_EQ(single->fullHeight(), 53);
    EXPECT_EQ(controls<ZendalLayoutEditBox>().size(), 2u);
    EXPECT_TRUE(single->hitTitleBar(release(14, 40), 0));
    // y 80 lies below a section that is 53 high, and there is no second point to anchor.
    EXPECT_FALSE(single->hitTitleBar(release(14, 80), 0));

    // Locked: every field and button disabled, the icons left to the header's handling.
    m_a1->setLockedFromEditing(1);
    // Locking A1 is enough to disable the whole section although A2 is still unlocked, because an
    // edit would be written to both.
    const auto locked = build(m_tool);
    for (ZendalLayoutEditBox* box : controls<ZendalLayoutEditBox>())
        EXPECT_TRUE(box->isReadOnly());
    for (LayoutScopeUnitsDisplay* button : controls<LayoutScopeUnitsDisplay>())
        EXPECT_TRUE(button->m_disabled);
    EXPECT_FALSE(locked->hitTitleBar(release(14, 40), 0));
    const std::size_t lockedMark = postMark();
    EXPECT_TRUE(locked->handleClick(release(14, 40), 0)) << "the header's release";
    // The click is still handled, but it posts the id that build() passed to the constructor and
    // no anchor request.
    EXPECT_EQ(postedSince(lockedMark), std::vector<std::wstring>{L"UpdateSelectedCoef"});
}

TEST_F(CoefficientDefinitionSectionScopeTest, StepTextsGoToEveryToolCoefficientAndBadReferencesAreRolledBack) {
    const auto section = build(m_tool);
    // The result of applyEdits tells whether anything was stored, so texts that agree with the
    // coefficients give false.
    EXPECT_FALSE(section->applyEdits()) << "nothing typed";

    // "0" is stored as typed in both and shown as the start.
    section->stepValue(0)->fromWideString(L"0");
    EXPECT_TRUE(section->applyEdits());
    EXPECT_EQ(stepText(m_a1, 0), L"0");
    EXPECT_EQ(stepText(m_a2, 0), L"0");
    EXPECT_EQ(section->stepValue(0)->toWideString(), L"Start");
    // Emptied, point 1 takes the step count.
    section->stepValue(1)->fromWideString(L"");
    section->applyEdits();
    EXPECT_EQ(stepText(m_a2, 1), L"4");
    // Another result is a good anchor.
    section->stepValue(1)->fromWideString(L"B");
    EXPECT_TRUE(section->applyEdits());
    EXPECT_EQ(stepText(m_a1, 1), L"B");
    EXPECT_EQ(stepText(m_a2, 1), L"B");

    struct Case {
        const char* name;
        const wchar_t* typed;
    };
    // B anchored on both tool coefficients makes either of them on B a loop. "A1" is refused by A1 only,
    // and "A2" by A2 only: the tool's one scope keeps its text in both.
    const Case cases[] = {{"its own label", L"A1"},
                          {"the other tool coefficient's own label", L"A2"},
                          {"a circular anchor", L"B"},
                          {"no such result", L"Nothing"}};
    // B is edited directly because it is not part of the tool. Typing "B" for a tool coefficient
    // now leads from A1 to B and back to A1, and in the same way from A2 to B and back to A2.
    m_b->getScope(0)->field().fromWideString(L"A1");
    m_b->getScope(1)->field().fromWideString(L"A2");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Point 0 still holds "0" from the first edit. Each refused text must leave it so in both
        // coefficients, even when just one of them objects, and the box must go back to showing
        // "Start".
        const std::wstring before = stepText(m_a1, 0);
        section->stepValue(0)->fromWideString(test.typed);
        section->applyEdits();
        EXPECT_EQ(stepText(m_a1, 0), before);
        EXPECT_EQ(stepText(m_a2, 0), before);
        EXPECT_EQ(section->stepValue(0)->toWideString(), NormalizeScopeStepText(stepText(m_a2, 0)));
    }
}

TEST_F(CoefficientDefinitionSectionScopeTest, OffsetsAreWrittenAndAnEmptiedOneStoresTheUnsetMarker) {
    const auto section = build(m_tool);
    // Offsets, units and connect codes are numbered two to a point, bound 0 before bound 1. Index
    // 0 is the first point's shown offset, 2 the second point's, and 3 would be the second point's
    // hidden bound.
    section->offsetValue(0)->fromWideString(L"12.5");
    section->offsetValue(2)->fromWideString(L"");
    section->connectCodeSelection(0) = ZendalDataGuid(L"KbAdd");
    EXPECT_TRUE(section->applyEdits());
    for (const KvCoefficientPtr& tool : {m_a1, m_a2}) {
        EXPECT_EQ(offsetText(tool, 0), L"12.5");
        EXPECT_EQ(offsetText(tool, 1), kUnset);
        EXPECT_EQ(tool->getScope(0)->connectCode(), L"KbAdd");
    }
    EXPECT_EQ(offsetText(m_a2, 1, 1), L"7") << "the hidden second offset is kept";
    // The second offset was typed empty and is stored as the unset marker, and that pair counts as
    // no change.
    EXPECT_FALSE(section->applyEdits()) << "the same texts again";
    // Reloading shows an unset offset empty.
    section->offsetValue(0)->fromWideString(L"99");
    // Reloading takes the texts from the stored scopes, so the 99 that was never applied is
    // dropped.
    section->refreshEdits();
    EXPECT_EQ(section->offsetValue(0)->toWideString(), L"12.5");
    EXPECT_EQ(section->offsetValue(2)->toWideString(), L"");
}

TEST_F(CoefficientDefinitionSectionScopeTest, AUnitsChangeConvertsEveryBoundFromTheSelectedRunsReadings) {
    struct Case {
        const char* name;
        const wchar_t* motion;
        std::int32_t graphKind;
        const wchar_t* units;
        // The text type that each bound's offset must have after the change of units.
        std::int32_t kind;
        // 0 the distance reading (x), 1 the load reading (y), 2 the axis reading (third).
        int reading;
        double sign;
    };
    // Distance, load and time keep the sign of the reading. Stress turns negative on a push, here
    // even on the distance/time graph, while strain does so on load/distance but not on
    // distance/time. The pushed load case shows that the direction alone does not flip a reading.
    const Case cases[] = {
        {"distance", L"KvPullToDistanceStep", 2, L"Distmm", 2, 0, 1.0},
        {"load", L"KvPushToDistanceStep", 2, L"LoadN", 1, 1, 1.0},
        {"strain pushed on load/distance", L"KvPushToDistanceStep", 2, L"StrainPercent", 5, 0, -1.0},
        {"strain pushed on distance/time", L"KvPushToDistanceStep", 0, L"StrainPercent", 5, 0, 1.0},
        {"strain pulled", L"KvPullToDistanceStep", 2, L"StrainPercent", 5, 0, 1.0},
        {"stress pushed", L"KvPushToDistanceStep", 0, L"StressMPa", 4, 1, -1.0},
        {"time", L"KvPullToDistanceStep", 2, L"TimeSDotS", 3, 2, 1.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // This has to come before selectRun, since it replaces the current test and would throw
        // the selected run away.
        makeTest(test.motion);
        const KvRunPtr run = selectRun();
        g_graphKind = test.graphKind;
        // Every bound starts in cycles, so each of the units is a change.
        for (const KvCoefficientPtr& tool : {m_a1, m_a2})
            for (std::int32_t point = 0; point < 2; ++point) {
                tool->getScope(point)->setBoundKindFromUnit(0, L"ScopeCycles");
                tool->getScope(point)->fromOffset()->fromWideString(L"5");
            }
        m_a2->getScope(1)->toOffset()->fromWideString(kUnset);
        const auto section = build(m_tool);
        const std::size_t mark = postMark();
        // Just the second point's units are changed, yet the checks below expect all points of
        // both coefficients to follow, including the first point, whose selection was left alone.
        section->unitsSelection(2) = ZendalDataGuid(test.units);
        EXPECT_TRUE(section->applyEdits());
        // One request to regenerate the fields for the whole change, however many bounds were
        // converted.
        EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"RegenerateCoefDefinitionFields"});

        double readings[3] = {};
        // The readings come from the same run, graph kind and index that the coefficients use, so
        // the loop checks which reading and which sign are chosen.
        ASSERT_TRUE(RunValuesAtIndex(run->runId(), run->samples(), test.graphKind, 1.5, readings[0], readings[1],
                                     readings[2]));
        ZendalDataUnicodeString expected;
        // Offsets are stored as text, so the signed reading is turned into text before comparing.
        // For the pushed strain on load/distance this is the distance reading times -1.
        expected.setDouble(test.sign * readings[test.reading]);
        for (const KvCoefficientPtr& tool : {m_a1, m_a2})
            for (std::int32_t point = 0; point < 2; ++point) {
                EXPECT_EQ(tool->getScope(point)->fromOffset()->textType(), test.kind);
                EXPECT_EQ(offsetText(tool, point), expected.toWideString());
            }
        EXPECT_EQ(section->offsetValue(0)->toWideString(), expected.toWideString());
        EXPECT_EQ(section->unitsSelection(0).text(), test.units);
        // The hidden second offset takes the units too; unset, it stays unset.
        EXPECT_EQ(m_a2->getScope(1)->toOffset()->textType(), test.kind);
        EXPECT_EQ(offsetText(m_a2, 1, 1), kUnset);
        EXPECT_FALSE(section->applyEdits()) << "the units now agree";
        // Still one message since the mark, so the second applyEdits posted nothing.
        EXPECT_EQ(postedSince(mark).size(), 1u);
    }
}

TEST_F(CoefficientDefinitionSectionScopeTest, WithoutReadingsASetOffsetBecomesZeroAndAnEmptyOneStaysEmpty) {
    // No selected run, then a run whose samples do not reach the result position.
    for (const bool withRun : {false, true}) {
        SCOPED_TRACE(withRun ? "outside the samples" : "no run");
        makeTest(L"KvPullToDistanceStep");
        if (withRun) {
            selectRun();
            // selectRun sets both indexes to 1.5, so they are moved afterwards. The run has four
            // samples, indexes 0 to 3, and 9 is beyond the last.
            m_a1->setResultIndex(9.0);
            m_a2->setResultIndex(9.0);
        }
        for (const KvCoefficientPtr& tool : {m_a1, m_a2})
            for (std::int32_t point = 0; point < 2; ++point) {
                tool->getScope(point)->setBoundKindFromUnit(0, L"LoadN");
                // The first point gets a real offset and the second the unset marker, so one
                // change of units covers both outcomes: "5" becomes "0", and the marker stays.
                tool->getScope(point)->fromOffset()->fromWideString(point == 0 ? L"5" : kUnset);
            }
        m_a2->getScope(1)->toOffset()->fromWideString(L"7");
        const auto section = build(m_tool);
        // The stored units are LoadN, so choosing Distmm is a real change and triggers the
        // conversion even though there is no reading to convert to.
        section->unitsSelection(0) = ZendalDataGuid(L"Distmm");
        EXPECT_TRUE(section->applyEdits());
        for (const KvCoefficientPtr& tool : {m_a1, m_a2}) {
            EXPECT_EQ(offsetText(tool, 0), L"0");
            EXPECT_EQ(offsetText(tool, 1), kUnset);
        }
        // The stored marker shows as an empty box and not as a zero, so the operator can still
        // tell an unset offset from a converted one.
        EXPECT_EQ(section->offsetValue(2)->toWideString(), L"");
        EXPECT_EQ(offsetText(m_a2, 1, 1), L"0") << "the hidden offset by the same rule";
    }
}

TEST_F(CoefficientDefinitionSectionScopeTest, ReloadingBlanksAZeroAtOffsetOnlyAtTheStartOrFinish) {
    const auto section = build(m_tool);
    struct Case {
        const wchar_t* step;
        const wchar_t* code;
        const wchar_t* offset;
        const wchar_t* shown;
    };
    // The blank needs three things together: the code KbAt, a step at the start or finish, and an
    // offset of about zero. 0.00000001 counts as zero, and "4" blanks too although this is the
    // begin point. With step 2, with KbAdd or with 0.5 the offset stays visible, while the unset
    // marker is blank in any case.
    const Case cases[] = {
        {L"1", L"KbAt", L"0.00000001", L""}, {L"4", L"KbAt", L"0", L""},     {L"2", L"KbAt", L"0", L"0"},
        {L"1", L"KbAdd", L"0", L"0"},        {L"1", L"KbAt", L"0.5", L"0.5"}, {L"1", L"KbAt", kUnset, L""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::wstring(test.step) + L" " + test.code + L" " + test.offset);
        // Only A1 is changed, while A2 keeps its old scope, so the expected texts show that
        // reloading reads the tool's first coefficient.
        m_a1->getScope(0)->field().fromWideString(test.step);
        m_a1->getScope(0)->setConnectCode(0, test.code);
        m_a1->getScope(0)->fromOffset()->fromWideString(test.offset);
        // Reloading returns false here even when the shown texts change.
        EXPECT_FALSE(section->refreshEdits());
        EXPECT_EQ(section->offsetValue(0)->toWideString(), test.shown);
        EXPECT_EQ(section->stepValue(0)->toWideString(), NormalizeScopeStepText(test.step));
    }
    // The fields keep their values: what the operator types next is what the section reads.
    const auto boxes = controls<ZendalLayoutEditBox>();
    // Compares the objects and not their texts. Reloading must fill the existing values in place,
    // because a box left with a replaced value would no longer feed applyEdits.
    EXPECT_EQ(boxes[0]->value().get(), section->stepValue(0).get());
}

} // namespace
