// The test step editor: its page, the scripted events that insert and open steps, the "Done" levels, and
// naming and saving the test in a data folder of the test's own.

#include "FilesTestSupport.h"

#include "ApplicationMessagePoster.h"
#include "CreateValueEditor.h"
#include "DataFolder.h"
#include "InstallTestBuilder.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCommentStep.h"
#include "KvDataStep.h"
#include "KvFormCoefficients.h"
#include "KvFormExpandedStep.h"
#include "KvFormTestSteps.h"
#include "KvScope.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "ManagerPrompt.h"
#include "PeakValleySuperCoefficient.h"
#include "PopupWindowList.h"
#include "QuorbitChannelManager.h"
#include "StepClassNames.h"
#include "StepListHost.h"
#include "StepMakers.h"
#include "TestDefinitionFile.h"
#include "TestTemplates.h"
#include "TestsSettingsManager.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutListWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The top window: it keeps every event the product hands it, as "id|text1|...|text5", then offers it to
// the page.
class RecordingTop : public ZendalLayoutWindow {
public:
    RecordingTop() : ZendalLayoutWindow(0, 0, 1000, 800, L"Top") {}
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        m_seen.push_back(key.text() + L"|" + text1 + L"|" + text2 + L"|" + text3 + L"|" + text4 + L"|" +
                         text5);
        return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
    }
    std::vector<std::wstring> m_seen;
};

// The engine's and the steps' messages join the product's queue, as in the program.
class ProductPoster : public ApplicationMessagePoster {
public:
    void postMessage(const ZendalDataGuid& id, int code, const std::wstring& text1, const std::wstring& text2,
                     const std::wstring& text3, const std::wstring& text4,
                     const std::wstring& text5) override {
        TarvishProduct::instance().postMessage(id, code, text1, text2, text3, text4, text5);
    }
};

class KvFormTestStepsTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        InstallStepMakers();
        InstallCurveAnalysisMakers();
        m_product.setTopWindow(m_top);
        ApplicationMessagePoster::install(&m_poster);
        CoordinatorHost::setPromptOneFieldShower(
            [this](const std::wstring& prompt, const std::wstring&, const std::wstring& initial, int kind,
                   int modal, int chars, const std::wstring& done, const std::wstring& cancel,
                   const std::wstring& reply) {
                m_prompts.push_back(prompt + L"|" + initial + L"|" + std::to_wstring(kind) + L"|" +
                                    std::to_wstring(modal) + L"|" + std::to_wstring(chars) + L"|" + done +
                                    L"|" + cancel + L"|" + reply);
            });
        settings()->setFieldText(L"TestNamePrefix-zodi", L"T");
        settings()->setFieldText(L"NextTestNo-zodi", L"7");
        KvFormTestSteps::pendingTestName().clear();
    }
    void TearDown() override {
        ::chmod(testsFolder().c_str(), 0700);
        CoordinatorHost::setPromptOneFieldShower({});
        m_product.setTopWindow({});
        ApplicationMessagePoster::install(nullptr);
        m_page.reset();
        FilesFixture::TearDown();
    }
    static TestsSettingsManager::RecordPtr settings() {
        return TestsSettingsManager::instance().firstRecord("TestsSettings");
    }
    std::string testsFolder() {
        const std::filesystem::path folder(
            Vantrel::Text::ToUtf8(ToAppDataPath(m_files.pathInTestsFolder(L""))));
        return folder.parent_path().string();
    }
    std::string testFile(const char* name) {
        return (std::filesystem::path(testsFolder()) / (std::string(name) + ".vnttestdef")).string();
    }

    // The page over the current test (a blank one when there is none), built as the Coordinator does.
    void open() {
        m_page = SmartCountedPtr<KvFormTestSteps>(new KvFormTestSteps(0, 0, 900, 700));
        m_top->addChild(m_page);
        m_page->build();
    }
    // A blank test with the steps of those types before its data step.
    void openWith(const std::vector<const wchar_t*>& types) {
        CreateNewBlankTest();
        for (const wchar_t* type : types) {
            std::vector<KvTestStepPtr>& steps = gKvTestPtr->steps();
            steps.insert(steps.end() - 2, gKvTestPtr->createStep(type));
        }
        for (std::size_t index = 0; index < gKvTestPtr->steps().size(); ++index)
            gKvTestPtr->steps()[index]->setStepNo(static_cast<std::int32_t>(index) + 1);
        open();
    }
    // The id, as the product's queue hands it to the top window; then every message it caused.
    void send(const wchar_t* id, const std::wstring& text1 = {}) {
        m_product.postMessage(ZendalDataGuid(id), LayoutCode::kEvent, text1, {}, {}, {}, {});
        deliver();
    }
    void deliver() {
        for (int turn = 0; turn < 20 && !m_product.messages().empty(); ++turn)
            m_product.processMessages();
    }
    std::size_t mark() const { return m_top->m_seen.size(); }
    // The ids seen since the mark; with texts, each as "id|text1|...|text5".
    std::vector<std::wstring> seenSince(std::size_t from, bool texts = false) const {
        std::vector<std::wstring> out;
        for (std::size_t i = from; i < m_top->m_seen.size(); ++i) {
            const std::wstring& entry = m_top->m_seen[i];
            out.push_back(texts ? entry : entry.substr(0, entry.find(L'|')));
        }
        return out;
    }
    bool seen(std::size_t from, const std::wstring& id) const {
        const std::vector<std::wstring> ids = seenSince(from);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The live children of the steps list.
    std::vector<ZendalLayoutWindow*> listChildren() const {
        std::vector<ZendalLayoutWindow*> live;
        for (const auto& child : m_page->stepList()->children())
            if (!child->isMarkedForRemoval())
                live.push_back(child.get());
        return live;
    }
    bool expandedShown() const {
        const std::vector<ZendalLayoutWindow*> live = listChildren();
        return live.size() == 1 && dynamic_cast<KvFormExpandedStep*>(live.front());
    }

    ProductPoster m_poster;
    SmartCountedPtr<RecordingTop> m_top{new RecordingTop};
    SmartCountedPtr<KvFormTestSteps> m_page;
    std::vector<std::wstring> m_prompts;
};

