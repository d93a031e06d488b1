/*
 * Runs the steps that deal with the operator (ask, sample, tell, comment and pause) against a
 * recorder that stands in for the popups. A test builds a step from settings, starts it with
 * doRunAction, then answers it, dismisses its popup or moves the clock. A waiting step becomes
 * done in the next handleNotify, so the tests call that after each change before they look at
 * m_done. Steps and tests also meet in static state: AnswerFields, SamplePromptFields, the
 * popup-dismissed flag and VntConnectMailbox, which tests fill or reset before a start.
 */
#include "AnswerFields.h"
#include "IniSettings.h"
#include "KvAskStep.h"
#include "KvPauseStep.h"
#include "KvSampleStep.h"
#include "KvTellStep.h"
#include "MotionStepsSupport.h"
#include "OperatorPrompts.h"
#include "PopupDismissedFlag.h"
#include "SamplePromptFields.h"
#include "VntConnectMailbox.h"
#include "ZendalLayoutEditBoxMultiLine.h"
#include "ZendalLayoutFlatButton.h"
#include "ZendalLayoutLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every popup opened, as "popup|prompt|second|initial|kind|length|events", and the table it answers.
class RecordingPrompts : public OperatorPrompts {
public:
    void showAskPromptOneField(const AskPromptField& field) override { record(L"OneField", field); }
    void showAskLogin(const AskPromptField& field) override { record(L"Login", field); }
    void showAskYesNo(const AskPromptField& field) override { record(L"YesNo", field); }
    void showAskYesNoCancel(const AskPromptField& field) override { record(L"YesNoCancel", field); }
    void showAskTablePrompt(const std::wstring& prompt, const std::wstring& file) override {
        shown.push_back(L"Table|" + prompt + L"|" + file);
    }
    // The step looks its answer's key up in this table, so a test must fill it before it answers.
    const PromptTable& askTable() const override { return table; }
    void showAskImagePrompt(const std::wstring& prompt) override { shown.push_back(L"Image|" + prompt); }
    void showSamplePrompt(const std::wstring& title, const std::vector<std::wstring>& labels,
                          const std::vector<std::int32_t>& types, const std::vector<std::wstring>& keys) override {
        // Labels and types are paired by index, so types needs at least as many entries as labels.
        // The keys follow without a number: labels A and B, types 1 and 2 and key K under title T
        // give "Sample|T|A:1|B:2|K".
        std::wstring text = L"Sample|" + title;
        for (std::size_t i = 0; i < labels.size(); ++i)
            text += L"|" + labels[i] + L":" + std::to_wstring(types[i]);
        for (const std::wstring& key : keys)
            text += L"|" + key;
        shown.push_back(text);
    }

    std::vector<std::wstring> shown;
    PromptTable table;

private:
    // Flattens a field into one line so that a single comparison covers its whole content. The
    // flag stands between kind and length, and an empty part still leaves its bar:
    // "OneField|Width?||last|8|1|40|..." has an empty second text, kind 8, flag 1 and length 40.
    // Each event ends in a comma, the last one too.
    void record(const wchar_t* popup, const AskPromptField& field) {
        std::wstring text = std::wstring(popup) + L"|" + field.prompt + L"|" + field.second + L"|" + field.initial +
                            L"|" + std::to_wstring(field.fieldKind) + L"|" + std::to_wstring(field.flag) + L"|" +
                            std::to_wstring(field.maxLength) + L"|";
        for (const std::wstring& event : field.events)
            text += event + L",";
        shown.push_back(text);
    }
};

// Puts the recorder in place of the real prompts for the length of one test and adds short ways to
// build a step, a batch and a message check.
class OperatorStepTest : public MotionStepTest {
protected:
    void SetUp() override {
        MotionStepTest::SetUp();
        // The flag and the sample fields are static and outlive a fixture, so a value left by one
        // test would reach the next without these two resets.
        SetPopupDismissedFlag(false);
        SamplePromptFields::instance().clear();
    }

    // Asks a temporary Step for its class name, lets makeStep build that class by name, and casts
    // the result back so that tests can reach the members of the concrete type.
    template <typename Step> SmartCountedPtr<Step> make(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& settings) {
        return makeStep(Step().className(), settings).template dynamicCast<Step>();
    }
    // The pre-test step of a test with a material batch.
    void giveMaterialBatch() {
        // The batch coefficient sits on a separate step in m_test's list, not on the ask step.
        // Clearing that list therefore takes the batch away again.
        const KvTestStepPtr preTest(new FakeQueryStep(L"KvPreTestStep"));
        preTest->inputCoefficients().push_back(ValueCoefficient(L"CoefMaterialBatch", L"B1"));
        m_test->steps().push_back(preTest);
    }
    // Matches the whole text anywhere in the list, so neither the order nor repeats of a message
    // matter. Tests that reuse a step clear the list first where an old message could satisfy the
    // check.
    bool posted(const std::wstring& message) const {
        return std::find(m_messages.posted.begin(), m_messages.posted.end(), message) != m_messages.posted.end();
    }

