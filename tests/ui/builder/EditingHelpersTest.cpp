/*
 * Checks the helpers for editing coefficients against a current test with one data step, whose
 * list starts with a result labelled Peak. The text helpers need no fixture; the other tests run
 * on EditingHelpersTest, which puts the step into gKvTestPtr. An added result passes through
 * AddCoefficientToDataStep into the step's list, where its label is made unique, and is then
 * computed on the selected run. ToolObject and OfTool supply graph tool results for the lookup and
 * the editing question. The installed hooks, the edited coefficient and the remembered option are
 * shared state, which TearDown clears.
 */
#include "EditingHelpers.h"
#include "AnnotationEditingSeams.h"
#include "CoefficientText.h"
#include "CoordinatorTestSupport.h"
#include "CountingResult.h"
#include "DataStepEditorPages.h"
#include "EditedCoefficient.h"
#include "FormulaSuperCoefficient.h"
#include "GraphToolState.h"
#include "InstallTestBuilder.h"
#include "KvDataStep.h"
#include "ShowNominalsOption.h"
#include "ToolSetup.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

TEST(EditingHelpersTextTest, TheNotSetMarkAndPlainNumbersAreTold) {
    struct Case {
        std::wstring text;
        bool unset;
        bool plainNumber;
    };
    // The two answers are independent: 1000000000000 with twelve decimals is both unset and a
    // plain number, while with one decimal it is unset but not plain. A sign, a thousands comma
    // and a decimal point are accepted in a plain number; an exponent is not.
    const std::vector<Case> cases = {
        {L"", true, false},
        {L"1000000000000.0", true, false},
        {L"1000000000000.000000000000", true, true},
        {L"1000", false, true},
        {L"-1,234.5", false, true},
        {L"1e5", false, false},
        {L"CoefPeak", false, false},
    };
    for (const Case& c : cases) {
        const std::string name(c.text.begin(), c.text.end());
        EXPECT_EQ(IsUnsetValueText(c.text), c.unset) << name;
        EXPECT_EQ(IsPlainNumberText(c.text), c.plainNumber) << name;
    }
    EXPECT_EQ(FormatDouble(2), L"2.000000");
    EXPECT_EQ(FormatDouble(-0.25), L"-0.250000");
}

class EditingHelpersTest : public CoordinatorFixture {
protected:
    void SetUp() override {
        CoordinatorFixture::SetUp();
        gKvTestPtr = MakeCounted<KvTest>();
        gKvTestPtr->steps().push_back(m_dataStep);
        m_existing->setLabel(L"Peak");
        m_dataStep->dataCoefficients()->push_back(m_existing);
    }
    // The hooks and the remembered option outlive the fixture object. Without this a later test
    // would start with the builder, edited result or option value of the one before.
    void TearDown() override {
        InstallAddCoefficientToDataStep(nullptr);
        InstallIsTestEditingActive(nullptr);
        InstallEditedCoefficient({});
        DataStepEditorPages::slots().coefficientDefinitionView = nullptr;
        CoordinatorHost::setTemplateTestBuilder({});
        gEditedCoefficient.reset();
        ForgetShowNominalsOption();
        CoordinatorFixture::TearDown();
    }
    KvRunPtr addRun(const wchar_t* id, bool selected) {
        const KvRunPtr run = MakeCounted<KvRun>();
        run->setRunId(ZendalDataGuid(id));
        run->setSelected(selected ? 1 : 0);
        gKvTestPtr->runs().push_back(run);
        return run;
    }

    SmartCountedPtr<KvDataStep> m_dataStep{new KvDataStep};
    KvCoefficientPtr m_existing{new KvCoefficient};
};

// Peak is taken by m_existing, so the added result becomes Peak2. The run named first is not
// selected and gets no computation; second appears twice in computedOn because the add computes
// the result two times on it.
TEST_F(EditingHelpersTest, AnAddedCoefficientKeepsAUniqueLabelAndIsComputedTwiceOnTheSelectedRun) {
    InstallTestBuilder();
    addRun(L"first", false);
    addRun(L"second", true);
    auto* const counting = new CountingResult;
    const KvCoefficientPtr added(counting);
    added->setLabel(L"Peak");
    AddCoefficientToDataStep(added);
    ASSERT_EQ(m_dataStep->dataCoefficients()->size(), 2u);
    EXPECT_EQ(m_dataStep->dataCoefficients()->back(), added);
    EXPECT_EQ(added->label(), L"Peak2");
    EXPECT_EQ(m_dataStep->findResultByLabel(L"Peak2"), added);
    EXPECT_FALSE(m_dataStep->findResultByLabel(L"peak2")) << "labels match case for case";
    EXPECT_EQ(counting->computedOn, (std::vector<std::wstring>{L"second", L"second"}));
}