TEST_F(KvFormTestStepsTest, BuildMakesABlankTestAndTheListAndEveryTableIdIsLeftToTheWindowsAfter) {
    open();
    ASSERT_TRUE(gKvTestPtr);
    EXPECT_EQ(StepClasses(*gKvTestPtr),
              (std::vector<std::wstring>{L"KvPreTestStep", L"KvDataStep", L"KvPostTestStep"}));
    EXPECT_EQ(m_page->name(), L"Unknown");
    EXPECT_EQ(m_page->backgroundColour().m_red, 192);
    EXPECT_EQ(ManagerPrompt::instance()->text(), L"NewTest");
    EXPECT_EQ(KvFormTestSteps::stepListHeight(), 700);
    ASSERT_TRUE(m_page->stepList());
    EXPECT_EQ(m_page->stepList()->view(), static_cast<ZendalListView*>(gKvTestPtr.get()));
    EXPECT_EQ(m_page->stepList()->width(), 900);

    // A test with a file shows its name; a second build keeps one list.
    gKvTestPtr->setFilePath(Vantrel::Text::FromUtf8(testFile("Bolt")));
    m_page->build();
    m_page->updateFrame();
    EXPECT_EQ(ManagerPrompt::instance()->text(), L"Bolt");
    EXPECT_EQ(m_page->children().size(), 1u);

    for (const wchar_t* id : {L"KbData", L"Compress", L"SaveDataFields", L"Undo", L"CollapseStep"})
        EXPECT_EQ(m_page->handleEvent(ZendalDataGuid(id), LayoutCode::kEvent, {}, {}, {}, {}, {}),
                  LayoutCode::kEventNotHandled)
            << Vantrel::Text::ToUtf8(id);

    // The list keeps the test it shows even when the editor lets it go.
    deliver();
    const std::size_t from = mark();
    send(L"AbandonTest");
    EXPECT_FALSE(gKvTestPtr);
    EXPECT_EQ(seenSince(from), (std::vector<std::wstring>{L"AbandonTest", L"Zodi-TestsView"}));
    EXPECT_EQ(m_page->stepList()->view()->rowCount(), 3);
    // What was queued for the released test finds nothing to act on, and throws nothing.
    for (const wchar_t* id :
         {L"UpdateSelectedCoef", L"ExpandStep", L"Done", L"TbHoldLoad", L"SaveTestNormally"})
        EXPECT_NO_THROW(send(id)) << Vantrel::Text::ToUtf8(id);
    EXPECT_FALSE(gKvTestPtr);

    // A rebuild while the editor is being left makes no test that would outlive it; later ones do.
    m_page->build();
    m_page->handleEvent(ZendalDataGuid(L"AbandonTest"), LayoutCode::kEvent, {}, {}, {}, {}, {});
    m_page->build();
    EXPECT_FALSE(gKvTestPtr);
    EXPECT_EQ(m_page->stepList()->view()->rowCount(), 0);
    deliver();
    m_page->build();
    EXPECT_TRUE(gKvTestPtr);
}

