/*
 * Replaces gKvTestPtr with a new test, either blank or described by a TemplateKind. The public
 * builders fill in such a description and BuildTemplate carries it out in a fixed order: the new
 * test becomes current, the pre-test step goes in, the results are made, the data and post-test
 * steps are appended, and the generic step is inserted ahead of the data step. The order matters
 * because the results read the current test's step count, and the insert position depends on the
 * number of steps and on none being selected.
 */
#include "TestTemplates.h"

#include "DeltaSuperCoefficient.h"
#include "DisplayFormatManager.h"
#include "GraphKindTables.h"
#include "KvDataStep.h"
#include "KvFreeLengthDiscoveredCoefficient.h"
#include "KvGenericTestBreakTemplateStep.h"
#include "KvGenericTestCycleTemplateStep.h"
#include "KvGenericTestDistanceTemplateStep.h"
#include "KvGenericTestLoadTemplateStep.h"
#include "KvGenericTestSpringTemplateStep.h"
#include "KvInitialTensionDiscoveredCoefficient.h"
#include "KvPostTestStep.h"
#include "KvPreTestBreakTemplateStep.h"
#include "KvPreTestCycleTemplateStep.h"
#include "KvPreTestDistanceTemplateStep.h"
#include "KvPreTestLoadTemplateStep.h"
#include "KvPreTestSpringTemplateStep.h"
#include "KvPreTestStep.h"
#include "KvSolidLengthDiscoveredCoefficient.h"
#include "KvSpringConstantDiscoveredCoefficient.h"
#include "KvSpringRateDiscoveredCoefficient.h"
#include "MinMaxSuperCoefficient.h"
#include "PointSuperCoefficient.h"
#include "ToolDefinitionFields.h"
#include "ToolSetup.h"

#include <functional>
#include <span>
#include <vector>

