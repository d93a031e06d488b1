/*
 * Exercises the pre-test and generic steps that template tests are built from: what they send and
 * display when run, which sections and rows their editors show, and what survives being written to
 * XML and read back. The fixture builds a step from a type name and settings, then flattens its
 * editor tables into lists of strings, so one comparison covers a whole layout. Sent commands
 * gather in a sink shared by the steps of a test, so a check clears it before the action it
 * examines and takes the group afterwards.
 */
#include "ControllerCommandCodes.h"
#include "FlowStepsSupport.h"
#include "KvGenericTestSpringTemplateStep.h"
#include "KvPreTestSpringTemplateStep.h"
#include "PreTestStand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::wstring>;

// Real template steps from the maker table in a current test on the stand of PreTestStand, with the
// section titles in English as their own keys.
class TemplateStepsTest : public FlowStepTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the makers must be installed before a test body asks
        // for a step by its type name.
        FlowStepTest::SetUp();
        InstallStepMakers();
    }
    static void connectLoadCell(bool connected) { PreTestStand::connectLoadCell(connected); }
    KvTestStepPtr make(const std::wstring& type, const Settings& settings = {}) {
        const KvTestStepPtr step = makeStep(type, settings);
        // The number is fixed at 1 so that commands carrying it can be compared as text. The step
        // joins no test here; a test that needs it in a sequence adds it itself.
        step->setStepNo(1);
        return step;
    }
    std::wstring display(const wchar_t* item) { return m_stand.display(item); }
    void setDisplay(const wchar_t* item, const wchar_t* text) { m_stand.setDisplay(item, text); }
    static std::wstring Value(const KvTestStepPtr& step, const wchar_t* key) {
        // The key must name a coefficient the step has, because the answer of findCoefficient is
        // used without a check.
        return step->findCoefficient(ZendalDataGuid(key))->valueHolder()->toWideString();
    }
    // Each row of a section as its keys joined by "+", with "[toggle key]" after a row that has one.
    static Keys Rows(const KvTestStepPtr& step, std::int32_t section) {
        Keys rows;
        // The column count is asked for each row, since rows of one section differ in width:
        // "CoefOnePoint+CoefTwoPoint" stands beside single-key rows. A section without rows gives
        // an empty list.
        for (std::int32_t row = 0; row < step->rowCount(section); ++row) {
            std::wstring text;
            for (std::int32_t column = 0; column < step->columnCount(section, row); ++column)
                text += (column ? L"+" : L"") +
                        step->coefficientAt(section, row, column)->getCoefficientId().text();
            const std::wstring toggle = step->rowToggleKey(section, row).text();
            rows.push_back(toggle.empty() ? text : text + L"[" + toggle + L"]");
        }
        return rows;
    }
    // One string for each section: "^" in front if it has a header, then the title, then "+" if
    // expanded or "-" if collapsed. "^SectionSettings-" is a collapsed section with a header; a
    // lone "+" is an expanded one with neither header nor title.
    static Keys Titles(const KvTestStepPtr& step) {
        Keys titles;
        for (std::int32_t section = 0; section < step->sectionCount(); ++section)
            titles.push_back((step->hasSectionHeader(section) ? L"^" : L"") + step->sectionTitle(section) +
                             (step->isSectionExpanded(section) ? L"+" : L"-"));
        return titles;
    }
    // Keeps the order of the step's own list, which the tests rely on when they look at the first,
    // the last or a numbered entry.
    static Keys CoefficientKeys(const KvTestStepPtr& step) {
        Keys keys;
        for (const KvCoefficientPtr& coefficient : step->inputCoefficients())
            keys.push_back(coefficient->getCoefficientId().text());
        return keys;
    }
    // The commands sent since the last call as "code(a,b,c)".
    std::vector<std::wstring> takeGroup() {
        // Reading also empties the sink, so a second call with nothing sent in between gives an
        // empty list. The %g format drops trailing zeros but keeps fractions: a rate sent as 2.5
        // would show as 2.5 and not pass for 2.
        std::vector<std::wstring> group;
        for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
            group.push_back(
                FormatWideText(L"%d(%g,%g,%g)", sent.m_code, sent.m_data1, sent.m_data2, sent.m_data3));
        m_commands.clearSent();
        return group;
    }

    PreTestStand m_stand;
    EnglishPhrases m_titles{{L"SectionSettings", L"SectionSettings"},
                            {L"SectionUserPrompt", L"SectionUserPrompt"},
                            {L"PreLoad", L"PreLoad"},
                            {L"SectionAfterPreload", L"SectionAfterPreload"},
                            {L"SectionPrecondition", L"SectionPrecondition"},
                            {L"SectionDatum", L"SectionDatum"},
                            {L"SectionStopIf", L"SectionStopIf"},
                            {L"StopTestIf", L"StopTestIf"}};
};