    RecordingPrompts m_prompts;
    // Holds the address of m_prompts, so it must stay declared after it: members are destroyed in
    // reverse order, and the recorder then outlives the object that points to it.
    ZendalInstanceSeam<OperatorPrompts>::Scoped m_usePrompts{&m_prompts};
};

// ---- Ask ----

TEST_F(OperatorStepTest, EachAskKindOpensItsPopupAndStoresItsAnswer) {
    // The popup gets its event names twice over, so the expected text repeats the pair. The yes/no
    // kinds below do the same with their own names.
    const std::wstring doneCancel = L"AskDone,AskCancel,AskDone,AskCancel,";
    struct Case {
        const wchar_t* kind;
        std::wstring popup;  // empty: none opens
        const wchar_t* answer;
        // Equals the answer except for the signature, where the prompt is put in front: prompt
        // "Width?" and answer "jdoe" are stored as "Width? - jdoe".
        const wchar_t* stored;
    };
    // The first number in a popup line is the field kind, which is what tells the OneField asks
    // apart. An unknown kind opens nothing, yet still waits for an answer and stores it.
    const Case cases[] = {
        {L"AskIsAlphanumeric", L"OneField|Width?||last|0|1|40|" + doneCancel, L"abc", L"abc"},
        {L"AskIsInteger", L"OneField|Width?||last|8|1|40|" + doneCancel, L"12", L"12"},
        {L"AskIsDistance", L"OneField|Width?||last|2|1|40|" + doneCancel, L"3.5", L"3.5"},
        {L"AskIsTime", L"OneField|Width?||last|3|1|40|" + doneCancel, L"4", L"4"},
        {L"AskIsCompression", L"OneField|Width?||last|22|1|40|" + doneCancel, L"5", L"5"},
        {L"AskIsTension", L"OneField|Width?||last|21|1|40|" + doneCancel, L"6", L"6"},
        {L"AskIsSpeed", L"OneField|Width?||last|16|1|40|" + doneCancel, L"7", L"7"},
        {L"AskIsNumeric", L"OneField|Width?||last|13|1|40|" + doneCancel, L"8", L"8"},
        // Never pre-filled, and only the signer is kept.
        {L"AskIsDigitalSignature", L"Login|Width?|||13|1|40|" + doneCancel, L"jdoe", L"Width? - jdoe"},
        {L"AskIsYesNo", L"YesNo|Width?|Width?|last|0|1|40|AskYes,AskNo,AskYes,AskNo,", L"1", L"1"},
        {L"AskIsYesNo", L"YesNo|Width?|Width?|last|0|1|40|AskYes,AskNo,AskYes,AskNo,", L"0", L"0"},
        {L"AskIsYesCancel", L"YesNo|Width?|Width?|last|0|1|40|AskYes,AskCancel,AskYes,AskCancel,", L"1", L"1"},
        {L"AskIsYesNoCancel", L"YesNoCancel|Width?|Width?|last|0|1|40|AskYes,AskNo,AskCancel,AskYes,AskNo,AskCancel,",
         L"0", L"0"},
        {L"AskIsImage", L"Image|Width?", L"x", L"x"},
        {L"AskIsNothingKnown", L"", L"y", L"y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // These steps name no field and work on "U", so "last" is the text a pre-filled popup must
        // show. It is set again in each round because the round before stored its own answer
        // there.
        AnswerFields::setFieldValue(L"U", L"last");
        m_prompts.shown.clear();
        m_messages.posted.clear();
        const auto step = make<KvAskStep>({{L"CoefPrompt", L"Width?"}, {L"CoefAskType", c.kind}});
        EXPECT_TRUE(step->doRunAction(m_status));
        // Compares the whole list, so a second popup would fail as much as a missing one.
        EXPECT_EQ(m_prompts.shown, c.popup.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.popup});
        EXPECT_TRUE(posted(L"RegenToolbars||"));
        EXPECT_TRUE(step->doRunAction(m_status)) << "waits";
        // A tick without an answer must leave the step waiting. Without this check, a step that
        // finished on its first tick would still pass the rest.
        step->handleNotify(0, 0);
        EXPECT_FALSE(step->m_done);
        // The answer reaches the field at once, but the step is done only after the next
        // handleNotify. From then on doRunAction returns false, the sign that it no longer holds
        // up the run.
        step->acceptAnswer(c.answer);
        EXPECT_EQ(AnswerFields::valueOf(L"U"), c.stored);
        EXPECT_EQ(step->answerText(), c.stored);
        step->handleNotify(0, 0);
        EXPECT_TRUE(step->m_done);
        EXPECT_FALSE(step->doRunAction(m_status));
    }
}