// What the steps list draws: each card's fill and the texts at their tops.
class CardRecorder : public NimbralOSDeviceContext {
public:
    void fillRoundRectSmooth(int, int top, int, int, int, NimbralOSColor) override {
        m_cardTops.push_back(top);
    }
    void drawTextLeft(int, int top, int, int, NimbralOSColor, const std::wstring& text, Style) override {
        m_texts.emplace_back(top, text);
    }
    std::vector<int> m_cardTops;
    std::vector<std::pair<int, std::wstring>> m_texts;
};

// The list shows a card a step, each with the step's picture and its name, across the list.
TEST_F(KvFormTestStepsTest, TheListDrawsEveryStepsCardWithItsPictureAndName) {
    open();
    ASSERT_TRUE(m_page->stepList());
    EXPECT_EQ(m_page->stepList()->columnWidthAt(0), m_page->stepList()->width());
    SmartCountedPtr<CardRecorder> dc(new CardRecorder);
    m_page->stepList()->paintContent(dc);
    const std::vector<KvTestStepPtr>& steps = gKvTestPtr->steps();
    ASSERT_EQ(steps.size(), 3u);
    for (std::size_t row = 0; row < steps.size(); ++row) {
        SCOPED_TRACE(row);
        // A cell starts a pixel below its row, its card 5 further down.
        const int top = static_cast<int>(row) * KvTest::kStepRowHeight + 6;
        EXPECT_NE(std::find(dc->m_cardTops.begin(), dc->m_cardTops.end(), top), dc->m_cardTops.end());
        EXPECT_FALSE(steps[row]->stepName().empty());
        const std::pair<int, std::wstring> name{top, steps[row]->stepName()};
        EXPECT_NE(std::find(dc->m_texts.begin(), dc->m_texts.end(), name), dc->m_texts.end());
    }
    // Pre-test, data and post-test pictures, each of the product's store.
    EXPECT_EQ(steps[0]->imageId(), 439);
    EXPECT_EQ(steps[1]->imageId(), 436);
    EXPECT_EQ(steps[2]->imageId(), 437);
}

TEST_F(KvFormTestStepsTest, TheTestAsksTheRecordedHeightAndAChosenResultNamesTheDefinitionsTab) {
    InstallTestBuilder();
    open();
    // A step inserted with the last list height gets the editor's, not the host's default.
    EXPECT_EQ(StepListHost::current().lastListHeight(), 700);
    m_page->setSize(900, 420);
    m_page->build();
    EXPECT_EQ(StepListHost::current().lastListHeight(), 420);

    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    ASSERT_TRUE(dataStep);
    m_product.postMessage(ZendalDataGuid(L"UpdateSelectedCoefLeaveCoef"), LayoutCode::kEvent, {}, {}, L"Max",
                          {}, {});
    deliver();
    EXPECT_EQ(dataStep->coefficientViewName(), L"Max");
    // Without a label the last one stays.
    send(L"UpdateSelectedCoef");
    EXPECT_EQ(dataStep->coefficientViewName(), L"Max");
    StepListHost::installLastListHeight({});
    EXPECT_EQ(StepListHost::current().lastListHeight(), 600);
}

