/*
 * Checks how a data step keeps its list of results: the order worked out from their anchors, the
 * steps their scopes cover, adding and removing, computing them for a run, and the stored form.
 * The fixture makes a fresh current test with one data step numbered 3. The tests mostly fill the
 * step's list directly, call one operation, and compare labels, selected index, posted messages or
 * log lines. Log and message records pile up within a test, so cases that count lines clear them
 * first.
 */
#include "CurrentTestQueries.h"
#include "KvDataStep.h"
#include "KvScope.h"
#include "KvTest.h"
#include "RunEngineSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A result with a label, positioned on the results its scopes name.
class AnchoredCoefficient : public KvCoefficient {
public:
    AnchoredCoefficient(const std::wstring& label, std::vector<std::wstring> anchors)
        : m_anchors(std::move(anchors)) {
        setValueHolder(MakeCounted<CoefficientField>(L"CoefAnchored", L"", 1));
        setLabel(label);
    }
    // This count bounds the index of anchorReferenceName, which does no range check of its own:
    // valid indexes run from 0 to the count minus one.
    std::int32_t anchorReferenceCount() override { return static_cast<std::int32_t>(m_anchors.size()); }
    std::wstring anchorReferenceName(std::int32_t index) override {
        return m_anchors[static_cast<std::size_t>(index)];
    }

private:
    // Labels, not pointers, so an anchor may name a result that comes later in the list, or none
    // at all.
    std::vector<std::wstring> m_anchors;
};

// Without anchors the result depends on nothing and can stand anywhere in the order.
KvCoefficientPtr Result(const std::wstring& label, std::vector<std::wstring> anchors = {}) {
    return KvCoefficientPtr(new AnchoredCoefficient(label, std::move(anchors)));
}

std::vector<std::wstring> LabelsOf(const std::vector<KvCoefficientPtr>& list) {
    std::vector<std::wstring> labels;
    for (const KvCoefficientPtr& coefficient : list)
        labels.push_back(coefficient->label());
    return labels;
}

// Labels L1 .. Ln, each positioned on the next one.
std::vector<KvCoefficientPtr> Chain(int n) {
    // The list runs against the dependencies: for n = 3, L1 needs L2 and L2 needs L3, so the walk
    // from the first entry is the longest one.
    std::vector<KvCoefficientPtr> chain;
    // The last label gets no anchor, which ends the chain instead of leaving it pointing at a
    // label that does not exist.
    for (int i = 1; i <= n; ++i)
        chain.push_back(Result(L"L" + std::to_wstring(i),
                               i < n ? std::vector<std::wstring>{L"L" + std::to_wstring(i + 1)}
                                     : std::vector<std::wstring>{}));
    return chain;
}

// Takes its argument by value, so the caller's list keeps its order.
std::vector<std::wstring> Reversed(std::vector<std::wstring> labels) {
    std::reverse(labels.begin(), labels.end());
    return labels;
}

class KvDataStepTest : public RunEngineTest {
protected:
    // The step number is set by hand and has nothing to do with the step's place as the sole entry
    // of the list. The scope a new result takes over is worked out from it.
    void SetUp() override {
        RunEngineTest::SetUp();
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps().push_back(m_step);
        m_step->setStepNo(3);
    }
    // Compares whole lines, so the text asked for must include the trailing line break.
    std::int32_t logged(const std::wstring& line) const {
        return static_cast<std::int32_t>(std::count(m_log.lines.begin(), m_log.lines.end(), line));
    }
    std::vector<std::wstring> labels() { return LabelsOf(*m_step->dataCoefficients()); }

    // Created with the fixture object, before SetUp makes the current test, and then shared with
    // that test's step list.
    SmartCountedPtr<KvDataStep> m_step{new KvDataStep};
};

// An empty order stands both for no results and for a failed walk; depthLines tells the two apart.
struct OrderCase {
    const char* name;
    std::vector<KvCoefficientPtr> results;
    std::vector<std::wstring> order;
    // How often each failed walk writes its depth line; 0 for an order that works out.
    std::int32_t depthLines;
};