// ---- Run actions ----

TEST_F(TemplateStepsTest, PreTestVariantsSendOneGroupAndPutTheirUnitsWhereTheirKindSays) {
    struct Case {
        const wchar_t* type;
        const wchar_t* rate;
        bool loadCell;
        const wchar_t* rateSent;
        bool unitsApplied;
    };
    // A rate of 2.5 goes out as 2 and one of 0.5 as 1, which pins both the whole number and the
    // lower bound of 1. The distance and load rows both run with a load cell, yet only the
    // distance row applies its units, so the kind of step decides and not the cell.
    // KvPreTestSpringStep needs the cell connected, as it fails without one.
    const Case cases[] = {
        {L"KvPreTestBreakTemplateStep", L"100", false, L"1010(100,0,0)", true},
        {L"KvPreTestCycleTemplateStep", L"2.5", false, L"1010(2,0,0)", true},
        {L"KvPreTestDistanceTemplateStep", L"0.5", true, L"1010(1,0,0)", true},
        {L"KvPreTestLoadTemplateStep", L"100", true, L"1010(100,0,0)", false},
        {L"KvPreTestSpringTemplateStep", L"100", false, L"1010(100,0,0)", true},
        {L"KvPreTestSpringStep", L"2.5", true, L"1010(2,0,0)", false},
        {L"KvPreTestSpringStep", L"0.5", true, L"1010(1,0,0)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.type) + " rate " + Vantrel::Text::ToUtf8(c.rate));
        connectLoadCell(c.loadCell);
        // The display settings outlive a step, so each case starts again from newtons and
        // millimetres; otherwise the units applied by one case would pass for those of the next.
        setDisplay(L"LoadFlag", L"LoadN");
        setDisplay(L"DistanceFlag", L"DistanceMm");
        const KvTestStepPtr step = make(c.type, {{L"CoefSamplingRate", c.rate},
                                                 {L"CoefLoadUnits", L"LoadLbf"},
                                                 {L"CoefDistanceUnits", L"DistanceIn"}});
        // Drops whatever came before, leaving only what the run action sends.
        m_commands.clearSent();
        KvRunStatus status;
        // The return value is false although the step finishes in this one call; completion and
        // failure are read from m_done and m_failed.
        EXPECT_FALSE(step->doRunAction(status));
        EXPECT_TRUE(step->m_done);
        EXPECT_FALSE(step->m_failed) << step->m_errorText;
        // The order is begin group, reset found limits, set step number, set streaming rate, end
        // group, as the named codes in the waiting test below spell out. The 1 in 1024(1,0,0) is
        // the step number given by make().
        EXPECT_EQ(takeGroup(), (std::vector<std::wstring>{L"1021(0,0,0)", L"1002(0,0,0)", L"1024(1,0,0)",
                                                          c.rateSent, L"1022(0,0,0)"}));
        EXPECT_EQ(display(L"LoadFlag"), c.unitsApplied ? L"LoadLbf" : L"LoadN");
        EXPECT_EQ(display(L"DistanceFlag"), c.unitsApplied ? L"DistanceIn" : L"DistanceMm");
        EXPECT_FALSE(status.executeBatchSteps_);
        // The sink was emptied by the check above, so a finished step that sent its group a second
        // time would show up here.
        EXPECT_FALSE(step->doRunAction(status)) << "done stays done";
        EXPECT_TRUE(takeGroup().empty());
    }
}

TEST_F(TemplateStepsTest, SpringPreTestChecksTheLoadCellAndAppliesItsUnitsWhenEdited) {
    struct Case {
        const wchar_t* cell;
        bool connected;
        const wchar_t* error;
    };
    // LoadCellAny accepts the connected cell but still demands that there is one, while Cell100 is
    // refused although a cell is connected. An empty error text marks the cases that must succeed.
    const Case cases[] = {
        {L"LoadCellAny", true, L""},
        {L"LoadCellAny", false, L"No Load Cell for Test"},
        {L"Cell500", true, L""},
        {L"Cell100", true, L"Incorrect Load Cell for Test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.cell));
        connectLoadCell(c.connected);
        const KvTestStepPtr step = make(L"KvPreTestSpringStep", {{L"CoefLoadCell", c.cell}});
        m_commands.clearSent();
        KvRunStatus status;
        EXPECT_FALSE(step->doRunAction(status));
        EXPECT_EQ(step->m_failed, *c.error != L'\0');
        // For the cases that must succeed, the search for an empty text matches at position 0
        // whatever m_errorText holds, so their real check is m_failed above.
        EXPECT_NE(step->m_errorText.find(c.error), std::wstring::npos) << step->m_errorText;
        // A refused cell must leave the sink empty: the cell is checked before the group is begun,
        // so the controller never gets half a group.
        EXPECT_EQ(takeGroup().empty(), *c.error != L'\0');
        EXPECT_EQ(step->errorPhraseKey(), ZendalDataGuid(L"TestExceptionOccuredPreTest"));
    }

    // A spring test stored without its load cell fails before anything is sent.
    connectLoadCell(true);
    const KvTestStepPtr cellless = make(L"KvPreTestSpringStep");
    // This is a reference to the step's own list, so erasing from it really takes the load cell
    // away from the step.
    auto& coefficients = cellless->inputCoefficients();
    std::erase_if(coefficients, [](const KvCoefficientPtr& coefficient) {
        return coefficient->getCoefficientId() == ZendalDataGuid(L"CoefLoadCell");
    });
    m_commands.clearSent();
    KvRunStatus cellStatus;
    // Unlike a wrong cell, which sets m_failed, a missing coefficient lets an exception out of
    // doRunAction. It is caught by hand so that its message can be compared too.
    try {
        cellless->doRunAction(cellStatus);
        ADD_FAILURE() << "a missing load cell is no error";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    EXPECT_EQ(takeGroup(), Keys{});

    const KvTestStepPtr step =
        make(L"KvPreTestSpringStep", {{L"CoefLoadUnits", L"LoadLbf"}, {L"CoefDistanceUnits", L"DistanceIn"}});
    // The stress unit is set beforehand to show that applying the editor values moves the load and
    // distance units and leaves this one alone. Running this same type does not apply its units,
    // as the first test shows, so for it the editor is the way they reach the display.
    setDisplay(L"StressFlag", L"StressPsi");
    step->applyEditorValues();
    EXPECT_EQ(display(L"LoadFlag"), L"LoadLbf");
    EXPECT_EQ(display(L"DistanceFlag"), L"DistanceIn");
    EXPECT_EQ(display(L"StressFlag"), L"StressPsi");
    EXPECT_EQ(CoefficientKeys(step),
              (Keys{L"CoefRunNo", L"CoefComment", L"CoefLoadUnits", L"CoefDistanceUnits", L"CoefHeightMode",
                    L"CoefAutoHome", L"CoefSamplingRate", L"LastBatchStep", L"CoefLoadCell", L"CoefLockTest",
                    L"CoefDatumFixtureLength", L"CoefExceptionsAreFatal"}));
    // The editor shows eight of the twelve coefficients in an order of its own. CoefRunNo,
    // CoefComment, CoefHeightMode and CoefExceptionsAreFatal are held by the step but get no row.
    EXPECT_EQ(Rows(step, 0),
              (Keys{L"CoefLockTest", L"CoefLoadUnits", L"CoefDistanceUnits", L"CoefAutoHome",
                    L"CoefSamplingRate", L"LastBatchStep", L"CoefLoadCell", L"CoefDatumFixtureLength"}));
    EXPECT_EQ(Titles(step), (Keys{L"+"}));

    // A distance spring test leaves a height display; the test reads its height mode from this step.
    DisplayFormatManager::setHeightModeButtonActive();
    // Height mode was made active just before, so the change to DistanceModeButton can only come
    // from this step. The load cell connected above is still needed, or the run would be refused.
    const KvTestStepPtr distance = make(L"KvPreTestSpringStep", {{L"CoefHeightMode", L"No"}});
    KvRunStatus status;
    EXPECT_FALSE(distance->doRunAction(status));
    EXPECT_EQ(display(L"CurrentHeightMode"), L"DistanceModeButton");
    // The display still stands at distance mode here, so a true answer must come from the step's
    // stored setting and not from the display. Neither check runs the step.
    m_test->steps() = {make(L"KvPreTestSpringStep", {{L"CoefHeightMode", L"Yes"}})};
    EXPECT_TRUE(m_test->isHeightMode());
    m_test->steps() = {distance};
    EXPECT_FALSE(m_test->isHeightMode());
}

TEST_F(TemplateStepsTest, ATemplateTestWaitsAtItsGenericStepUntilItIsStopped) {
    add(makeStep(L"KvPreTestBreakTemplateStep", {}));
    const KvTestStepPtr generic = add(makeStep(L"KvGenericTestBreakTemplateStep", {}));
    closing();
    m_test->startTest();
    // Starting the test may send and log things of its own; clearing both records afterwards
    // leaves only what the ticks below bring about.
    m_commands.clearSent();
    m_log.lines.clear();
    // Twelve ticks are more than the pre-test needs to finish and the generic step to start, so
    // the remaining ones show that the generic step goes on waiting. The samples are added just
    // once, since the run is no longer empty afterwards.
    for (int tick = 0; tick < 12; ++tick) {
        // Once the generic step is busy, the samples of its number arrive; the last one, with bit 0x2,
        // is examined again at every tick.
        if (generic->m_started && m_test->currentRun()->samples().empty())
            for (const std::int32_t status : {0, 2, 5, 6, 1, 0x12})
                m_test->currentRun()->samples().push_back(Sample(2, status, 7));
        m_test->performRunAction();
        ASSERT_TRUE(m_test->isRunning()) << tick;
    }
    EXPECT_TRUE(generic->m_started);
    EXPECT_FALSE(generic->m_done);
    EXPECT_EQ(m_trace, Trace{}) << "the data step is never reached";
    // Only the codes are compared, but over all twelve ticks: a repeated pre-test group or any
    // command from the generic step would lengthen the list.
    std::vector<std::int32_t> codes;
    for (const ControllerCommandSink::SentCommand& sent : m_commands.sent())
        codes.push_back(sent.m_code);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{
                         cControllerCommand_beginCommandGroup, cControllerCommand_resetFoundLimits,
                         cControllerCommand_setStepNo, cControllerCommand_setStreamingRate,
                         cControllerCommand_endCommandGroup}))
        << "only the template pre-test's group";
    Keys notifyLines;
    for (const std::wstring& line : m_log.lines)
        if (line.find(L"::handleNotify(") != std::wstring::npos)
            notifyLines.push_back(line);
    // Of the six statuses only 5 and 1 leave a line. Status 0 leaves none, nor do 2, 6 and 0x12,
    // which share the bit 0x2. The last sample is looked at again on every tick, yet the list
    // stays at two lines. The 7 is the third argument given to Sample.
    EXPECT_EQ(notifyLines, (Keys{L"KvGenericTestBreakTemplateStep::handleNotify(5, 7)\n",
                                 L"KvGenericTestBreakTemplateStep::handleNotify(1, 7)\n"}));

    // No step ends this test by itself, so the stop has to come from outside, here as a manual
    // one.
    m_test->stopTest(true, L"User manually stopped Test", __FILE__, __LINE__);
    EXPECT_FALSE(m_test->isRunning());
}

// ---- Editors ----

TEST_F(TemplateStepsTest, LayoutAShowsItsSectionsAndTogglesWithoutButtons) {
    for (const wchar_t* type : {L"KvPreTestBreakTemplateStep", L"KvPreTestCycleTemplateStep",
                                L"KvPreTestDistanceTemplateStep", L"KvPreTestLoadTemplateStep"}) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(type));
        const KvTestStepPtr step = make(type);
        // The distance variant is the only one of the four that starts with CoefLoadOrDistance at
        // 1, so its expected values are the reverse of the others' throughout.
        const bool distance = std::wstring(type) == L"KvPreTestDistanceTemplateStep";
        ASSERT_EQ(step->inputCoefficients().size(), 28u);
        EXPECT_EQ(CoefficientKeys(step).front(), L"CoefLoadUnits");
        EXPECT_EQ(CoefficientKeys(step)[18], L"CoefNumberOfCycles");
        EXPECT_EQ(CoefficientKeys(step).back(), L"CoefCyclesOrDuration");
        EXPECT_EQ(Titles(step), (Keys{L"^SectionSettings-", L"^SectionUserPrompt+", L"^PreLoad-",
                                      L"^SectionAfterPreload+"}));
        EXPECT_EQ(Rows(step, 0), (Keys{L"CoefLockTest", L"CoefLoadUnits", L"CoefDistanceUnits",
                                       L"CoefAutoHome", L"CoefExceptionsAreFatal", L"CoefSamplingRate"}));
        EXPECT_EQ(Rows(step, 1), (Keys{L"CoefOperator+CoefBatch"}));
        EXPECT_EQ(Rows(step, 2), (Keys{L"CoefLoadLimit", L"CoefSpeed"}));
        EXPECT_EQ(Rows(step, 3), (Keys{L"CoefZeroLoad+CoefZeroDistance"}));
        // The sections run from 0 to 3 and the operator row has columns 0 and 1. An index just
        // past either end has to answer with no rows or a null coefficient instead of failing.
        EXPECT_EQ(step->rowCount(4), 0);
        EXPECT_FALSE(step->coefficientAt(1, 0, 2));
        EXPECT_TRUE(step->isCompression());

        EXPECT_EQ(Value(step, L"CoefLoadOrDistance"), distance ? L"1" : L"0");
        step->toggleButtonPressed(ZendalDataGuid(L"PreloadToggleLoadDistance"));
        EXPECT_EQ(Value(step, L"CoefLoadOrDistance"), distance ? L"0" : L"1");
        step->toggleButtonPressed(ZendalDataGuid(L"PrecycleToggleDuration"));
        // This key belongs to the spring layout. It must change nothing here, so
        // CoefLoadOrDistance keeps the value from its single press above until the last check.
        step->toggleButtonPressed(ZendalDataGuid(L"LoadDistanceToggle"));
        EXPECT_EQ(Value(step, L"CoefCyclesOrDuration"), L"1");
        step->toggleButtonPressed(ZendalDataGuid(L"PrecycleToggleDuration"));
        EXPECT_EQ(Value(step, L"CoefCyclesOrDuration"), L"0") << "pressed twice";
        EXPECT_EQ(Value(step, L"CoefLoadOrDistance"), distance ? L"0" : L"1") << "another key is ignored";
    }
}