TEST_F(KvFormTestStepsTest, AStepKindKeyInsertsItsStepAndSelectsItOnceTheTestHoldsMoreThanThree) {
    struct Case {
        const char* name;
        std::vector<const wchar_t*> before;
        const wchar_t* key;
        std::vector<std::wstring> steps;
        std::int32_t selected; // -1: none
    };
    const std::vector<Case> cases = {
        {"HoldIntoABlankTest",
         {},
         L"TbHoldLoad",
         {L"KvPreTestStep", L"KvHoldLoadStep", L"KvDataStep", L"KvPostTestStep"},
         1},
        {"PullAfterATell",
         {L"KvTellStep"},
         L"TbPullToBreak",
         {L"KvPreTestStep", L"KvTellStep", L"KvPullToBreakStep", L"KvDataStep", L"KvPostTestStep"},
         2},
        {"SampleAtTheStart",
         {L"KvTellStep"},
         L"TbSample",
         {L"KvPreTestStep", L"KvSampleStep", L"KvTellStep", L"KvDataStep", L"KvPostTestStep"},
         1},
        {"SecondSampleSelectsTheFirst",
         {L"KvSampleStep", L"KvTellStep"},
         L"TbSample",
         {L"KvPreTestStep", L"KvSampleStep", L"KvTellStep", L"KvDataStep", L"KvPostTestStep"},
         1},
        {"LoopBeforeTheLastStep",
         {},
         L"TbLoop",
         {L"KvPreTestStep", L"KvDataStep", L"KvLoopTestStep", L"KvPostTestStep"},
         2},
        {"SecondLoopIsRefused",
         {L"KvLoopTestStep"},
         L"TbLoop",
         {L"KvPreTestStep", L"KvLoopTestStep", L"KvDataStep", L"KvPostTestStep"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(c.before);
        const std::size_t from = mark();
        send(c.key);
        EXPECT_EQ(StepClasses(*gKvTestPtr), c.steps);
        const KvTestStepPtr selected = gKvTestPtr->getSelectedStep();
        if (c.selected < 0) {
            EXPECT_FALSE(selected);
            EXPECT_TRUE(seen(from, L"PermanentError"));
            EXPECT_TRUE(listChildren().empty());
        } else {
            EXPECT_EQ(selected, gKvTestPtr->steps()[static_cast<std::size_t>(c.selected)]);
            EXPECT_TRUE(expandedShown()) << "the selection opens the step in the list";
            EXPECT_TRUE(seen(from, L"AllowPainting")) << testing::PrintToString(seenSince(from, true));
        }
        m_top->removeAllChildren();
        gKvTestPtr.reset();
    }

    // A test that holds fewer than three steps takes the step at its end and selects nothing.
    gKvTestPtr = MakeCounted<KvTest>();
    open();
    send(L"TbTell");
    EXPECT_EQ(StepClasses(*gKvTestPtr), std::vector<std::wstring>{L"KvTellStep"});
    EXPECT_FALSE(gKvTestPtr->getSelectedStep());
}

TEST_F(KvFormTestStepsTest, TwoCalcStepsTakeConsecutiveVariablesEachWithAHiddenCalcResult) {
    openWith({});
    send(L"TbCalc");
    send(L"TbCalc");
    std::vector<std::wstring> variables;
    for (const KvTestStepPtr& step : gKvTestPtr->steps())
        if (step->className() == L"KvCalcStep")
            variables.push_back(
                step->findCoefficient(ZendalDataGuid(L"CoefVariableName"))->valueHolder()->toWideString());
    // The name counts from the calc steps held, not one more.
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[0], L"Var0");
    EXPECT_EQ(variables[1], L"Var1");
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    ASSERT_TRUE(dataStep);
    EXPECT_EQ(dataStep->hasCustomizedDataCoefList(), 1);
    ASSERT_EQ(dataStep->dataCoefficients()->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const KvCoefficientPtr& result = (*dataStep->dataCoefficients())[i];
        EXPECT_TRUE(dynamic_cast<KvCalcDiscoveredCoefficient*>(result.get()));
        EXPECT_EQ(result->label(), variables[i]);
        EXPECT_EQ((std::array<std::wstring, 4>{result->getModeResults(), result->getModeDataView(),
                                               result->getModeGraph(), result->getModeSlope()}),
                  (std::array<std::wstring, 4>{L"No", L"No", L"No", L"Yes"}));
    }
}

TEST_F(KvFormTestStepsTest, AShortcutKeyGivesBothCoefficientsOfItsPairOneValue) {
    struct Case {
        const wchar_t* key;
        const wchar_t* text1;
        int onePoint;
        int twoPoint;
    };
    const Case cases[] = {{L"CoefTwoPoint", L"", 2, 2}, {L"CoefOnePoint", L"", 1, 1}};
    BuildSpringCompressionTemplateTest();
    open();
    gKvTestPtr->collapseSteps(false);
    gKvTestPtr->selectStep(1);
    deliver();
    const KvTestStepPtr generic = gKvTestPtr->steps()[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.key));
        send(c.key, c.text1);
        EXPECT_EQ(generic->findCoefficient(ZendalDataGuid(L"CoefOnePoint"))->valueHolder()->toInt(),
                  c.onePoint);
        EXPECT_EQ(generic->findCoefficient(ZendalDataGuid(L"CoefTwoPoint"))->valueHolder()->toInt(),
                  c.twoPoint);
        EXPECT_TRUE(expandedShown()) << "the step is opened again";
    }
}