TEST_F(EditingHelpersTest, WithoutASelectedRunOrADataStepTheAddSkipsWhatNeedsThem) {
    InstallTestBuilder();
    addRun(L"first", false);
    auto* const counting = new CountingResult;
    // The temporary pointer ends with this statement; the data step's list then keeps the result
    // alive, so counting can be read below.
    AddCoefficientToDataStep(KvCoefficientPtr(counting));
    EXPECT_EQ(m_dataStep->dataCoefficients()->size(), 2u);
    EXPECT_TRUE(counting->computedOn.empty());
    // The fixture still holds m_dataStep after the test lets it go, so its list can be checked: it
    // stays at the two results it had.
    gKvTestPtr->steps().clear();
    AddCoefficientToDataStep(KvCoefficientPtr(new CountingResult));
    EXPECT_EQ(m_dataStep->dataCoefficients()->size(), 2u);
    gKvTestPtr.reset();
    AddCoefficientToDataStep(KvCoefficientPtr(new CountingResult));
}

TEST_F(EditingHelpersTest, TheInstalledQuestionsFollowTheModeAndTheDefinedCoefficient) {
    // Both questions are answered by functions that this call installs. They look at the mode and
    // at gEditedCoefficient when asked, so later changes show without installing again.
    InstallTestBuilder();
    EXPECT_FALSE(IsTestEditingActive());
    m_coordinator.setMode(ZendalDataGuid(Coordinator::kModeTestsSteps));
    EXPECT_TRUE(IsTestEditingActive());
    EXPECT_FALSE(EditedCoefficient());
    gEditedCoefficient = m_existing;
    EXPECT_EQ(EditedCoefficient(), m_existing);
}

TEST_F(EditingHelpersTest, TheNominalsOptionIsReadOnce) {
    writeDataFile("Settings/Vantrel.ini", "[Tests]\nShowNominals=1\n");
    EXPECT_TRUE(ShowNominalsOption());
    // The file now says 0, but the answer comes from the value remembered at the first call.
    // Forgetting that value makes the next call read the file again.
    writeDataFile("Settings/Vantrel.ini", "[Tests]\nShowNominals=0\n");
    EXPECT_TRUE(ShowNominalsOption()) << "the value read first is kept";
    ForgetShowNominalsOption();
    EXPECT_FALSE(ShowNominalsOption());
}

} // namespace