TEST_F(OperatorStepTest, AnAskAddsItsFieldAndPrefillsTheLastAnswerUnlessTurnedOff) {
    const auto step = make<KvAskStep>({{L"CoefFieldName", L"Lot"}});
    // The field appears when the step starts, not when it is built. Its name is case-sensitive, so
    // "Lot" does not also create "lot".
    EXPECT_FALSE(AnswerFields::contains(L"Lot"));
    step->doRunAction(m_status);
    EXPECT_TRUE(AnswerFields::contains(L"Lot"));
    EXPECT_FALSE(AnswerFields::contains(L"lot"));
    step->acceptAnswer(L"A7");
    struct Case {
        const wchar_t* setting;
        const wchar_t* initial;
    };
    // Both rounds reuse the step that stored "A7". With the setting at 1 the popup opens with
    // "A7", with 0 it opens empty although the stored answer is still there.
    for (const Case& c : {Case{L"1", L"A7"}, Case{L"0", L""}}) {
        WriteIniString(IniFileName, L"Tests", L"UseLastAskMessageResponse", c.setting);
        // Returns the finished step to its state before the start; otherwise doRunAction would not
        // open a popup again.
        step->reset();
        m_prompts.shown.clear();
        step->doRunAction(m_status);
        EXPECT_EQ(m_prompts.shown.at(0),
                  L"OneField|||" + std::wstring(c.initial) + L"|0|1|40|AskDone,AskCancel,AskDone,AskCancel,")
            << c.setting;
    }
}

TEST_F(OperatorStepTest, OncePerBatchAsksOnlyOnTheBatchesFirstStart) {
    giveMaterialBatch();
    const auto step = make<KvAskStep>({{L"CoefOncePerBatch", L"Yes"}});
    // The once-per-batch row counts only while the test has a material batch: three rows here, two
    // after the steps are cleared at the end.
    EXPECT_EQ(step->rowCount(0), 3);
    struct Case {
        bool newBatch;  // "StartTest2NewBatch" against "StartTest2"
        const wchar_t* once;
        bool asks;
    };
    // Of the four combinations just one skips the question: once per batch is on and the batch is
    // not new. With the setting off, the batch makes no difference.
    const Case cases[] = {{true, L"Yes", true}, {false, L"Yes", false}, {false, L"No", true}, {true, L"No", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_wstring(c.newBatch) + c.once);
        AnswerFields::setFieldValue(L"U", L"first");
        m_test->setNewBatch(c.newBatch);
        step->findCoefficient(ZendalDataGuid(L"CoefOncePerBatch"))->setValueText(c.once);
        step->reset();
        m_prompts.shown.clear();
        // A skipped ask finishes inside doRunAction: it returns false, is done at once and takes
        // "first" from the field as its answer. An ask that opens has no answer text yet, since
        // reset dropped the earlier one.
        EXPECT_EQ(step->doRunAction(m_status), c.asks);
        EXPECT_EQ(m_prompts.shown.size(), c.asks ? 1U : 0U);
        EXPECT_EQ(step->m_done, !c.asks);
        EXPECT_EQ(step->answerText(), c.asks ? L"" : L"first");
    }
    m_test->steps().clear();
    EXPECT_EQ(step->rowCount(0), 2) << "without a batch the once-per-batch row is hidden";
}

TEST_F(OperatorStepTest, APassedBatchStepCopiesTheFieldWithoutAsking) {
    AnswerFields::setFieldValue(L"U", L"kept");
    const auto step = make<KvAskStep>({});
    // The step becomes done and answered without ever being started, so code that looks at
    // m_started must not take false to mean that no answer exists.
    EXPECT_TRUE(step->batchAction());
    EXPECT_TRUE(step->m_done);
    EXPECT_FALSE(step->m_started);
    EXPECT_TRUE(step->isAnswered());
    EXPECT_EQ(step->answerText(), L"kept");
    EXPECT_TRUE(m_prompts.shown.empty());
}

TEST_F(OperatorStepTest, ATableAnswerSetsTheRowsVariablesAndAnUnknownKeyKeepsWaiting) {
    // Keys, numbers and texts are parallel by row, and columnNames gives the variable for each
    // cell. "TableChoice2" is the second key and so picks row 1: Wire 2.0, Grade "B", Coils 9.
    m_prompts.table.keys = {L"TableChoice1", L"TableChoice2"};
    m_prompts.table.columnNames = {L"Wire", L"Grade", L"Coils"};
    m_prompts.table.numbers = {{1.25, 0, 12}, {2.0, 0, 9}};
    // The second row has fewer text cells than numbers: the number stands for the missing text.
    m_prompts.table.texts = {{L"", L"A", L""}, {L"", L"B"}};
    // A table answer goes into the test's variables and not into the answer field, so this value
    // must survive.
    AnswerFields::setFieldValue(L"U", L"untouched");
    const auto step = make<KvAskStep>({{L"CoefAskType", L"AskIsTable"}, {L"CoefFileName", L"springs"}});
    EXPECT_TRUE(step->doRunAction(m_status));
    EXPECT_EQ(m_prompts.shown, std::vector<std::wstring>{L"Table||springs"});

    // An unknown key is ignored rather than treated as a failure: the step goes on waiting and a
    // later valid key still completes it.
    step->acceptAnswer(L"TableChoice9");
    step->handleNotify(0, 0);
    EXPECT_FALSE(step->m_done) << "not a key of the table";

    step->acceptAnswer(L"TableChoice2");
    double wire = 0, coils = 0;
    std::wstring grade;
    EXPECT_TRUE(m_test->getVariableValue(L"Wire", wire));
    EXPECT_TRUE(m_test->getVariableValue(L"Coils", coils));
    EXPECT_TRUE(m_test->getVariableText(L"Grade", grade));
    EXPECT_EQ(wire, 2.0);
    EXPECT_EQ(coils, 9.0);
    // Row 1 also holds the number 0 for Grade. A cell with text uses the text, while an empty or
    // absent text cell falls back to the number, as Wire and Coils do.
    EXPECT_EQ(grade, L"B") << "the text wins over the number";
    EXPECT_EQ(AnswerFields::valueOf(L"U"), L"untouched");
    step->handleNotify(0, 0);
    EXPECT_TRUE(step->m_done);
}