TEST_F(KvFormTestStepsTest, DoneStepsBackOneLevelAtATimeAndABlankTestIsDroppedUnasked) {
    openWith({L"KvTellStep"});
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    dataStep->appendResultCoefficient(KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Width")), true);
    gKvTestPtr->selectStep(2);
    deliver();
    ASSERT_TRUE(expandedShown());
    send(L"SelectCoeffients");
    ASSERT_EQ(listChildren().size(), 2u);
    EXPECT_TRUE(gKvTestPtr->stepFormInputBlocked());

    std::size_t from = mark();
    send(L"Done");
    EXPECT_TRUE(expandedShown()) << "the picker closes, the step is built again";
    EXPECT_FALSE(gKvTestPtr->stepFormInputBlocked());
    EXPECT_EQ(dataStep->selectedIndex(), 0);

    send(L"Done");
    EXPECT_EQ(dataStep->selectedIndex(), -1) << "the result's selection is cleared";
    EXPECT_TRUE(gKvTestPtr->stepExpanded());
    EXPECT_TRUE(expandedShown());

    send(L"Done");
    EXPECT_FALSE(gKvTestPtr->getSelectedStep()) << "the step is collapsed";
    EXPECT_TRUE(listChildren().empty());
    EXPECT_FALSE(seen(from, L"YesNo"));

    from = mark();
    send(L"Done");
    EXPECT_EQ(seenSince(from, true).front(), L"Done|||||");
    EXPECT_TRUE(seen(from, L"YesNo"));
    EXPECT_EQ(seenSince(from, true).back(),
              L"YesNo|SaveTestChanges|MessageSave|MessageAbandon|SaveTestNormally|AbandonTest");
    ASSERT_TRUE(gKvTestPtr);

    // The blank test: nothing to keep, so it goes without a question.
    m_top->removeAllChildren();
    gKvTestPtr.reset();
    open();
    from = mark();
    send(L"Done");
    EXPECT_FALSE(gKvTestPtr);
    EXPECT_EQ(seenSince(from), (std::vector<std::wstring>{L"Done", L"Zodi-TestsView"}));
}

// An If goes with its body; a result whose scope starts at a removed step goes with it, and the later
// step numbers of the others close up.
TEST_F(KvFormTestStepsTest, DeletingAnIfTakesItsBodyAndTheResultsScopedOnIt) {
    openWith({L"KvIfStep", L"KvTellStep", L"KvCommentStep"});
    gKvTestPtr->steps()[2]->setIndentLevel(1);
    const auto scoped = [](const wchar_t* label, const wchar_t* step) {
        const KvCoefficientPtr result(new KvCoefficient(false));
        result->setLabel(label);
        result->addScope(MakeCounted<KvScope>(L"ForStepNo", step, 1, 4, 8));
        return result;
    };
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    *dataStep->dataCoefficients() = {scoped(L"OnTell", L"3"), scoped(L"OnComment", L"4")};
    gKvTestPtr->selectStep(1);
    deliver();
    send(L"DeleteStep");
    EXPECT_EQ(StepClasses(*gKvTestPtr), (std::vector<std::wstring>{L"KvPreTestStep", L"KvCommentStep",
                                                                   L"KvDataStep", L"KvPostTestStep"}));
    ASSERT_EQ(dataStep->dataCoefficients()->size(), 1u);
    const KvCoefficientPtr kept = dataStep->dataCoefficients()->front();
    EXPECT_EQ(kept->label(), L"OnComment");
    EXPECT_EQ(kept->getScope(0)->field().toWideString(), L"2");
    EXPECT_TRUE(listChildren().empty()) << "nothing is left open";
}

// A step the run could not start yet.
class UnreadyStep : public KvCommentStep {
public:
    bool isReadyToStart() const override { return false; }
};

// Overwriting a test whose steps are not all ready saves it, shows the tests view and lets the test go
// instead of running it.
TEST_F(KvFormTestStepsTest, AnOverwrittenTestWithAnUnreadyStepIsSavedAndLetGo) {
    openWith({});
    std::vector<KvTestStepPtr>& steps = gKvTestPtr->steps();
    steps.insert(steps.end() - 2, KvTestStepPtr(new UnreadyStep));
    KvFormTestSteps::pendingTestName() = L"Gamma";
    const std::size_t from = mark();
    send(L"TestHasBeenNamedAlways");
    EXPECT_TRUE(std::filesystem::exists(testFile("Gamma")));
    EXPECT_TRUE(seen(from, L"Zodi-TestsView"));
    EXPECT_FALSE(seen(from, L"RunTest"));
    EXPECT_FALSE(gKvTestPtr);
}

// The section number in the first text flips that section of the open step, which opens again; an
// edit-field update without a focused edit box changes nothing.
TEST_F(KvFormTestStepsTest, ASectionToggleReopensTheStepWithTheSectionFlipped) {
    openWith({L"KvTellStep"});
    gKvTestPtr->selectStep(1);
    deliver();
    ASSERT_TRUE(expandedShown());
    const KvTestStepPtr tell = gKvTestPtr->getSelectedStep();
    const bool before = tell->isSectionExpanded(0);
    send(L"ToggelSectionExpansion", L"0");
    EXPECT_NE(tell->isSectionExpanded(0), before);
    EXPECT_TRUE(expandedShown());
    send(L"ToggelSectionExpansion", L"0");
    EXPECT_EQ(tell->isSectionExpanded(0), before);

    const std::size_t from = mark();
    EXPECT_NO_THROW(send(L"UpdateLoadFieldWithNewValue"));
    EXPECT_EQ(seenSince(from), std::vector<std::wstring>{L"UpdateLoadFieldWithNewValue"});
    EXPECT_TRUE(expandedShown());
}

// With a load box focused, the load channel's reading replaces what is being typed there; a distance box
// takes the distance channel's; any other box keeps its text.
TEST_F(KvFormTestStepsTest, TheNewValueGoesIntoTheFocusedLoadOrDistanceBox) {
    QuorbitChannelManager::instance()
        .channelAt(0)
        ->atKey(ZendalDataGuid(L"ChannelValue"))
        ->fromWideString(L"12.5");
    QuorbitChannelManager::instance()
        .channelAt(1)
        ->atKey(ZendalDataGuid(L"ChannelValue"))
        ->fromWideString(L"3.25");
    struct Case {
        const char* name;
        int kind;
        const wchar_t* reading; // nullptr: the box keeps what was typed
    };
    const Case cases[] = {
        {"load", 1, L"12.5"},
        {"distance", 2, L"3.25"},
        {"time", 3, nullptr},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartCountedPtr<ZendalEditing> editor =
            CreateValueEditor(c.kind, ZendalDataGuid(L"CoefLoad"), 0, true);
        editor->setMaxLength(20);
        const SmartCountedPtr<ZendalLayoutEditBox> box(new ZendalLayoutEditBox(
            ZendalDataGuid(L"CoefLoad"), 10, 10, 120, 30,
            SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"0")), editor, L"", false));
        m_page->addChild(box);
        box->setFocusFlag(true);
        deliver();
        box->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kCharacter, char16_t{'7'}), nullptr);
        ASSERT_EQ(editor->text(), L"7");
        ASSERT_TRUE(editor->isEditing());

        send(L"UpdateLoadFieldWithNewValue");
        if (c.reading) {
            // The editor shows the reading as it shows any stored value.
            const SmartCountedPtr<ZendalEditing> peer =
                CreateValueEditor(c.kind, ZendalDataGuid(L"CoefLoad"), 0, true);
            peer->setMaxLength(20);
            peer->setText(c.reading);
            EXPECT_EQ(editor->text(), peer->text());
            EXPECT_NE(editor->text(), L"7");
            EXPECT_FALSE(editor->isEditing()) << "the next key starts a new entry";
        } else {
            EXPECT_EQ(editor->text(), L"7");
            EXPECT_TRUE(editor->isEditing());
        }
        box->setFocusFlag(false);
    }
}