namespace {

constexpr std::int32_t kTension = 1;
constexpr std::int32_t kCompression = 2;
// Graph kinds whose vertical axis gives a result's data kind: load and distance against time.
constexpr std::int32_t kLoadGraph = 1;
constexpr std::int32_t kDistanceGraph = 0;

// Appended: a test below three steps takes each new step at its end.
void AppendStep(KvTest& test, const KvTestStepPtr& step) {
    test.insertStep(step, KvTest::kLastListHeight, false, true, false);
}

// One curve-analysis result of a template, configured in the order the templates set it up.
struct CurveResult {
    enum class Kind { kMaximum, kDelta, kPoint };
    Kind kind;
    std::int32_t graphKind;
    bool loadAxis; // the input axis: LoadInputAxisKind, else DistanceInputAxisKind
    const wchar_t* groupId;
    // Results "Yes", data view "Yes", graph "No", slope "Yes" instead of the graph kind's defaults.
    bool fixedModes;
    const wchar_t* label;         // null keeps the constructor's label
    const wchar_t* coefficientId; // null keeps the constructor's id
    // Not read by MakeCurveResult; Curve passes it on beside the maker, for the data step.
    bool selected;
};

// The graph kind decides what is measured and loadAxis what it is measured against. For the break
// template's "D@Lmax", graph kind 1 gives the load as data kind, loadAxis false gives the distance
// input axis, and fixedModes bypasses the graph kind's display defaults.
KvCoefficientPtr MakeCurveResult(const CurveResult& result) {
    const std::int32_t dataKind = GraphVerticalDataKind(result.graphKind);
    const std::int32_t inputAxis = result.loadAxis ? LoadInputAxisKind() : DistanceInputAxisKind();
    KvCoefficientPtr coefficient;
    // Each Kind needs a case here: the pointer starts null and is used right after the switch.
    switch (result.kind) {
    case CurveResult::Kind::kMaximum:
        coefficient = KvCoefficientPtr(new MinMaxSuperCoefficient(dataKind, inputAxis, false, L"TbMinMax"));
        break;
    case CurveResult::Kind::kDelta:
        coefficient = KvCoefficientPtr(new DeltaSuperCoefficient(dataKind, inputAxis, L"TbDelta"));
        break;
    case CurveResult::Kind::kPoint:
        coefficient = KvCoefficientPtr(new PointSuperCoefficient(dataKind, inputAxis, L"LimitAlgorithm"));
        break;
    }
    coefficient->setGroupId(result.groupId);
    if (result.fixedModes)
        coefficient->setDisplayModes(L"Yes", L"Yes", L"No", L"Yes");
    else
        SetCoefficientDisplayModes(coefficient, result.graphKind, inputAxis);
    // Taken while the test holds only its pre-test step, so both ends name step 1.
    const std::int32_t stepCount = CurrentTestStepCount();
    // A point has its step set in scope 0 only; the other kinds cover a range, from scope 0 to
    // scope 1.
    if (result.kind == CurveResult::Kind::kPoint) {
        coefficient->getScope(0)->setStepNo(stepCount);
    } else {
        coefficient->getScope(0)->setStepNo(1);
        coefficient->getScope(1)->setStepNo(stepCount);
    }
    coefficient->setInputAxisType(dataKind);
    coefficient->setYesNo(false);
    if (result.label)
        coefficient->setLabel(result.label);
    if (result.coefficientId)
        coefficient->setCoefficientId(ZendalDataGuid(result.coefficientId));
    return coefficient;
}

using CoefficientMaker = std::function<KvCoefficientPtr()>;

// What sets one template apart from another. Steps and results are held as makers rather than
// objects, so that none is created before BuildTemplate has made the new test current.
struct TemplateKind {
    // The kind's number in the test's template flags: 1 load, 2 distance, 3 break, 4 spring
    // compression, 5 spring tension, 6 cycle.
    std::int32_t isTemplate;
    bool heightMode;
    std::function<KvTestStepPtr()> preTestStep;
    std::function<KvTestStepPtr()> genericStep;
    // Each with whether the data step selects it.
    std::vector<std::pair<CoefficientMaker, bool>> results;
    // True for the springs, whose direction is set through setTensionOrCompressionOnLoads instead
    // of setTensionOrCompression.
    bool loadsOnly;
    std::int32_t direction;
};

void BuildTemplate(const TemplateKind& kind) {
    if (kind.heightMode)
        DisplayFormatManager::setHeightModeButton();
    else
        DisplayFormatManager::setDistanceModeButton();
    // Made current before any maker runs, because the results take their step numbers from the
    // current test. The reference below relies on gKvTestPtr keeping this test.
    gKvTestPtr = MakeCounted<KvTest>();
    KvTest& test = *gKvTestPtr;
    // Only the first flag changes; the second is handed back its present value.
    test.setTemplateFlags(kind.isTemplate, test.oldIsTemplate());
    AppendStep(test, kind.preTestStep());
    test.dataViewColInfos().push_back(KvTest::runNumberColumn());

    // Filled while still outside the test. Appending it before the loop would raise the step count
    // the results read from 1 to 2, and their scopes would name another step.
    const SmartCountedPtr<KvDataStep> dataStep(new KvDataStep);
    for (const auto& [make, selected] : kind.results) {
        const KvCoefficientPtr coefficient = make();
        dataStep->appendResultCoefficient(coefficient, selected);
        // One column per result in the same order, after the run number: the break template with
        // its two results ends up with three columns.
        test.dataViewColInfos().push_back(KvTest::valueColumnFor(*coefficient));
    }
    AppendStep(test, dataStep);
    AppendStep(test, KvTestStepPtr(new KvPostTestStep));
    // With three steps and none selected the generic step goes at index 1, ahead of the data step.
    test.insertStep(kind.genericStep(), KvTest::kLastListHeight, false, false, false);

    if (kind.loadsOnly)
        test.setTensionOrCompressionOnLoads(kind.direction);
    else
        test.setTensionOrCompression(kind.direction);
    // Selected last, since the insert above counts on no step being selected.
    test.selectStep(1);
}

// The lambda captures the description by value because the maker runs after this function has
// returned. The texts in it are bare pointers, so they must be string literals or live as long.
std::pair<CoefficientMaker, bool> Curve(CurveResult result) {
    return {[result] { return MakeCurveResult(result); }, result.selected};
}

// For results that need no settings beyond their constructor; the data step never preselects them.
template <class Result> std::pair<CoefficientMaker, bool> Discovered() {
    return {[] { return KvCoefficientPtr(new Result); }, false};
}

template <class Step> std::function<KvTestStepPtr()> StepOf() {
    return [] { return KvTestStepPtr(new Step); };
}

template <class Step> std::function<KvTestStepPtr()> SpringStepOf(bool heightForm) {
    return [heightForm] { return KvTestStepPtr(new Step(heightForm)); };
}

using Kind = CurveResult::Kind;

// The load and distance templates share these two results, the load "L" and the distance "D",
// neither of them preselected.
std::vector<std::pair<CoefficientMaker, bool>> PointResults() {
    return {Curve({Kind::kPoint, kLoadGraph, true, L"TbPoint", false, L"L", nullptr, false}),
            Curve({Kind::kPoint, kDistanceGraph, false, L"TbPoint", false, L"D", nullptr, false})};
}

std::vector<std::pair<CoefficientMaker, bool>> SpringResults() {
    return {
        Discovered<KvSpringRateDiscoveredCoefficient>(), Discovered<KvSpringConstantDiscoveredCoefficient>(),
        Discovered<KvInitialTensionDiscoveredCoefficient>(), Discovered<KvFreeLengthDiscoveredCoefficient>(),
        Discovered<KvSolidLengthDiscoveredCoefficient>()};
}

// Both springs use height mode and the same five results. Compression gives number 4, steps built
// with heightForm true and direction 2; tension gives number 5, heightForm false and direction 1.
TemplateKind SpringTemplate(bool compression) {
    return {compression ? 4 : 5,
            true,
            SpringStepOf<KvPreTestSpringTemplateStep>(compression),
            SpringStepOf<KvGenericTestSpringTemplateStep>(compression),
            SpringResults(),
            true,
            compression ? kCompression : kTension};
}

} // namespace