TEST_F(OperatorStepTest, ATableNameWithFolderPartsIsRefusedWithoutAPopup) {
    // Covers a parent folder, an absolute path, a subfolder, a drive prefix and a backslash. A
    // plain name such as "springs" is accepted in the table test above.
    for (const wchar_t* name : {L"../secret", L"/etc/passwd", L"sub/table", L"C:table", L"a\\b"}) {
        SCOPED_TRACE(name);
        m_prompts.shown.clear();
        const auto step = make<KvAskStep>({{L"CoefAskType", L"AskIsTable"}, {L"CoefFileName", name}});
        // The start returns false here as it does for a finished step, so m_failed is what tells a
        // refusal from a normal end.
        EXPECT_FALSE(step->doRunAction(m_status));
        EXPECT_TRUE(step->m_failed);
        EXPECT_TRUE(m_prompts.shown.empty());
    }
}

TEST_F(OperatorStepTest, SettingTheTableFileNameTellsTheEditor) {
    const auto step = make<KvAskStep>({});
    // Writing the coefficient is not enough, because an open editor would go on showing the old
    // name. The posted message is what makes it update.
    step->setTableFileName(L"springs");
    EXPECT_EQ(step->findCoefficient(ZendalDataGuid(L"CoefFileName"))->valueHolder()->toWideString(), L"springs");
    EXPECT_TRUE(posted(L"UpdateSelectedCoef||"));
}

// ---- The prompt text's page ----

TEST_F(OperatorStepTest, ThePromptBoxEditsTheTextAndATableAskAddsItsBrowseButton) {
    constexpr std::int32_t kWidth = 600;
    struct Case {
        const wchar_t* type;
        const wchar_t* askKind;
        std::int32_t boxTop;
        std::int32_t boxHeight;
        bool browses;
    };
    // The browse button takes its room from the box: the table ask's box runs from 120 to 250 and
    // the button sits at 265, while the other asks let the box run on to 295.
    const Case cases[] = {{L"KvTellStep", nullptr, 55, 150, false},
                          {L"KvCommentStep", nullptr, 55, 150, false},
                          {L"KvAskStep", L"AskIsAlphanumeric", 120, 175, false},
                          {L"KvAskStep", L"AskIsTable", 120, 130, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askKind ? c.askKind : c.type);
        std::vector<std::pair<const wchar_t*, const wchar_t*>> settings = {{L"CoefPrompt", L"Old text"}};
        // Tell and comment steps have no ask kind, so a null leaves the setting out instead of
        // passing a null text on.
        if (c.askKind)
            settings.emplace_back(L"CoefAskType", c.askKind);
        const KvTestStepPtr step = makeStep(c.type, settings);
        const KvTestStep::Page page(new ZendalLayoutWindow(0, 0, kWidth, 400, L"page"));
        step->buildEditorForm(page, kWidth, 400, 0);
        ZendalLayoutEditBoxMultiLine* box = nullptr;
        bool browse = false;
        // The page offers its controls only as a general list, so they are found by type. If there
        // were several of one type, the last would count.
        for (const auto& child : page->children()) {
            if (auto* const found = dynamic_cast<ZendalLayoutEditBoxMultiLine*>(child.get()))
                box = found;
            // With a width of 600 the button is expected at x 475 and y 265. A button elsewhere
            // leaves browse false.
            if (dynamic_cast<ZendalLayoutFlatButton*>(child.get()))
                browse = child->x() == kWidth - 125 && child->y() == 265;
        }
        ASSERT_TRUE(box);
        EXPECT_EQ(box->y(), c.boxTop);
        EXPECT_EQ(box->height(), c.boxHeight);
        EXPECT_EQ(box->width(), kWidth - 40);
        EXPECT_EQ(box->value()->toWideString(), L"Old text");
        EXPECT_EQ(browse, c.browses);
        // Typing changes just the box's own value; applyEditorValues carries it into the
        // coefficient.
        box->value()->fromWideString(L"New text");
        step->applyEditorValues();
        EXPECT_EQ(step->findCoefficient(ZendalDataGuid(L"CoefPrompt"))->valueHolder()->toWideString(), L"New text");
    }
}