TEST_F(KvDataStepTest, OrdersResultsAfterWhatTheyArePositionedOn) {
    // Each label of the chain needs the next one, so the valid order is the chain backwards: L11
    // first, L1 last.
    const std::vector<std::wstring> eleven = Reversed(LabelsOf(Chain(11)));
    // With A on C the order is C, A, B: C moves up in front of A, and B follows as listed. The
    // unknown anchor X is ignored, and a label borne twice appears once. Eleven chained labels
    // still work out; twelve are too deep, and a circle runs into the same limit, so both end with
    // an empty order and twelve depth lines.
    const OrderCase cases[] = {
        {"none", {}, {}, 0},
        {"A on C", {Result(L"A", {L"C"}), Result(L"B"), Result(L"C")}, {L"C", L"A", L"B"}, 0},
        {"label of nothing", {Result(L"A", {L"X"}), Result(L"B")}, {L"A", L"B"}, 0},
        {"shared label", {Result(L"A"), Result(L"A"), Result(L"B")}, {L"A", L"B"}, 0},
        {"eleven labels", Chain(11), eleven, 0},
        {"twelve labels", Chain(12), {}, 12},
        {"A and B on each other", {Result(L"A", {L"B"}), Result(L"B", {L"A"})}, {}, 12},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        *m_step->dataCoefficients() = c.results;
        // Clears the log after checking, so that the next call's lines are counted on their own
        // and not added to these.
        const auto expectLoggedOnce = [&] {
            EXPECT_EQ(logged(L"exceeded call depth\n"), c.depthLines);
            EXPECT_EQ(logged(L"COEF PRIORITIES COULD NOT BE CALCULATED: TOO MANY DEPENDENCIES\n"),
                      c.depthLines ? 1 : 0);
            m_log.lines.clear();
        };
        m_log.lines.clear();
        EXPECT_EQ(LabelsOf(m_step->orderedDataCoefficients({})), c.order);
        expectLoggedOnce();
        // After a failure every count works the order out again.
        EXPECT_EQ(m_step->orderedCoefficientCount(), static_cast<std::int32_t>(c.order.size()));
        // Only failed orders are checked a second time: the count must have repeated the walk and
        // written the same lines again.
        if (c.depthLines)
            expectLoggedOnce();
        if (!c.order.empty()) {
            EXPECT_EQ(m_step->orderedCoefficientAt(0)->label(), c.order.front());
            // The size is the first index past the end. Both it and -1 must give a null pointer
            // rather than reach outside the order.
            EXPECT_FALSE(m_step->orderedCoefficientAt(static_cast<std::int32_t>(c.order.size())));
            EXPECT_FALSE(m_step->orderedCoefficientAt(-1));
        }
    }
}

// A and B form a circle, while C leads to B2 and stops there. B2 is a result apart from B, so C's
// walk must not stray into the circle through the similar label.
TEST_F(KvDataStepTest, TheCoefficientWalkAsksTheDataStep) {
    *m_step->dataCoefficients() = {Result(L"A", {L"B"}), Result(L"B", {L"A"}), Result(L"C", {L"B2"}),
                                   Result(L"B2")};
    // The queries object is handed no step, so it has to reach the results through the current
    // test.
    CurrentTestQueries queries;
    EXPECT_TRUE(queries.dependencyWalkFails(L"A"));
    EXPECT_FALSE(queries.dependencyWalkFails(L"C"));
    // The failed walk reset the shared depth: the next one starts from the top.
    bool failed = false;
    // The answer holds what C depends on, without C itself.
    EXPECT_EQ(m_step->collectDependencies(L"C", failed), std::vector<std::wstring>{L"B2"});
    EXPECT_FALSE(failed);
}

