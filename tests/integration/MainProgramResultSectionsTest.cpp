// A result's definition view in the lower-left panel after a run of the fixture test, worked through its
// name and tolerance sections as the operator does.

#include "MainProgramFixture.h"

#include "CoefficientDefinitionSectionName.h"
#include "CoefficientDefinitionSectionTolerance.h"
#include "CoefficientDefinitionView.h"
#include "DataViewColInfo.h"
#include "EditingHelpers.h"
#include "KvDataStep.h"
#include "KvNumberOfCyclesDiscoveredCoefficient.h"
#include "KvRun.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "PanelLowerLeft.h"
#include "ZendalLayoutEditBox.h"

namespace {

class MainProgramResultSectionsTest : public MainProgramFixture {};

// Walks the view's sections in order and hands back the first one that is of class Section or
// derived from it, or null when there is none. The pointer is borrowed from the view's own list.
// The steps below look the section up again instead of keeping it, because a tap makes the page
// again.
template <class Section> Section* SectionOf(CoefficientDefinitionView& view) {
    for (const CoefficientDefinitionSectionPtr& section : view.sections())
        if (auto* const found = dynamic_cast<Section*>(section.get()))
            return found;
    return nullptr;
}

// Looks through the view's direct children only and needs both the edit-box class and the key to
// match. Null is an expected answer here: the limits' boxes are there only while the tolerance
// section is open, and the script waits on that.
ZendalLayoutEditBox* BoxOf(CoefficientDefinitionView& view, const wchar_t* key) {
    for (const auto& child : view.children())
        if (auto* const box = dynamic_cast<ZendalLayoutEditBox*>(child.get());
            box && box->key().text() == key)
            return box;
    return nullptr;
}

// Compares whole labels, letter case included. The current test is dereferenced without a check,
// so call this only while gKvTestPtr is set.
bool HasColumn(const wchar_t* label) {
    for (const DataViewColInfo& column : gKvTestPtr->dataViewColInfos())
        if (column.label == label)
            return true;
    return false;
}

} // namespace