// ---- Sample ----

// A sample step's settings, a run's overrides, and what a geometry answer gives for them.
struct GeometryCase {
    const char* name;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;
    KvTestStep::ShapeValues overrides;
    bool has;
    // The output argument after the call, also when no value was found. Some refusals still write
    // to it, so callers must go by the returned bool and not by the number.
    double value;
};

TEST_F(OperatorStepTest, TheSampleAreaFollowsTheShapeAndItsDimensions) {
    // The tube is the outer circle less the inner one: diameters 10 and 10 - 2 * 1 = 8 give pi / 4
    // * (100 - 64) = 28.27. An area that is set beats width times thickness. Circle, tear and
    // dog-bone give no area even with dimensions set. An empty width counts as 0 and yields a
    // valid area of 0, unlike a missing one. An override of 1e12 means unset and hides the 10 by 2
    // from the settings.
    const GeometryCase cases[] = {
        {"rectangle", {{L"CoefShapeWidth", L"10"}, {L"CoefShapeThickness", L"2"}}, {}, true, 20.0},
        {"area wins",
         {{L"CoefShapeWidth", L"10"}, {L"CoefShapeThickness", L"2"}, {L"CoefShapeArea", L"5"}}, {}, true, 5.0},
        {"tube",
         {{L"CoefMaterialShape", L"ShapeRoundTubular"}, {L"CoefOuterDiameter", L"10"}, {L"CoefWallThickness", L"1"}},
         {}, true, 28.274333882308138},
        {"cylinder", {{L"CoefMaterialShape", L"ShapeCylindrical"}, {L"CoefShapeDiameter", L"4"}}, {}, true, 4 * M_PI},
        {"dumb-bell", {{L"CoefMaterialShape", L"ShapeDumbBell"}, {L"CoefShapeDiameter", L"4"}}, {}, true, 4 * M_PI},
        {"circle", {{L"CoefMaterialShape", L"ShapeCircle"}, {L"CoefShapeDiameter", L"4"}, {L"CoefShapeLength", L"9"}},
         {}, false, -1},
        {"tear", {{L"CoefMaterialShape", L"ShapeTear"}, {L"CoefShapeWidth", L"4"}, {L"CoefShapeThickness", L"1"}}, {},
         false, -1},
        {"dog-bone",
         {{L"CoefMaterialShape", L"ShapeDogbone"}, {L"CoefShapeWidth", L"4"}, {L"CoefShapeThickness", L"1"},
          {L"CoefShapeLength", L"9"}},
         {}, false, -1},
        {"empty width is set", {{L"CoefShapeWidth", L""}, {L"CoefShapeThickness", L"2"}}, {}, true, 0.0},
        {"thickness missing", {{L"CoefShapeWidth", L"10"}}, {}, false, -1},
        {"unset override",
         {{L"CoefShapeWidth", L"10"}, {L"CoefShapeThickness", L"2"}}, {{L"CoefCrossSectionalArea", 1e12}}, false, 1e12},
        {"override", {}, {{L"CoefCrossSectionalArea", 7.5}}, true, 7.5},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto step = make<KvSampleStep>(c.settings);
        // An impossible area as the start value shows whether the call wrote anything: cases that
        // expect -1 must leave the argument alone.
        double area = -1;
        EXPECT_EQ(step->crossSectionalArea(area, c.overrides), c.has);
        EXPECT_EQ(step->hasCrossSection(c.overrides), c.has);
        EXPECT_NEAR(area, c.value, 1e-9);
    }
}

TEST_F(OperatorStepTest, TheGaugeLengthComesFromTheGaugeOrTheLengthAndZeroIsRefused) {
    // An override comes first, then the gauge length, then the plain length. Both refusals write
    // to the output: a zero gauge length leaves 0 there, and no length at all leaves the unset
    // value 1e12, where the area above would leave it unchanged.
    const GeometryCase cases[] = {
        {"from the length", {{L"CoefShapeLength", L"50"}}, {}, true, 50},
        {"gauge first", {{L"CoefShapeLength", L"50"}, {L"CoefShapeGaugeLength", L"25"}}, {}, true, 25},
        {"zero", {{L"CoefShapeGaugeLength", L"0"}}, {}, false, 0},
        {"neither", {}, {}, false, 1e12},
        {"override wins", {{L"CoefShapeLength", L"50"}}, {{L"CoefShapeGaugeLength", 30}}, true, 30},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto step = make<KvSampleStep>(c.settings);
        double length = -1;
        EXPECT_EQ(step->gaugeLength(length, c.overrides), c.has);
        EXPECT_EQ(step->hasGaugeLength(c.overrides), c.has);
        EXPECT_EQ(length, c.value);
    }
}