TEST_F(KvDataStepTest, AStepIsCoveredByAResultWhoseScopeRangeHoldsIt) {
    // A bound of "" is no scope of that side at all; a missing side answers -1.
    struct Case {
        const char* name;
        const wchar_t* from;
        const wchar_t* to;
        std::int32_t stepNo;
        bool covered;
    } const cases[] = {
        {"inside", L"2", L"4", 3, true},
        {"on the start", L"2", L"4", 2, true},
        {"on the end", L"2", L"4", 4, true},
        {"before the start", L"2", L"4", 1, false},
        {"after the end", L"2", L"4", 5, false},
        {"an end and no start: up to the end", L"", L"4", 1, true},
        {"an end and no start: on the end", L"", L"4", 4, true},
        {"an end and no start: after the end", L"", L"4", 5, false},
        {"a start and no end", L"2", L"", 3, false},
        {"neither side", L"", L"", 3, false},
        {"an anchored end is no step number", L"", L"Peak", 1, false},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr result = Result(L"R");
        // Drops any scopes the new result already has, so that the bounds added below are the
        // whole range.
        result->clearScopes();
        if (*c.from)
            result->addScope(MakeCounted<KvScope>(L"FromStepNo", c.from, 1, 4, 8));
        if (*c.to)
            result->addScope(MakeCounted<KvScope>(L"ToStepNo", c.to, 1, 4, 8));
        // The result in front covers steps 7 to 8, outside the numbers tried here. A covered step
        // is therefore found only if the search goes on past the first result.
        m_step->dataCoefficients()->assign({Result(L"Elsewhere"), result});
        m_step->dataCoefficients()->front()->clearScopes();
        m_step->dataCoefficients()->front()->addScope(MakeCounted<KvScope>(L"FromStepNo", L"7", 1, 4, 8));
        m_step->dataCoefficients()->front()->addScope(MakeCounted<KvScope>(L"ToStepNo", L"8", 1, 4, 8));
        EXPECT_EQ(m_step->coefficientCoversIndex(c.stepNo), c.covered) << c.name;
    }
    m_step->dataCoefficients()->clear();
    EXPECT_FALSE(m_step->coefficientCoversIndex(3)) << "no results";
}

TEST_F(KvDataStepTest, AddedResultsGetUniqueLabelsAndTheirDataViewColumn) {
    const KvCoefficientPtr shownOnScope = Result(L"L");
    shownOnScope->addFixedOffsetScopes(0, 1);
    m_step->addResultCoefficient(shownOnScope, true);
    // The data step is number 3, so the step before it is 2.
    EXPECT_EQ(shownOnScope->startStepNo(), 2) << "taken over the step before the data step";
    m_step->addResultCoefficient(Result(L"L"), false);
    m_step->addResultCoefficient(Result(L"L"), false);
    m_step->addResultCoefficient(Result(L""), false);
    const KvCoefficientPtr hidden = Result(L"H");
    // With these display modes H joins the results but gets no column, which is why the expected
    // columns end with the unlabelled one.
    hidden->setDisplayModes(L"Yes", L"No", L"No", L"No");
    m_step->addResultCoefficient(hidden, false);
    // A repeated label gets the next free number, L then L2 then L3, while an empty label stays
    // empty.
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"L", L"L2", L"L3", L"", L"H"}));
    // The selection follows the result added last, index 4 of five.
    EXPECT_EQ(m_step->selectedIndex(), 4);
    for (std::size_t i = 0; i < m_step->dataCoefficients()->size(); ++i)
        EXPECT_EQ((*m_step->dataCoefficients())[i]->getRowNo(), static_cast<std::int32_t>(i));
    std::vector<std::wstring> columns;
    for (const DataViewColInfo& column : gKvTestPtr->dataViewColInfos())
        columns.push_back(column.label);
    // The first result of a test without columns brings the default set, its own column in it.
    EXPECT_EQ(columns, (std::vector<std::wstring>{L"CoefRunNo", L"L", L"CoefComment", L"L2", L"L3", L""}));
    // Painting must be paused before anything else is posted and allowed again at the very end.
    // The messages in between are left open.
    EXPECT_EQ(m_messages.posted.front(), L"PausePainting||");
    EXPECT_EQ(m_messages.posted.back(), L"AllowPainting||Pause1");
    // The unlabelled result still takes its place in the joined text, hence the two separators in
    // a row.
    EXPECT_EQ(m_step->summaryText(), L"L, L2, L3, , H");
}