// Unlike the templates, this leaves the display mode, template flags and direction alone and
// selects no step. The three steps land in the order they are appended.
KvTestPtr CreateNewBlankTest() {
    gKvTestPtr = MakeCounted<KvTest>();
    KvTest& test = *gKvTestPtr;
    AppendStep(test, KvTestStepPtr(new KvPreTestStep));
    AppendStep(test, KvTestStepPtr(new KvDataStep));
    AppendStep(test, KvTestStepPtr(new KvPostTestStep));
    test.setDataViewColumnsNeedRebuild(true);
    return gKvTestPtr;
}

void BuildLoadTemplateTest() {
    BuildTemplate({1, false, StepOf<KvPreTestLoadTemplateStep>(), StepOf<KvGenericTestLoadTemplateStep>(),
                   PointResults(), false, kTension});
}

void BuildDistanceTemplateTest() {
    BuildTemplate({2, false, StepOf<KvPreTestDistanceTemplateStep>(),
                   StepOf<KvGenericTestDistanceTemplateStep>(), PointResults(), false, kTension});
}

// The only template whose results are preselected in the data step. The first result keeps its
// constructor's label and id, the second only its id.
void BuildBreakTemplateTest() {
    BuildTemplate({3,
                   false,
                   StepOf<KvPreTestBreakTemplateStep>(),
                   StepOf<KvGenericTestBreakTemplateStep>(),
                   {Curve({Kind::kMaximum, kLoadGraph, true, L"TbMinMax", false, nullptr, nullptr, true}),
                    Curve({Kind::kMaximum, kLoadGraph, false, L"TbMinMax", true, L"D@Lmax", nullptr, true})},
                   false,
                   kTension});
}

// Both results carry their own coefficient ids, in place of the ones their constructors give.
void BuildCycleTemplateTest() {
    BuildTemplate(
        {6,
         false,
         StepOf<KvPreTestCycleTemplateStep>(),
         StepOf<KvGenericTestCycleTemplateStep>(),
         {Curve({Kind::kDelta, kLoadGraph, true, L"TbDelta", false, L"\u0394Lp", L"CoefDlp", false}),
          Curve({Kind::kDelta, kDistanceGraph, false, L"TbDelta", false, L"\u0394Dp", L"CoefDdp", false})},
         false,
         kTension});
}

void BuildSpringCompressionTemplateTest() {
    BuildTemplate(SpringTemplate(true));
}

void BuildSpringTensionTemplateTest() {
    BuildTemplate(SpringTemplate(false));
}

void BuildTemplateTestForCommand(const std::wstring& command) {
    struct Command {
        const wchar_t* id;
        void (*build)();
    };
    // The blank test needs a lambda because its function returns the test, while the table holds
    // functions returning nothing. Dropping that pointer is harmless, as gKvTestPtr holds the test
    // too.
    static constexpr Command kCommands[] = {
        {L"LoadTemplate", BuildLoadTemplateTest},
        {L"DistanceTemplate", BuildDistanceTemplateTest},
        {L"BreakTemplate", BuildBreakTemplateTest},
        {L"CycleTemplate", BuildCycleTemplateTest},
        {L"SpringTemplateCompression", BuildSpringCompressionTemplateTest},
        {L"SpringTemplateTension", BuildSpringTensionTemplateTest},
        {L"TestsStepsMode", [] { CreateNewBlankTest(); }},
    };
    // The match is exact, including case, and the first hit ends the search.
    for (const Command& entry : kCommands)
        if (command == entry.id) {
            entry.build();
            return;
        }
}