TEST_F(TemplateStepsTest, LayoutSFollowsScragAndLoadSet) {
    struct Case {
        const char* name;
        Settings settings;
        Keys precondition;
        Keys stopIf;
    };
    // Scrag outranks load set: with both on, the rows are those of scrag, with their toggles, and
    // load set shapes the rows only while scrag is 0. The stop row names the quantity that does
    // not limit the movement: a load limit is guarded by CoefMaxDistance, a distance limit by
    // CoefMaxLoad. With neither switch on there is nothing to guard and the section is empty.
    const Case cases[] = {
        {"neither", {{L"CoefScrag", L"0"}, {L"CoefLoadSet", L"0"}}, {L"CoefScrag+CoefLoadSet"}, {}},
        {"load set 2",
         {{L"CoefScrag", L"0"}, {L"CoefLoadSet", L"2"}},
         {L"CoefScrag+CoefLoadSet", L"CoefLoadLimit", L"CoefSpeed", L"CoefDuration"},
         {L"CoefMaxDistance"}},
        {"scrag by load and cycles",
         {{L"CoefScrag", L"1"}, {L"CoefLoadSet", L"2"}},
         {L"CoefScrag+CoefLoadSet", L"CoefLoadLimit[LoadDistanceToggle]", L"CoefSpeed",
          L"CoefCycles[PreloadScragCyclesDuration]"},
         {L"CoefMaxDistance"}},
        {"scrag by distance and duration",
         {{L"CoefScrag", L"1"}, {L"CoefLoadOrDistance", L"1"}, {L"CoefCyclesOrDuration", L"1"}},
         {L"CoefScrag+CoefLoadSet", L"CoefDistanceLimit[LoadDistanceToggle]", L"CoefSpeed",
          L"CoefDuration[PreloadScragCyclesDuration]"},
         {L"CoefMaxLoad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvTestStepPtr step = make(L"KvPreTestSpringTemplateStep", c.settings);
        EXPECT_EQ(Titles(step), (Keys{L"^SectionSettings-", L"^SectionUserPrompt-", L"^SectionPrecondition+",
                                      L"^SectionDatum-", L"^SectionStopIf-"}));
        EXPECT_EQ(Rows(step, 1), (Keys{L"CoefOperator+CoefBatch"}));
        EXPECT_EQ(Rows(step, 2), c.precondition);
        EXPECT_EQ(Rows(step, 3), (Keys{L"CoefDatumFixtureLength", L"CoefZeroLoadAtStart"}));
        EXPECT_EQ(Rows(step, 4), c.stopIf);
    }
    const KvTestStepPtr step = make(L"KvPreTestSpringTemplateStep", {{L"CoefScrag", L"1"}});
    // The step starts out limited by load, so one press turns the stop row to CoefMaxLoad and a
    // second brings the value back to 0.
    step->toggleButtonPressed(ZendalDataGuid(L"LoadDistanceToggle"));
    EXPECT_EQ(Rows(step, 4), Keys{L"CoefMaxLoad"});
    step->toggleButtonPressed(ZendalDataGuid(L"LoadDistanceToggle"));
    EXPECT_EQ(Value(step, L"CoefLoadOrDistance"), L"0") << "pressed twice";
    step->toggleButtonPressed(ZendalDataGuid(L"PreloadToggleLoadDistance"));
    EXPECT_EQ(Value(step, L"CoefLoadOrDistance"), L"0") << "layout A's key is not the spring's";
    // Toggles change which coefficients are shown, not which are held: the step still has all 34
    // after them.
    EXPECT_EQ(step->inputCoefficients().size(), 34u);
}

TEST_F(TemplateStepsTest, SpringStepsCarryHeightOrLengthPhrasesAsBuilt) {
    struct Case {
        bool height;
        const wchar_t* fixture;
        const wchar_t* limit;
        const wchar_t* maximum;
        const wchar_t* target;
    };
    for (const Case& c : {Case{true, L"FixtureHeight", L"HeightLimit", L"MaxHeight", L"TargetHeight1"},
                          Case{false, L"FixtureLength", L"LengthLimit", L"MaxLength", L"TargetLength1"}}) {
        SCOPED_TRACE(c.height ? "compression" : "tension");
        const auto fullName = [](const KvTestStepPtr& step, const wchar_t* key) {
            return step->findCoefficient(ZendalDataGuid(key))->fullNameKeyText();
        };
        // The step is built directly because creation by type name has no way to pass the height
        // flag. True gives phrases such as MaxHeight, false the matching MaxLength.
        const KvTestStepPtr preTest(new KvPreTestSpringTemplateStep(c.height));
        EXPECT_EQ(fullName(preTest, L"CoefDatumFixtureLength"), c.fixture);
        EXPECT_EQ(fullName(preTest, L"CoefDistanceLimit"), c.limit);
        EXPECT_EQ(fullName(preTest, L"CoefMaxDistance"), c.maximum);
        const KvTestStepPtr generic(new KvGenericTestSpringTemplateStep(c.height));
        EXPECT_EQ(fullName(generic, L"CoefMaxDistance"), c.maximum);
        EXPECT_EQ(fullName(generic, L"CoefTargetDistance1"), c.target);
        // The flag does not reach this coefficient of the generic step: its phrase is the same for
        // both values, unlike that of the pre-test step above.
        EXPECT_EQ(fullName(generic, L"CoefDistanceLimit"), L"CoefDistanceLimitFullName");
    }
    // The stored-test reader's makers build for heights.
    EXPECT_EQ(make(L"KvPreTestSpringTemplateStep")
                  ->findCoefficient(ZendalDataGuid(L"CoefMaxDistance"))
                  ->fullNameKeyText(),
              L"MaxHeight");
    EXPECT_EQ(make(L"KvGenericTestSpringTemplateStep")
                  ->findCoefficient(ZendalDataGuid(L"CoefStartDistance"))
                  ->fullNameKeyText(),
              L"StartHeight");
}

TEST_F(TemplateStepsTest, GenericCycleRowsFollowItsMethodAndLimit) {
    struct Case {
        const wchar_t* method;
        const wchar_t* limit;
        const wchar_t* amount;
        const wchar_t* target1;
        const wchar_t* target2;
        const wchar_t* stop;
    };
    // The method picks the amount row, a count or a duration, and the limit picks both target
    // rows. The stop row is again the other quantity: targets given as distances stop on
    // CoefLoadLimit, targets given as loads on CoefDistanceLimit.
    const Case cases[] = {
        {L"CountChoice", L"DistanceChoice", L"CoefCount", L"CoefTargetDistance1", L"CoefTargetDistance2",
         L"CoefLoadLimit"},
        {L"DurationChoice", L"LoadChoice", L"CoefDuration", L"CoefTargetLoad1", L"CoefTargetLoad2",
         L"CoefDistanceLimit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.method));
        const KvTestStepPtr step = make(L"KvGenericTestCycleTemplateStep",
                                        {{L"CoefCycleMethod", c.method}, {L"CoefCycleLimit", c.limit}});
        EXPECT_EQ(Rows(step, 0),
                  (Keys{L"CoefTensionOrCompression", L"CoefCycleLimit", L"CoefCycleMethod", c.amount,
                        c.target1, L"CoefDwell1", L"CoefSpeed1", c.target2, L"CoefDwell2", L"CoefSpeed2"}));
        EXPECT_EQ(Rows(step, 1), (Keys{c.stop, L"CoefMinBreak", L"CoefBreakPercent"}));
        EXPECT_EQ(Titles(step), (Keys{L"+", L"^StopTestIf-"}));
        // The stop section is told apart by its colour: its red part is 255, against 0 in the
        // section above it.
        EXPECT_EQ(step->sectionStyle(1).m_red, 255);
        EXPECT_EQ(step->sectionStyle(0).m_red, 0);
    }
}

TEST_F(TemplateStepsTest, GenericSpringRowsFollowItsPointsAndToggle) {
    struct Case {
        const char* name;
        Settings settings;
        Keys rows;
        Keys stopIf;
    };
    // The empty settings show the defaults, two points aimed at by load. Choosing one point drops
    // the second target row, and choosing distance swaps the target for CoefTargetDistance1 and
    // the stop row for CoefMaxLoad.
    const Case cases[] = {
        {"two points by load",
         {},
         {L"CoefMeasureDistance", L"CoefOnePoint+CoefTwoPoint", L"CoefTargetLoad1[LoadDistanceToggle]",
          L"CoefTargetLoad2[LoadDistanceToggle]", L"CoefSpeed"},
         {L"CoefMaxDistance"}},
        {"one point by distance",
         {{L"CoefOnePoint", L"1"}, {L"CoefLoadOrDistance", L"1"}},
         {L"CoefMeasureDistance", L"CoefOnePoint+CoefTwoPoint", L"CoefTargetDistance1[LoadDistanceToggle]",
          L"CoefSpeed"},
         {L"CoefMaxLoad"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvTestStepPtr step = make(L"KvGenericTestSpringTemplateStep", c.settings);
        EXPECT_EQ(Rows(step, 0), c.rows);
        EXPECT_EQ(Rows(step, 1), c.stopIf);
    }
    const KvTestStepPtr step = make(L"KvGenericTestSpringTemplateStep");
    step->toggleButtonPressed(ZendalDataGuid(L"LoadDistanceToggle"));
    EXPECT_EQ(Rows(step, 1), Keys{L"CoefMaxLoad"});
    step->toggleButtonPressed(ZendalDataGuid(L"LoadDistanceToggle"));
    EXPECT_EQ(Value(step, L"CoefLoadOrDistance"), L"0");
    EXPECT_EQ(step->inputCoefficients().size(), 27u);
    // The spring step names no key coefficient at all, whereas the four generic types in the next
    // test answer with two.
    EXPECT_FALSE(step->keyCoefficient(0));
    EXPECT_FALSE(step->isCompression()) << "the spring step keeps the base's answer";
}

TEST_F(TemplateStepsTest, GenericStepsAnswerTheirKeysDirectionAndTarget) {
    struct Case {
        const wchar_t* type;
        std::size_t coefficients;
        const wchar_t* second;
        const wchar_t* key0;
        Keys settings;
    };
    // The first key coefficient is what the test is about: the minimum break for the break and
    // cycle types, the target for the distance and load types. CoefSpeed comes second for all
    // four, and index 2 is already past the end.
    const Case cases[] = {
        {L"KvGenericTestBreakTemplateStep",
         9,
         L"CoefTargetDistance",
         L"CoefMinBreak",
         {L"CoefTensionOrCompression", L"CoefMinBreak", L"CoefBreakPercent", L"CoefSpeed"}},
        {L"KvGenericTestCycleTemplateStep",
         19,
         L"CoefCycleMethod",
         L"CoefMinBreak",
         {L"CoefTensionOrCompression", L"CoefCycleLimit", L"CoefCycleMethod", L"CoefCount",
          L"CoefTargetDistance1", L"CoefDwell1", L"CoefSpeed1", L"CoefTargetDistance2", L"CoefDwell2",
          L"CoefSpeed2"}},
        {L"KvGenericTestDistanceTemplateStep",
         9,
         L"CoefTargetDistance",
         L"CoefTargetDistance",
         {L"CoefTensionOrCompression", L"CoefTargetDistance", L"CoefDuration", L"CoefSpeed"}},
        {L"KvGenericTestLoadTemplateStep",
         9,
         L"CoefTargetLoad",
         L"CoefTargetLoad",
         {L"CoefTensionOrCompression", L"CoefTargetLoad", L"CoefDuration", L"CoefSpeed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(c.type));
        const KvTestStepPtr step = make(c.type);
        EXPECT_EQ(step->inputCoefficients().size(), c.coefficients);
        EXPECT_EQ(CoefficientKeys(step)[1], c.second);
        EXPECT_EQ(CoefficientKeys(step).back(), L"CoefCollectData");
        EXPECT_EQ(step->keyCoefficient(0)->getCoefficientId().text(), c.key0);
        EXPECT_EQ(step->keyCoefficient(1)->getCoefficientId().text(), L"CoefSpeed");
        EXPECT_FALSE(step->keyCoefficient(2));
        EXPECT_EQ(Rows(step, 0), c.settings) << "as first made";
        EXPECT_TRUE(step->isRemovable());
        EXPECT_FALSE(step->isCompression());
        // The direction is read from the coefficient at each call: the same step answers false
        // before this change and true after it.
        step->findCoefficient(ZendalDataGuid(L"CoefTensionOrCompression"))
            ->valueHolder()
            ->fromWideString(L"Compression");
        EXPECT_TRUE(step->isCompression());
    }
    const KvTestStepPtr distance = make(L"KvGenericTestDistanceTemplateStep");
    // Despite its name, the method answers for a distance step with the text of
    // CoefTargetDistance, which is empty until a target is entered.
    EXPECT_EQ(distance->targetLoadText(), L"");
    distance->findCoefficient(ZendalDataGuid(L"CoefTargetDistance"))->valueHolder()->fromWideString(L"12.5");
    EXPECT_EQ(distance->targetLoadText(), L"12.5");
}

// ---- Stored form ----

TEST_F(TemplateStepsTest, ATemplateTestReadsBackWithItsClassesSwitchesAndPhrases) {
    KvTest written;
    // The two spring steps are built with length phrases on purpose. The makers build for heights,
    // so a reader that kept the makers' phrases would bring back MaxHeight and be noticed.
    written.steps() = {KvTestStepPtr(new KvPreTestSpringTemplateStep(false)),
                       KvTestStepPtr(new KvGenericTestSpringTemplateStep(false)),
                       make(L"KvPreTestCycleTemplateStep", {{L"CoefCyclesOrDuration", L"1"}}),
                       make(L"KvGenericTestCycleTemplateStep", {{L"CoefCycleMethod", L"DurationChoice"}}),
                       make(L"KvPreTestSpringStep", {{L"CoefSamplingRate", L"250"}})};
    // The settings changed from here on cover three kinds of state that must be stored: a
    // coefficient's value, a toggle press and an expanded section.
    written.steps()[0]->findCoefficient(ZendalDataGuid(L"CoefScrag"))->valueHolder()->fromWideString(L"1");
    written.steps()[1]->toggleButtonPressed(ZendalDataGuid(L"LoadDistanceToggle"));
    written.steps()[1]->toggleSectionExpanded(1);
    const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(written.writeXml(file)); });

    KvTest read;
    ASSERT_TRUE(read.readXml(parse(bytes)));
    // The loop below indexes both lists with one counter, so a different number of steps has to
    // end the test here.
    ASSERT_EQ(read.steps().size(), written.steps().size());
    for (std::size_t i = 0; i < read.steps().size(); ++i) {
        const KvTestStepPtr& before = written.steps()[i];
        const KvTestStepPtr& after = read.steps()[i];
        SCOPED_TRACE(Vantrel::Text::ToUtf8(before->className()));
        EXPECT_EQ(after->className(), before->className());
        EXPECT_EQ(CoefficientKeys(after), CoefficientKeys(before));
        for (std::size_t k = 0; k < before->inputCoefficients().size(); ++k) {
            const KvCoefficientPtr& was = before->inputCoefficients()[k];
            const KvCoefficientPtr& is = after->inputCoefficients()[k];
            EXPECT_EQ(is->valueHolder()->toWideString(), was->valueHolder()->toWideString()) << k;
            EXPECT_EQ(is->fullNameKeyText(), was->fullNameKeyText()) << k;
        }
        EXPECT_EQ(after->sectionExpandedBits(), before->sectionExpandedBits());
        // The visible rows are worked out from the coefficient values, so equal rows show that the
        // restored values steer the layout as before.
        EXPECT_EQ(Rows(after, 0), Rows(before, 0));
    }
    EXPECT_EQ(read.steps()[0]->findCoefficient(ZendalDataGuid(L"CoefMaxDistance"))->fullNameKeyText(),
              L"MaxLength");
    // The toggle was pressed once before writing, so the step reads back as aimed by distance. A
    // lost press would show the default stop row, CoefMaxDistance.
    EXPECT_EQ(Rows(read.steps()[1], 1), Keys{L"CoefMaxLoad"});
}

} // namespace