TEST_F(KvDataStepTest, DeletingTheSelectedResult) {
    *m_step->dataCoefficients() = {Result(L"A"), Result(L"B"), Result(L"C")};
    // With nothing selected the call must leave the list alone and post no messages at all.
    m_step->setSelectedIndex(-1);
    m_step->deleteSelectedItem();
    EXPECT_EQ(labels().size(), 3u);
    EXPECT_TRUE(m_messages.posted.empty());

    m_step->setSelectedIndex(2);
    // Index 2 was the last entry, so the selection has to move back to 1 to stay inside the
    // shorter list.
    m_step->deleteSelectedItem();
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(m_step->selectedIndex(), 1);
    EXPECT_EQ(m_messages.posted, (std::vector<std::wstring>{L"PausePainting||", L"UpdateSelectedCoef||",
                                                            L"AllowPainting||Pause1"}));
    // These calls remove B and then A without a new selection in between, so the index must be
    // valid after each removal and end at -1 on the empty list.
    m_step->deleteSelectedItem();
    m_step->deleteSelectedItem();
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(m_step->selectedIndex(), -1);
}

TEST_F(KvDataStepTest, RemovingGroupsAndMarkedResults) {
    // A shown member keeps its default display modes; a hidden one has all four switched off.
    const auto member = [](const wchar_t* label, const wchar_t* group, bool shown) {
        KvCoefficientPtr coefficient = Result(label);
        coefficient->setGroupId(group);
        if (!shown)
            coefficient->setDisplayModes(L"No", L"No", L"No", L"No");
        return coefficient;
    };
    *m_step->dataCoefficients() = {member(L"H1", L"g1", false), member(L"S1", L"g2", false),
                                   member(L"H2", L"g1", false), member(L"S2", L"g2", true),
                                   member(L"Loose", L"", false)};
    m_step->setSelectedIndex(4);
    // Group g1 has no shown member and goes as a whole. S2 keeps hidden S1 in place because they
    // share g2, and Loose stays because it belongs to no group.
    m_step->removeHiddenGroups();
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"S1", L"S2", L"Loose"}));
    // The selection stays on Loose, whose index drops from 4 to 2 as two results before it go.
    EXPECT_EQ(m_step->selectedIndex(), 2);

    (*m_step->dataCoefficients())[1]->setLockedFromEditing(1);
    (*m_step->dataCoefficients())[0]->setDefinitionDone(true);
    // Just one of the three remaining results counts as pending, so the second call finds nothing
    // and answers false. The locked S2 is the one that outlasts the next removal too.
    EXPECT_TRUE(m_step->removeFirstPendingDefinition());
    EXPECT_FALSE(m_step->removeFirstPendingDefinition());
    EXPECT_TRUE(m_step->removeUnlockedCoefficients());
    EXPECT_EQ(labels(), std::vector<std::wstring>{L"S2"});
    EXPECT_EQ(m_step->selectedIndex(), 0);
    EXPECT_TRUE(m_step->removeGroup(L"g2"));
    // The return value tells whether anything was removed, so the same group cannot succeed twice.
    EXPECT_FALSE(m_step->removeGroup(L"g2"));
    EXPECT_EQ(m_step->selectedIndex(), -1);
}