TEST_F(OperatorStepTest, TheShapeGeometryCollectsTheGaugeLengthAndTheAreasDimensions) {
    auto step = make<KvSampleStep>({{L"CoefShapeWidth", L"10"}, {L"CoefShapeThickness", L"2"}, {L"CoefShapeLength", L"50"}});
    KvTestStep::ShapeValues geometry;
    EXPECT_TRUE(step->collectShapeGeometry(geometry));
    // The length of 50 is reported under the gauge length's key because no gauge length is set.
    // Width and thickness go in as they are, not multiplied into an area.
    EXPECT_EQ(geometry, (KvTestStep::ShapeValues{{L"CoefShapeGaugeLength", 50}, {L"CoefShapeWidth", 10},
                                                 {L"CoefShapeThickness", 2}}));
    step = make<KvSampleStep>({{L"CoefShapeWidth", L"10"}, {L"CoefShapeLength", L"50"}});
    geometry.clear();
    EXPECT_FALSE(step->collectShapeGeometry(geometry)) << "thickness not set";
}

TEST_F(OperatorStepTest, OnlyAChosenExtensometerMeasuresTheGaugeLength) {
    struct Case {
        const wchar_t* choice;
        bool uses;
    };
    for (const Case& c : {Case{L"ExtensometerNo", false}, Case{L"ExtensometerAny", true}}) {
        const auto step = make<KvSampleStep>({{L"CoefExtensometer", c.choice}});
        EXPECT_EQ(step->usesExtensometer(), c.uses) << c.choice;
    }
    const auto step = make<KvSampleStep>({});
    // Must be a reference to the step's own list, since the erase has to change the step itself. A
    // step without this coefficient has to answer no instead of failing on the missing entry.
    auto& list = step->inputCoefficients();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const KvCoefficientPtr& k) { return k->getCoefficientId().text() == L"CoefExtensometer"; }),
               list.end());
    EXPECT_FALSE(step->usesExtensometer()) << "a stored step without the choice";
}

TEST_F(OperatorStepTest, ADimensionNamingAVariableOrAnAnswerTakesItsValueAtTheStart) {
    m_test->setVariableValue(L"W", 12.5);
    AnswerFields::setFieldValue(L"T", L"3");
    // The width names a variable and the thickness an answer field, so both kinds of lookup are
    // covered: 12.5 * 3 = 37.5.
    const auto step = make<KvSampleStep>({{L"CoefShapeWidth", L"W"}, {L"CoefShapeThickness", L"T"}});
    EXPECT_FALSE(step->doRunAction(m_status)) << "no prompt on run: finished in the first tick";
    EXPECT_TRUE(step->m_done);
    EXPECT_TRUE(m_prompts.shown.empty());
    double area = 0;
    EXPECT_TRUE(step->crossSectionalArea(area, {}));
    EXPECT_DOUBLE_EQ(area, 37.5);

    m_test->setVariableValue(L"W", 20.0);
    // Names are looked up at the start of a run, so the new value counts only after a reset and
    // another doRunAction: 20 * 3 = 60. The setting must therefore keep the name "W" and not be
    // overwritten by the first number.
    step->reset();
    step->doRunAction(m_status);
    EXPECT_TRUE(step->crossSectionalArea(area, {}));
    EXPECT_DOUBLE_EQ(area, 60.0) << "every run looks the name up afresh";
}

TEST_F(OperatorStepTest, ThePromptOnRunAsksTheShapesDimensionsAndTakesTheEditedValues) {
    const auto step = make<KvSampleStep>({{L"CoefPromptOnRun", L"Yes"}, {L"CoefShapeWidth", L"10"}});
    EXPECT_TRUE(step->doRunAction(m_status));
    SamplePromptFields& fields = SamplePromptFields::instance();
    // The values are parallel to these keys. A dimension that is not set is asked for too, here
    // thickness and gauge length.
    EXPECT_EQ(fields.keys, (std::vector<std::wstring>{L"CoefShapeWidth", L"CoefShapeThickness", L"CoefShapeGaugeLength"}));
    EXPECT_EQ(fields.values.at(0), L"10");
    ASSERT_EQ(m_prompts.shown.size(), 1U);
    // rfind with position 0 tests just the beginning of the text, which leaves the labels and
    // their types open.
    EXPECT_EQ(m_prompts.shown[0].rfind(L"Sample|EnterSampleInfo|", 0), 0U);
    EXPECT_NE(m_prompts.shown[0].find(L"|SampleCancel|SampleDone|AskCancel|AskDone"), std::wstring::npos);
    EXPECT_TRUE(posted(L"RegenToolbars||"));
    step->handleNotify(0, 0);
    EXPECT_FALSE(step->m_done);

    // Stands for the operator's typing, in the order of the keys: width 8, thickness 3, gauge
    // length 40. The step takes its values from here, so the answer text itself can be empty. The
    // area becomes 8 * 3 = 24 instead of using the old width of 10.
    fields.values = {L"8", L"3", L"40"};
    step->acceptAnswer(L"");
    step->handleNotify(0, 0);
    EXPECT_TRUE(step->m_done);
    double area = 0, length = 0;
    EXPECT_TRUE(step->crossSectionalArea(area, {}));
    EXPECT_TRUE(step->gaugeLength(length, {}));
    EXPECT_EQ(area, 24.0);
    EXPECT_EQ(length, 40.0);
}