// A scroll of the list closes the open step unless the picker lies over it; the picker then keeps it.
TEST_F(KvFormTestStepsTest, AScrollClosesTheOpenStepButNotUnderThePicker) {
    openWith({L"KvTellStep"});
    gKvTestPtr->selectStep(1);
    deliver();
    ASSERT_TRUE(expandedShown());
    send(L"SelectCoeffients");
    ASSERT_EQ(listChildren().size(), 2u);
    send(L"ScrollUpDownEvent");
    EXPECT_EQ(listChildren().size(), 2u) << "the picker's list scrolls, the step stays open";
    EXPECT_TRUE(gKvTestPtr->stepExpanded());

    send(L"CloseSelectCoeffients");
    ASSERT_TRUE(expandedShown());
    send(L"ScrollUpDownEvent");
    EXPECT_TRUE(listChildren().empty());
    EXPECT_FALSE(gKvTestPtr->stepExpanded());
    ASSERT_TRUE(gKvTestPtr->getSelectedStep()) << "the step stays selected, only closed";
    EXPECT_EQ(gKvTestPtr->getSelectedStep()->className(), L"KvTellStep");
}

// "DeteteCoef" drops the data step's chosen result and steps back as "Done" with the same texts;
// "DoneAndReset" marks the data view's columns for rebuilding and leaves as "Done".
TEST_F(KvFormTestStepsTest, DeletingTheChosenResultAndDoneAndResetEndAsDone) {
    openWith({L"KvTellStep"});
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    dataStep->appendResultCoefficient(KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Width")), true);
    dataStep->appendResultCoefficient(KvCoefficientPtr(new KvCalcDiscoveredCoefficient(L"Depth")), true);
    dataStep->setSelectedIndex(0);
    gKvTestPtr->selectStep(2);
    deliver();
    std::size_t from = mark();
    m_product.postMessage(ZendalDataGuid(L"DeteteCoef"), LayoutCode::kEvent, L"a", L"b", L"c", L"d", L"e");
    deliver();
    ASSERT_EQ(dataStep->dataCoefficients()->size(), 1u);
    EXPECT_EQ(dataStep->dataCoefficients()->front()->label(), L"Depth");
    const std::vector<std::wstring> afterDelete = seenSince(from, true);
    EXPECT_NE(std::find(afterDelete.begin(), afterDelete.end(), L"Done|a|b|c|d|e"), afterDelete.end());

    for (int level = 0; level < 3 && gKvTestPtr->getSelectedStep(); ++level)
        send(L"Done");
    ASSERT_FALSE(gKvTestPtr->getSelectedStep());
    gKvTestPtr->setDataViewColumnsNeedRebuild(false);
    from = mark();
    send(L"DoneAndReset");
    EXPECT_TRUE(gKvTestPtr->dataViewColumnsNeedRebuild());
    const std::vector<std::wstring> texts = seenSince(from, true);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], L"Done|||||");
    EXPECT_TRUE(seen(from, L"YesNo")) << "the test with a step of its own asks about saving";
}