TEST_F(KvDataStepTest, ComputesTheRunsResultsInTheTickAfterItStarts) {
    const KvRunPtr run = MakeCounted<KvRun>();
    gKvTestPtr->runs().push_back(run);
    gKvTestPtr->setCurrentRun(run);
    gKvTestPtr->setCollect(true);
    *m_step->dataCoefficients() = {Result(L"A")};
    KvRunStatus status;
    // A notification before the first run action must not compute anything, and collecting stays
    // on.
    m_step->handleNotify(0, 0);
    EXPECT_TRUE(gKvTestPtr->collect()) << "not started yet";
    // The first action starts the step and reports it busy. The next notification computes the
    // results into the current run and ends collecting, after which the action reports that it has
    // finished.
    EXPECT_TRUE(m_step->doRunAction(status));
    m_step->handleNotify(0, 0);
    EXPECT_FALSE(gKvTestPtr->collect());
    EXPECT_TRUE(run->findCoefficientByName(L"A"));
    EXPECT_FALSE(m_step->doRunAction(status));
}

// Records what the data step hands to the base's coefficient-list reader.
class ReadingDataStep : public KvDataStep {
public:
    // Notes the sibling elements it is given and adds one marker result instead of parsing them,
    // so the test sees what was handed over apart from how results are read.
    bool readCoefficient(XMLElement* first, CoefficientList& target) override {
        for (XMLElement* element = first; element; element = element->nextSibling())
            handed.push_back(element->name() + L"=" + element->text());
        target.push_back(Result(L"read"));
        return true;
    }
    std::vector<std::wstring> handed;
};

TEST_F(KvDataStepTest, StoredFormHoldsTheFlagAndEveryResultByClass) {
    m_step->setCustomizedDataCoefList(1);
    *m_step->dataCoefficients() = {Result(L"A"), Result(L"B")};
    const std::string bytes = writeFile([&](const KvTestStep::File& file) { EXPECT_TRUE(m_step->writeExtraXml(file)); });
    // The file holds two-byte characters. They are widened one by one, which also works where
    // wchar_t is larger than two bytes.
    const std::wstring written(reinterpret_cast<const char16_t*>(bytes.data()),
                               reinterpret_cast<const char16_t*>(bytes.data() + bytes.size()));
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins this way.
    EXPECT_EQ(written.rfind(L"<hasCustomizedDataCoefList>1</hasCustomizedDataCoefList>\r\n<dataCoefficients>\r\n"
                            L"<coefficientType>KvCoefficient</coefficientType>\r\n<coefficient>",
                            0),
              0u);
    // The closing tag has 19 characters and the line break two, together 21.
    EXPECT_EQ(written.substr(written.size() - 21), L"</dataCoefficients>\r\n");

    struct ReadCase {
        const char* name;
        std::string stored;
        std::int32_t flag;
    };
    // Cutting the bytes at the list's tag leaves a stored form without the flag element, which
    // must read back as flag 0.
    const std::string list = bytes.substr(bytes.find(Utf16Bytes(L"<dataCoefficients>")));
    const ReadCase cases[] = {{"with the flag", bytes, 1}, {"without the flag", list, 0}};
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartCountedPtr<ReadingDataStep> read(new ReadingDataStep);
        // This result must be gone after reading: the stored list replaces the present one and is
        // not added to it.
        read->dataCoefficients()->push_back(Result(L"old"));
        EXPECT_TRUE(read->readExtraXml(parse(c.stored)));
        EXPECT_EQ(read->hasCustomizedDataCoefList(), c.flag);
        // Two results give two elements each, the type and then the content. The check ends the
        // test here if the number is wrong, since the lines below index into the list.
        ASSERT_EQ(read->handed.size(), 4u);
        EXPECT_EQ(read->handed[0], L"coefficientType=KvCoefficient");
        EXPECT_EQ(read->handed[1].substr(0, 12), L"coefficient=");
        EXPECT_EQ(LabelsOf(*read->dataCoefficients()), std::vector<std::wstring>{L"read"});
    }

    // A writer that was never given a file to open must make the call return false.
    const KvTestStep::File broken(new NimbralOSFileForWriting);
    EXPECT_FALSE(m_step->writeExtraXml(broken));
}

} // namespace