// The run's cycle count is a result with limits: limits typed in its tolerance section make run 1 fail,
// and a new label renames its data-view column and is the label the next page is made from.
TEST_F(MainProgramResultSectionsTest, ANewLabelRenamesItsColumnAndATypedToleranceFailsRunOne) {
    OperatorScript* script = nullptr;
    ScriptedApplication* application = nullptr;
    const auto post = [](const wchar_t* id) { ScriptedApplication::post(id); };
    // The starting values are the failing ones, false for what must happen and true for what must
    // be gone, so a script that stalls before a step cannot leave a passing result behind.
    bool renamedColumn = false;
    bool oldColumnLeft = true;
    bool runOneFailed = false;
    std::wstring pageAfterRename;
    std::vector<ScriptedApplication::Step> steps = RunFixtureOnceSteps([] {
        const KvCoefficientPtr cycles = MakeCounted<KvNumberOfCyclesDiscoveredCoefficient>();
        cycles->setLabel(L"Cycles");
        gKvTestPtr->findDataStep()->dataCoefficients()->push_back(cycles);
        gKvTestPtr->buildDefaultDataViewColumns();
    });
    // A step that returns false is tried again later, and one that returns true hands over to the
    // next. The order matters: the result is opened by its label "Cycles", and after the rename
    // that label no longer finds it, so the limits are tested first.
    const std::vector<ScriptedApplication::Step> definition = {
        [&] {
            // The results view's tap on the result.
            TarvishProduct::instance().postMessage(ZendalDataGuid(L"SwitchToCoefficientDefinitionView"),
                                                   LayoutCode::kEvent, L"Cycles", L"", L"Cycles", L"", L"");
            return true;
        },
        [&] {
            // The tolerance section starts collapsed: the operator taps its title bar once it shows.
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            // A width of 0 means the section has not been laid out, so a click worked out from its
            // position would land elsewhere. The step waits for a real size and for the start-up
            // messages to be out of the way.
            auto* const tolerance = view ? SectionOf<CoefficientDefinitionSectionTolerance>(*view) : nullptr;
            if (!tolerance || tolerance->width() == 0 || !StartUpMessagesPutAway())
                return false;
            ClickAt(*view, tolerance->x() + 4, tolerance->y() + 8);
            return true;
        },
        [&] {
            // The page made again shows the limits' boxes.
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            ZendalLayoutEditBox* const low = view ? BoxOf(*view, L"Tolerance1Id") : nullptr;
            ZendalLayoutEditBox* const high = view ? BoxOf(*view, L"Tolerance2Id") : nullptr;
            if (!low || !high)
                return false;
            // The limits become 1 and 2, so run 1 fails only if its cycle count lies outside that
            // range. The values go straight into the boxes' holders, and the posted event is what
            // makes the page take them up.
            low->value()->fromWideString(L"1");
            high->value()->fromWideString(L"2");
            post(L"ButtonActivated");
            return true;
        },
        [&] {
            const KvRunPtr run = gKvTestPtr ? gKvTestPtr->getRun(0) : KvRunPtr();
            if (!run || run->needsResults())
                return false;
            // The verdict counts only once the result carries the typed limit, read back as "1";
            // before that it would describe the old limits. If the result passes, the step keeps
            // returning false and the count of steps done shows the stall.
            for (const KvCoefficientPtr& result : run->coefficients())
                if (result->label() == L"Cycles" && result->getTolerance(0) &&
                    result->getTolerance(0)->toWideString() == L"1")
                    runOneFailed = !result->getPassTolerances();
            return runOneFailed;
        },
        [&] {
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            auto* const name = view ? SectionOf<CoefficientDefinitionSectionName>(*view) : nullptr;
            if (!name || !name->labelField().isBuilt())
                return false;
            // Typed into the label box; leaving the box applies it.
            name->labelField().value->fromWideString(L"Count");
            post(L"LostFocus");
            return true;
        },
        [&] {
            // The label of the edited result is the sign that the change was applied. Both column
            // lookups follow in the same turn, so a column renamed later than its result would be
            // caught.
            if (!gEditedCoefficient || gEditedCoefficient->label() != L"Count")
                return false;
            renamedColumn = HasColumn(L"Count");
            oldColumnLeft = HasColumn(L"Cycles");
            return true;
        },
        [&] {
            // A tap that makes the page again (the tolerance section closed) still edits the result.
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            auto* const tolerance = view ? SectionOf<CoefficientDefinitionSectionTolerance>(*view) : nullptr;
            if (!tolerance || tolerance->width() == 0)
                return false;
            ClickAt(*view, tolerance->x() + 4, tolerance->y() + 8);
            return true;
        },
        [&] {
            CoefficientDefinitionView* const view = LowerLeftPage<CoefficientDefinitionView>();
            auto* const tolerance = view ? SectionOf<CoefficientDefinitionSectionTolerance>(*view) : nullptr;
            if (!tolerance || tolerance->isExpanded())
                return false;
            // The label is read after the page was made again, which shows that the edited result
            // survived the remaking. "(none)" keeps a lost result apart from one with a wrong
            // label.
            pageAfterRename = gEditedCoefficient ? gEditedCoefficient->label() : L"(none)";
            TarvishProduct::instance().osMain()->closeMainWindow();
            return true;
        },
    };
    // The steps are joined before they are installed, and installScreens gets them without a move,
    // because their number is compared with the steps done after the program has ended.
    steps.insert(steps.end(), definition.begin(), definition.end());
    installScreens({}, steps, OperatorScript::kNoTest, &script, &application);
    runProgram();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->stepsDone(), steps.size())
        << ProcessTest::ReadFile(dataDir() + "/stage-errors.txt");
    EXPECT_TRUE(renamedColumn) << "the column follows the new label";
    EXPECT_FALSE(oldColumnLeft);
    EXPECT_TRUE(runOneFailed) << "the limits reach run 1";
    EXPECT_EQ(pageAfterRename, L"Count");
    for (const std::string& failure : m_relay->failures())
        ADD_FAILURE() << failure;
}