namespace {

// A graph tool's own object: it answers for its current tool coefficient.
class ToolObject : public KvCoefficient {
public:
    bool isToolCoefficient() const override { return true; }
    std::int32_t toolCoefficientCount() const override { return static_cast<std::int32_t>(members.size()); }
    std::int32_t toolIndex() const override { return 0; }
    KvCoefficientPtr toolCoefficientAt(std::int32_t index) const override {
        return index >= 0 && index < toolCoefficientCount() ? members[static_cast<std::size_t>(index)]
                                                            : KvCoefficientPtr();
    }
    std::vector<KvCoefficientPtr> members;
};

KvCoefficientPtr OfTool(const wchar_t* label, const wchar_t* tool) {
    const KvCoefficientPtr coefficient(new KvCoefficient);
    coefficient->setLabel(label);
    coefficient->setGroupId(tool);
    return coefficient;
}

TEST_F(EditingHelpersTest, AToolsCoefficientsAreFoundByCountInListOrder) {
    KvTestStep::CoefficientList& list = *m_dataStep->dataCoefficients();
    list.push_back(OfTool(L"Delta1", L"Delta"));
    list.push_back(OfTool(L"Peak1", L"Peaks"));
    list.push_back(OfTool(L"Delta2", L"Delta"));
    auto* const object = new ToolObject;
    object->members.push_back(OfTool(L"Inner", L"Peaks"));
    list.push_back(KvCoefficientPtr(object));
    struct Case {
        const wchar_t* tool;
        int n;
        const wchar_t* label; // nullptr: none
    };
    // Counting starts at 0 and follows list order, within one tool name matched case for case.
    // Peaks 1 is the tool object itself, whose own label is empty; its member Inner is not counted
    // separately, so Peaks 2 finds nothing. The empty name finds Peak, which was given no group.
    const std::vector<Case> cases = {
        {L"Delta", 0, L"Delta1"}, {L"Delta", 1, L"Delta2"}, {L"Delta", 2, nullptr},  {L"Peaks", 1, L""},
        {L"Peaks", 2, nullptr},   {L"delta", 0, nullptr},   {L"Delta", -1, nullptr}, {L"", 0, L"Peak"},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr found = FindToolCoefficient(*m_dataStep, c.tool, c.n);
        const std::string name =
            std::string(c.tool, c.tool + std::wcslen(c.tool)) + " " + std::to_string(c.n);
        ASSERT_EQ(static_cast<bool>(found), c.label != nullptr) << name;
        if (found)
            EXPECT_EQ(found->label(), c.label) << name;
    }
    EXPECT_EQ(list.back()->toolName(), L"Peaks") << "the tool object answers for its member";
}

// A formula defined in the definition view, an armed two-position graph tool, or the step editor: a clicked
// coefficient is offered to what is being edited.
TEST_F(EditingHelpersTest, EditingIsActiveForAFormulaBeingDefinedATwoPositionToolOrTheStepEditor) {
    // Declared before useTools so that it outlives the scope that installs it: locals are
    // destroyed in reverse order.
    GraphToolState tools;
    const ZendalInstanceSeam<GraphToolState>::Scoped useTools(&tools);
    // Takes over the member handed in and makes it the tool's current coefficient, since toolIndex
    // answers 0.
    const auto toolOf = [](KvCoefficient* member) {
        auto* const tool = new ToolObject;
        tool->members.push_back(KvCoefficientPtr(member));
        return KvCoefficientPtr(tool);
    };
    struct Case {
        const char* name;
        const wchar_t* view;
        KvCoefficientPtr edited;
        std::int32_t toolKind;
        const wchar_t* mode;
        bool active;
    };
    const wchar_t* const definition = L"Zodi-CoefDefinition";
    const wchar_t* const normal = Coordinator::kModeNormal;
    // The tool kinds come in neighbouring pairs, 4 and 5, 13 and 14, 23 and 24, with the answer
    // changing inside the pair, so a bound moved by one fails a row. The plain result in the
    // definition view shows that the view alone is not enough, and the formula elsewhere that the
    // formula alone is not either.
    const std::vector<Case> cases = {
        {"formula in the definition view", definition, toolOf(new FormulaSuperCoefficient), 0, normal, true},
        {"plain result in the definition view", definition, toolOf(new KvCoefficient), 0, normal, false},
        {"formula elsewhere", L"Zodi-GraphsView", toolOf(new FormulaSuperCoefficient), 0, normal, false},
        {"tool kind 4", L"Zodi-GraphsView", {}, 4, normal, false},
        {"tool kind 5", L"Zodi-GraphsView", {}, 5, normal, true},
        {"Delta, kind 13", L"Zodi-GraphsView", {}, 13, normal, true},
        {"tool kind 14", L"Zodi-GraphsView", {}, 14, normal, false},
        {"tool kind 23", L"Zodi-GraphsView", {}, 23, normal, false},
        {"tool kind 24", L"Zodi-GraphsView", {}, 24, normal, true},
        {"step editor", L"Zodi-GraphsView", {}, 0, Coordinator::kModeTestsSteps, true},
        {"nothing", L"Zodi-GraphsView", {}, 0, normal, false},
    };
    for (const Case& c : cases) {
        m_coordinator.setView(ZendalDataGuid(c.view));
        m_coordinator.setMode(ZendalDataGuid(c.mode));
        gEditedCoefficient = c.edited;
        tools.setGraphToolKind(c.toolKind);
        EXPECT_EQ(TestEditingIsActive(), c.active) << c.name;
    }
}

} // namespace