TEST_F(OperatorStepTest, AppliedEditorValuesRewriteTheStoredArea) {
    const auto step = make<KvSampleStep>({{L"CoefShapeWidth", L"10"}, {L"CoefShapeThickness", L"2"}});
    // Fetched once and checked after both updates, so the area has to be rewritten in this same
    // coefficient and not in a replacement.
    const KvCoefficientPtr stored = step->findCoefficient(ZendalDataGuid(L"CoefCrossSectionalArea"));
    step->applyEditorValues();
    EXPECT_EQ(stored->valueHolder()->toDouble(), 20.0);
    // Once a dimension is missing the stored area must become undefined; keeping the old 20 would
    // pass off a stale result as current.
    step->findCoefficient(ZendalDataGuid(L"CoefShapeThickness"))->setValueText(kUnsetValueText);
    step->applyEditorValues();
    EXPECT_TRUE(stored->isUndefined());
}

TEST_F(OperatorStepTest, TheSampleRowsFollowTheShape) {
    struct Case {
        const wchar_t* shape;
        std::int32_t rows;
        const wchar_t* third;  // row 2
    };
    // Rows count from 0, so the last one is rows - 1. For a known shape that is the prompt-on-run
    // choice, whatever the number of dimensions before it.
    const Case cases[] = {{L"ShapeRectangle", 6, L"CoefShapeWidth"},
                          {L"ShapeRoundTubular", 6, L"CoefOuterDiameter"},
                          {L"ShapeFiber", 4, L"CoefShapeDensity"},
                          {L"ShapeUnknown", 3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto step = make<KvSampleStep>({{L"CoefMaterialShape", c.shape}});
        EXPECT_EQ(step->rowCount(0), c.rows);
        const KvCoefficientPtr third = step->coefficientAt(0, 2, 0);
        EXPECT_EQ(third ? third->getCoefficientId().text() : L"", c.third ? c.third : L"");
        const KvCoefficientPtr last = step->coefficientAt(0, c.rows - 1, 0);
        // The unknown shape has no coefficient in row 2, which is also its last row, so reading an
        // id from it would go through a null pointer.
        if (c.third) {
            EXPECT_EQ(last->getCoefficientId().text(), L"CoefPromptOnRun");
        }
    }
}

// ---- Tell ----

TEST_F(OperatorStepTest, ATimedTellClosesItsPopupAfterItsDurationOnly) {
    const auto step = make<KvTellStep>({{L"CoefDuration", L"3"}, {L"CoefPrompt", L"Load the specimen"}});
    // Starting must drop this old dismissal; otherwise the first tick would end the step long
    // before its three seconds.
    SetPopupDismissedFlag(true);  // left over from an earlier popup
    EXPECT_TRUE(step->doRunAction(m_status));
    EXPECT_TRUE(posted(L"TimedMessage|Load the specimen|"));
    EXPECT_TRUE(step->isPromptShowing());
    double left = 0;
    EXPECT_TRUE(step->remainingTime(left));
    EXPECT_EQ(left, 3.0);
    // The clock runs in milliseconds, so 2999 is just short of the duration of 3 s and one more
    // reaches it exactly.
    advanceClock(2999);
    step->handleNotify(0, 0);
    EXPECT_FALSE(step->m_done);
    EXPECT_TRUE(m_desktop.calls.empty());
    advanceClock(1);
    step->handleNotify(0, 0);
    EXPECT_TRUE(step->m_done);
    // The step closes its popup itself when the time is up, and does so once.
    EXPECT_EQ(m_desktop.calls, std::vector<std::wstring>{L"popup"});
    EXPECT_FALSE(step->doRunAction(m_status));
}

TEST_F(OperatorStepTest, AnUntimedTellOrOneWhoseAnswerCameWaitsForTheDismissal) {
    for (const bool timedButAnswered : {false, true}) {
        SCOPED_TRACE(timedButAnswered);
        m_desktop.calls.clear();
        // Both rounds must end up the same: a tell without a duration, and one of 3 s that was
        // answered before the time ran out. The answer cancels the timeout, but the step still
        // waits for the dismissal.
        const auto step = make<KvTellStep>({{L"CoefDuration", timedButAnswered ? L"3" : kUnsetValueText}});
        EXPECT_TRUE(step->doRunAction(m_status));
        if (timedButAnswered)
            step->acceptAnswer(L"");
        EXPECT_FALSE(step->isPromptShowing());
        advanceClock(60000);
        step->handleNotify(0, 0);
        EXPECT_FALSE(step->m_done);
        // Set after the start, so it counts as this popup's own dismissal. It stays set into the
        // second round, where the start has to clear it again.
        SetPopupDismissedFlag(true);
        step->handleNotify(0, 0);
        EXPECT_TRUE(step->m_done);
        EXPECT_TRUE(m_desktop.calls.empty()) << "the operator closed it";
    }
}

TEST_F(OperatorStepTest, OnlyATextBeginningScriptReachesTheMailbox) {
    struct Case {
        const wchar_t* prompt;
        const wchar_t* mailbox;
    };
    // The prefix must be lower case and stand at the very beginning, so a capital or a leading
    // space makes it ordinary text. What follows the colon is posted without the prefix.
    const Case cases[] = {{L"script:MOVE 10", L"MOVE 10"}, {L"Script:MOVE 10", L"before"}, {L" script:MOVE", L"before"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        // A known text in the mailbox makes it visible that nothing was posted: "before" must
        // still be there.
        VntConnectMailbox::instance().post(L"before");
        const auto step = make<KvTellStep>({{L"CoefPrompt", c.prompt}});
        step->doRunAction(m_status);
        EXPECT_EQ(VntConnectMailbox::instance().text(), c.mailbox);
    }
}

TEST_F(OperatorStepTest, ATellShowsItsTextAsTypedAndACommentPassesAtOnce) {
    m_test->setVariableValue(L"X", 5);
    const auto tell = make<KvTellStep>({{L"CoefPrompt", L"Value [X]"}});
    // The text keeps "[X]" although the variable exists; a tell does not put the 5 in its place.
    EXPECT_EQ(tell->promptText(), L"Value [X]");
    const KvTestStepPtr comment = makeStep(L"KvCommentStep", {{L"CoefPrompt", L"Grip the sample"}});
    EXPECT_EQ(comment->stepName(), L"Grip the sample");
    // A comment never holds up the run: the first call returns false with the step done, not
    // marked as started and with no command sent.
    EXPECT_FALSE(comment->doRunAction(m_status));
    EXPECT_TRUE(comment->m_done);
    EXPECT_FALSE(comment->m_started);
    EXPECT_TRUE(takeSent().empty());
}

// ---- Pause ----

TEST_F(OperatorStepTest, APauseHoldsUntilThreeUnpausedSecondsAfterTheResume) {
    const auto step = make<KvPauseStep>({});
    EXPECT_TRUE(step->doRunAction(m_status));
    // The order of the commands is part of the check, not just which ones were sent.
    EXPECT_EQ(takeSent(), Commands({L"1021(0,0,0)", L"1024(3,0,0)", L"1022(0,0,0)", L"1054(1,0,0)"}));
    EXPECT_TRUE(m_desktop.paused);
    // Five minutes pass with a tick in each, so a step that counted paused time would end here.
    for (int i = 0; i < 5; ++i) {
        advanceClock(60000);
        step->handleNotify(0, 0);
        EXPECT_FALSE(step->m_done) << "never while paused";
    }
    ResumeExtensometers(true);
    // This tick lets the step see the resume before the clock moves; the next 2000 ms then count
    // as unpaused time.
    step->handleNotify(0, 0);
    advanceClock(2000);
    step->handleNotify(0, 0);
    m_desktop.paused = true;  // paused again for a while: that time does not count
    // The tick comes before the clock moves so that the step notices the new pause first. The
    // 10000 ms that follow are then left out, and the 2000 ms already counted are kept.
    step->handleNotify(0, 0);
    advanceClock(10000);
    step->handleNotify(0, 0);
    EXPECT_FALSE(step->m_done);
    m_desktop.paused = false;
    step->handleNotify(0, 0);
    // 2000 + 999 = 2999 ms is still too short; one more millisecond makes the full 3000.
    advanceClock(999);
    step->handleNotify(0, 0);
    EXPECT_FALSE(step->m_done);
    advanceClock(1);
    step->handleNotify(0, 0);
    EXPECT_TRUE(step->m_done);
    EXPECT_FALSE(step->doRunAction(m_status));
    EXPECT_FALSE(step->collectsData());
    // Starts at 1 to show that the call writes 0 even though it returns false: a pause has no
    // known end to report.
    double left = 1;
    EXPECT_FALSE(step->remainingTime(left));
    EXPECT_EQ(left, 0.0);
}

// The pause step's one editor cell names a coefficient it does not hold: a loaded test with a pause
// refreshes and checks its steps (as opening it for editing does) and its card asks for its validity.
TEST_F(OperatorStepTest, APausesEmptyCellIsLeftOutOfTheRefreshAndTheCheck) {
    const auto step = make<KvPauseStep>({});
    // The cell exists in the editor's grid but yields a null coefficient, so code that walks the
    // cells must test for null before using one.
    ASSERT_FALSE(step->coefficientAt(0, 0, 0));
    EXPECT_NO_THROW(step->refreshCoefficients());
    // Starts as false so that the final check can pass only if coefficientsValid really returned
    // true: a cell without a coefficient does not make the step invalid.
    bool valid = false;
    EXPECT_NO_THROW(valid = step->coefficientsValid());
    EXPECT_TRUE(valid);
}

} // namespace