// A test with a sample in height mode is not left: the operator is told so, and the test stays.
TEST_F(KvFormTestStepsTest, LeavingASampleTestInHeightModeIsRefused) {
    openWith({L"KvSampleStep"});
    gKvTestPtr->steps().front()->findCoefficient(ZendalDataGuid(L"CoefHeightMode"))->setValueText(L"Yes");
    ASSERT_TRUE(gKvTestPtr->isHeightMode());
    const std::size_t from = mark();
    send(L"Done");
    EXPECT_TRUE(seen(from, L"PermanentError"));
    EXPECT_FALSE(seen(from, L"YesNo"));
    EXPECT_TRUE(gKvTestPtr);
}

// A step-kind popup opens over the pressed button: centred on its x + 32, 20 pixels above its y + 1,
// never nearer the corner than 18 pixels.
TEST_F(KvFormTestStepsTest, AStepKindPopupOpensCentredAboveItsButton) {
    open();
    struct Case {
        const char* name;
        const wchar_t* x;
        const wchar_t* y;
        bool clampedLeft;
        bool clampedTop;
    };
    const Case cases[] = {{"in the open", L"400", L"600", false, false},
                          {"at the corner", L"0", L"0", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_product.postMessage(ZendalDataGuid(L"TbHold"), LayoutCode::kEvent, {}, {}, {}, c.x, c.y);
        deliver();
        PopupWindowList& popups = LayoutHost::current().popups();
        ASSERT_GT(popups.size(), 0u);
        const auto& popup = popups.newest();
        const int anchorX = std::stoi(c.x) + 32;
        const int anchorY = std::stoi(c.y) + 1;
        EXPECT_EQ(popup->x(), c.clampedLeft ? 18 : anchorX - popup->width() / 2);
        EXPECT_EQ(popup->y(), c.clampedTop ? 18 : anchorY - popup->height() - 20);
        EXPECT_EQ(popup->backgroundColour().m_red, 138);
        popups.clear();
    }
}

TEST_F(KvFormTestStepsTest, ANewNameIsSavedAndTheTestNumberRisesByOneAlsoWhenTheSaveIsRefused) {
    struct Case {
        const char* name;
        const wchar_t* typed;
        bool exists;  // a file of that name is there before
        bool blocked; // the tests folder takes no file
        bool asked;   // "TestSameNameWarning"
        bool saved;   // the test's file holds the test now
        bool error;   // "PermanentError"
    };
    const Case cases[] = {
        {"NewName", L"Alpha", false, false, false, true, false},
        {"ExistingName", L"Beta", true, false, true, false, false},
        {"Slash", L"a/b", false, false, false, false, true},
        {"DotDot", L"..", false, false, false, false, true},
        {"Empty", L"", false, false, false, false, true},
        {"FolderTakesNoFile", L"Gamma", false, true, false, false, true},
    };
    int number = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWith({L"KvHoldLoadStep"});
        const std::string name = Vantrel::Text::ToUtf8(c.typed);
        if (c.exists)
            writeBytes(Vantrel::Text::FromUtf8(testFile(name.c_str())), "old");
        if (c.blocked)
            ::chmod(testsFolder().c_str(), 0500);
        // Root writes into a read-only folder: the folder is then a plain file for the case.
        if (c.blocked && ::geteuid() == 0) {
            std::filesystem::rename(testsFolder(), testsFolder() + ".kept");
            writeBytes(Vantrel::Text::FromUtf8(testsFolder()), "");
        }
        const std::size_t from = mark();
        send(L"SaveTestNormally");
        ASSERT_FALSE(m_prompts.empty());
        EXPECT_EQ(m_prompts.back(), L"EnterTestName|T" + std::to_wstring(number) +
                                        L"|11|0|24|MessageDone|MessageCancel|TestHasBeenNamedAndIncTestNo");
        send(L"TestHasBeenNamedAndIncTestNo", c.typed);
        ++number;
        EXPECT_EQ(settings()->fieldText(L"NextTestNo-zodi"), std::to_wstring(number));
        EXPECT_EQ(seen(from, L"YesNo"), c.asked);
        EXPECT_EQ(seen(from, L"PermanentError"), c.error);
        EXPECT_EQ(seen(from, L"Zodi-TestsView"), c.saved);
        EXPECT_EQ(seen(from, L"RunTest"), c.saved);
        ASSERT_TRUE(gKvTestPtr) << "the test stays";
        EXPECT_EQ(gKvTestPtr->filePath().empty(), !c.saved);
        if (c.saved) {
            const KvTestPtr back = loadTest(c.typed);
            ASSERT_TRUE(back);
            EXPECT_EQ(StepClasses(*back), StepClasses(*gKvTestPtr));
        }
        if (c.asked) {
            EXPECT_EQ(KvFormTestSteps::pendingTestName(), c.typed);
            EXPECT_EQ(bytesOf(Vantrel::Text::FromUtf8(testFile(name.c_str()))), "old")
                << "kept until the operator says yes";
        }
        if (c.blocked && ::geteuid() == 0) {
            std::filesystem::remove(testsFolder());
            std::filesystem::rename(testsFolder() + ".kept", testsFolder());
        }
        ::chmod(testsFolder().c_str(), 0700);
        m_top->removeAllChildren();
        gKvTestPtr.reset();
    }
}

TEST_F(KvFormTestStepsTest, YesOverwritesAndRunsACompleteTestAndAFailedOverwriteKeepsTheTest) {
    // The operator said yes to overwriting "Beta".
    openWith({L"KvHoldLoadStep"});
    writeBytes(Vantrel::Text::FromUtf8(testFile("Beta")), "old");
    KvFormTestSteps::pendingTestName() = L"Beta";
    std::size_t from = mark();
    send(L"TestHasBeenNamedAlways");
    EXPECT_NE(bytesOf(Vantrel::Text::FromUtf8(testFile("Beta"))), "old");
    EXPECT_TRUE(seen(from, L"Zodi-TestsView"));
    EXPECT_TRUE(seen(from, L"RunTest"));
    ASSERT_TRUE(gKvTestPtr);

    // A test with its file: saved over it without a question.
    writeBytes(Vantrel::Text::FromUtf8(testFile("Beta")), "old");
    from = mark();
    send(L"SaveTestNormally");
    EXPECT_EQ(seenSince(from, true).at(1), L"TestHasBeenNamedAlways|Beta||||");
    EXPECT_NE(bytesOf(Vantrel::Text::FromUtf8(testFile("Beta"))), "old");
    EXPECT_TRUE(m_prompts.empty());

    // A folder that takes no file: the operator is told, the test stays open and nothing runs.
    const std::string kept = testsFolder() + ".kept";
    std::filesystem::rename(testsFolder(), kept);
    writeBytes(Vantrel::Text::FromUtf8(testsFolder()), "");
    from = mark();
    send(L"TestHasBeenNamedAlways");
    EXPECT_TRUE(seen(from, L"PermanentError"));
    EXPECT_FALSE(seen(from, L"Zodi-TestsView"));
    EXPECT_FALSE(seen(from, L"RunTest"));
    EXPECT_TRUE(gKvTestPtr);
    std::filesystem::remove(testsFolder());
    std::filesystem::rename(kept, testsFolder());
}

} // namespace
