#include "EngineTestSupport.h"
#include "KvTest.h"
#include "TtlExtensometerSetting.h"
#include "ZendalDisplayFormatManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A step of one stored type that counts the coefficients added after reading.
class StoredStep : public KvTestStep {
public:
    explicit StoredStep(std::wstring type) : m_type(std::move(type)) {}
    std::wstring className() const override { return m_type; }
    // Counts instead of adding, so a test can tell whether the reader made this call and how
    // often: once for an ordinary step, not at all for a template step.
    void addMissingCoefficients() override { ++missingAdded; }
    // Only a step made as KvDataStep hands out its list. The others answer null although they hold
    // the same member, so one class can play both a step with data results and a step without
    // them.
    std::vector<KvCoefficientPtr>* dataCoefficients() override {
        return m_type == L"KvDataStep" ? &results : nullptr;
    }
    int missingAdded = 0;
    std::vector<KvCoefficientPtr> results;

private:
    std::wstring m_type;
};

// Only the step's own body fails here; its className still works. The type is not in kStoredTypes,
// so a test has to construct this step directly instead of asking createStep for it.
class FailingWriterStep : public StoredStep {
public:
    FailingWriterStep() : StoredStep(L"KvTellStep") {}
    bool writeXml(const SmartCountedPtr<NimbralOSFileForWriting>&) override { return false; }
};

// These names drive both registering and unregistering, so a type added here is also removed again
// after each test.
constexpr const wchar_t* kStoredTypes[] = {L"KvPreTestStep", L"KvPostTestStep", L"KvDataStep",
                                           L"KvSampleStep"};

// The row is a template argument because a maker is passed as a plain function pointer without
// arguments and so cannot carry a type name. Each row gets a function of its own: MakeStored<2>
// makes a KvDataStep.
template <std::size_t Row> KvTestStepPtr MakeStored() {
    return KvTestStepPtr(new StoredStep(kStoredTypes[Row]));
}

// The fold calls RegisterStepMaker once for each row, in the order of the table. With install
// false it passes a null maker for the same names, which is how TearDown takes back what SetUp put
// in.
template <std::size_t... Rows> void RegisterStored(bool install, std::index_sequence<Rows...>) {
    (RegisterStepMaker(kStoredTypes[Rows], install ? &MakeStored<Rows> : nullptr), ...);
}

// The cast to a reference throws std::bad_cast when the step is of another class, so a wrong step
// ends the test instead of giving a null to check.
StoredStep& Stored(const KvTestStepPtr& step) {
    return dynamic_cast<StoredStep&>(*step);
}

// An empty group, the default, means that the coefficient belongs to no group. The value is given
// as text, so a case can also hold an empty or unset value.
KvCoefficientPtr Coefficient(const wchar_t* id, const wchar_t* value, const wchar_t* group = L"") {
    const KvCoefficientPtr coefficient(new FakeRecordCoefficient(L"KvFakeCoefficient", id, false, false));
    coefficient->setValueText(value);
    coefficient->setGroupId(group);
    return coefficient;
}

class KvTestXmlTest : public RunFileTest {
protected:
    void SetUp() override {
        RunFileTest::SetUp();
        // The makers have to be in place before a test calls createStep or reads a body with
        // steps, since a type without a maker makes the load throw.
        RegisterStored(true, std::make_index_sequence<std::size(kStoredTypes)>());
        SmartCountedPtr<ZendiTextLanguagePhraseList> english(
            new ZendiTextLanguagePhraseList(L"en", L"English"));
        // The phrase text is the same as the label of the first column in the missing-parts test,
        // where that column comes back with another type.
        english->addPhrase(
            SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(L"CoefComment", L"Comment", L"")));
        m_phrases.addLanguageList(english);
        // Called before and after each test, so that the extensometer setting of one test's ini
        // file does not reach the next. The gauge length test writes its ini file after this
        // point.
        ForgetTtlExtensometerSetting();
    }
    void TearDown() override {
        ForgetTtlExtensometerSetting();
        RegisterStored(false, std::make_index_sequence<std::size(kStoredTypes)>());
        RunFileTest::TearDown();
    }

    // The run needs the KvRunNoCoefficient to carry a number through a file. A stored run without
    // one comes back with number 0, as in the test of imported runs.
    KvRunPtr numberedRun(std::int32_t runNo) {
        const KvRunPtr run = makeRun();
        run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
        run->setRunNo(runNo);
        return run;
    }

    // A test of every stored part: two steps, a template step, a column, counters, a run, two variables.
    void fill(KvTest& test) {
        test.steps() = {test.createStep(L"KvPreTestStep"), test.createStep(L"KvPostTestStep")};
        test.steps()[0]->setStepNo(1);
        test.steps()[1]->setStepNo(2);
        test.steps()[1]->setIndentLevel(1);
        // No step number is set on the template step, so it keeps its default of -1, which the
        // expected bytes show as BareStep(-1, 0).
        test.templateSteps() = {test.createStep(L"KvSampleStep")};
        // The values follow the order in which the fields are written: type, sorted, canBeMoved,
        // hasUnitsDisplay, label, colWidth, alwaysSortable, alignment, specialCheckFunctionNo,
        // stepNo. Each flag is true in one row and false in the other, so a flag that is lost or
        // stuck shows up.
        test.dataViewColInfos() = {{1, 2, false, false, L"Peak", 120, true, -1, 0, 3},
                                   {0, 0, true, true, L"Note", 200, false, 0, 2, -1}};
        test.setNextRunNo(8);
        test.setMaxRuns(30);
        test.setLastRunOn(L"15/12/26 12:00");
        test.setGraphType(3);
        // The two flags differ, so a mix-up of isTemplate and oldIsTemplate is noticed both in the
        // file and after a conversion.
        test.setTemplateFlags(1, 2);
        test.runs() = {numberedRun(7), numberedRun(8)};
        // A variable comes into being when it is first set by name. Count gets a number and a
        // text, while Batch gets a text only and so keeps the value 0.0.
        test.setVariableValue(L"Count", 5.0);
        test.setVariableText(L"Count", L"5");
        test.setVariableText(L"Batch", L"L-7");
    }

    // This is a full save, so each call raises the version of the test by one. Checks of the
    // version have to count the calls made through this helper too.
    std::string write(KvTest& test) {
        return writeFile([&](const auto& file) { EXPECT_TRUE(test.writeXml(file)); });
    }

    // Declared before the scope that takes its address. Members are destroyed in reverse order, so
    // the scope ends while the manager still exists.
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
};

// A step element of the base form without section bits or coefficients.
std::wstring BareStep(std::int32_t stepNo, std::int32_t indentLevel) {
    // Elements with a value stand on one line, while the empty section elements open and close on
    // separate lines. The expected bytes of each step in the round trip come from here, so a
    // change in how the base step is written has to be followed here.
    return L"<step>\r\n<stepNo>" + std::to_wstring(stepNo) + L"</stepNo>\r\n<indentLevel>" +
        std::to_wstring(indentLevel) +
        L"</indentLevel>\r\n<nonFatalException>0</nonFatalException>\r\n" +
        Lines({L"<sectionExpanded>", L"</sectionExpanded>", L"<inputCoefficients>", L"</inputCoefficients>",
               L"<outputCoefficients>", L"</outputCoefficients>", L"</step>"});
}

// Replaces the first occurrence only and returns the bytes unchanged when there is none. The
// search text therefore has to be long enough to be found first at the intended place, hence the
// whole opening tag in front of the version number.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const std::size_t at = bytes.find(from);
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

// ---- Round trip ----

TEST_F(KvTestXmlTest, BodyIsWrittenToTheByteAndReadsBackWhole) {
    KvTest test;
    fill(test);
    // Writes one run by itself. Its bytes go into the expected text as they are, so this test
    // fixes the frame around the runs and not their content. The run element's own tags are added
    // below, because the run does not write them.
    const auto runBytes = [&](std::size_t index) {
        return writeFile([&](const auto& file) { test.runs()[index]->writeXml(file); });
    };
    const std::string run = runBytes(0);
    const std::string secondRun = runBytes(1);
    bool closed = false;
    const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(test.writeXml(file)); }, &closed);
    ASSERT_TRUE(closed);
    // The version goes up before its element is written: one save takes a new test from 1 to 2,
    // and the same 2 stands in the expected bytes.
    EXPECT_EQ(test.version(), 2);
    // The order of the elements is part of the format; the reader insists on the step list coming
    // first. Variable values are written with twelve decimals, so 5.0 becomes 5.000000000000,
    // while rawValue holds the text as it was set. Batch has no number and is written as zero.
    const std::string expected = Utf16Bytes(Lines({
                                     L"<steps>",
                                     L"<stepType>KvPreTestStep</stepType>",
                                 })) +
                                 Utf16Bytes(BareStep(1, 0)) +
                                 Utf16Bytes(Lines({
                                     L"<stepType>KvPostTestStep</stepType>",
                                 })) +
                                 Utf16Bytes(BareStep(2, 1)) +
                                 Utf16Bytes(Lines({
                                     L"</steps>",
                                     L"<templateSteps>",
                                     L"<stepType>KvSampleStep</stepType>",
                                 })) +
                                 Utf16Bytes(BareStep(-1, 0)) +
                                 Utf16Bytes(Lines({
                                     L"</templateSteps>",
                                     L"<dataViewColInfos>",
                                     L"<type>1</type>",
                                     L"<sorted>2</sorted>",
                                     L"<canBeMoved>0</canBeMoved>",
                                     L"<hasUnitsDisplay>0</hasUnitsDisplay>",
                                     L"<label>Peak</label>",
                                     L"<colWidth>120</colWidth>",
                                     L"<alwaysSortable>1</alwaysSortable>",
                                     L"<alignment>-1</alignment>",
                                     L"<specialCheckFunctionNo>0</specialCheckFunctionNo>",
                                     L"<stepNo>3</stepNo>",
                                     L"<type>0</type>",
                                     L"<sorted>0</sorted>",
                                     L"<canBeMoved>1</canBeMoved>",
                                     L"<hasUnitsDisplay>1</hasUnitsDisplay>",
                                     L"<label>Note</label>",
                                     L"<colWidth>200</colWidth>",
                                     L"<alwaysSortable>0</alwaysSortable>",
                                     L"<alignment>0</alignment>",
                                     L"<specialCheckFunctionNo>2</specialCheckFunctionNo>",
                                     L"<stepNo>-1</stepNo>",
                                     L"</dataViewColInfos>",
                                     L"<nextRunNo>8</nextRunNo>",
                                     L"<maxRuns>30</maxRuns>",
                                     L"<lastRunOn>15/12/26 12:00</lastRunOn>",
                                     L"<graphType>3</graphType>",
                                     L"<version>2</version>",
                                     L"<isTemplate>1</isTemplate>",
                                     L"<oldIsTemplate>2</oldIsTemplate>",
                                     L"<runs>",
                                     L"<run>",
                                 })) +
                                 run +
                                 Utf16Bytes(Lines({
                                     L"</run>",
                                     L"<run>",
                                 })) +
                                 secondRun +
                                 Utf16Bytes(Lines({
                                     L"</run>",
                                     L"</runs>",
                                     L"<variables>",
                                     L"<variable><name>Count</name>",
                                     L"<value>5.000000000000</value>",
                                     L"<rawValue>5</rawValue>",
                                     L"</variable>",
                                     L"<variable><name>Batch</name>",
                                     L"<value>0.000000000000</value>",
                                     L"<rawValue>L-7</rawValue>",
                                     L"</variable>",
                                     L"</variables>",
                                 }));
    EXPECT_EQ(bytes, expected);

    // A new object, so that whatever is found in it below came from the bytes or from its
    // defaults.
    KvTest back;
    ASSERT_TRUE(back.readXml(parse(bytes)));
    ASSERT_EQ(back.steps().size(), 2u);
    EXPECT_EQ(back.steps()[0]->className(), L"KvPreTestStep");
    EXPECT_EQ(back.steps()[1]->stepNumber(), 2);
    EXPECT_EQ(back.steps()[1]->indentLevel(), 1);
    EXPECT_EQ(Stored(back.steps()[1]).missingAdded, 1);
    ASSERT_EQ(back.templateSteps().size(), 1u);
    EXPECT_EQ(back.templateSteps()[0]->className(), L"KvSampleStep");
    EXPECT_EQ(Stored(back.templateSteps()[0]).missingAdded, 0) << "template steps are read as stored";
    EXPECT_EQ(back.dataViewColInfos(), test.dataViewColInfos());
    EXPECT_EQ(back.nextRunNo(), 8);
    EXPECT_EQ(back.maxRuns(), 30);
    EXPECT_EQ(back.lastRunOn(), L"15/12/26 12:00");
    EXPECT_EQ(back.graphType(), 3);
    EXPECT_EQ(back.isTemplate(), 1);
    EXPECT_EQ(back.oldIsTemplate(), 2);
    EXPECT_TRUE(back.stopped()) << "a test with a stored run has been run";
    ASSERT_EQ(back.runs().size(), 2u);
    EXPECT_EQ(back.runs()[0]->getRunNo(), 7);
    EXPECT_EQ(back.runs()[1]->getRunNo(), 8);
    EXPECT_EQ(back.variableNameList(), (std::vector<std::wstring>{L"Count", L"Batch"}));
    EXPECT_EQ(back.variableValues(), (std::vector<double>{5.0, 0.0}));
    EXPECT_EQ(back.variableTexts(), (std::vector<std::wstring>{L"5", L"L-7"}));

    // The copy read version 2, and saving it makes that 3. Putting 3 into the first bytes and
    // comparing the whole shows that nothing else changed on the way through reading and writing.
    EXPECT_EQ(write(back), Replaced(bytes, Utf16Bytes(L"<version>2<"), Utf16Bytes(L"<version>3<")))
        << "each full save counts once";
    write(test);
    write(test);
    // The save at the start left the version at 2, and the two writes above bring it to 4. Saving
    // the copy did not touch this object.
    EXPECT_EQ(test.version(), 4) << "two full saves count two";
}

TEST_F(KvTestXmlTest, OneRunIsWrittenWithoutCountingASave) {
    KvTest test;
    fill(test);
    // A third run, so that index 2 is valid and selects a run which is neither the first nor one
    // that fill made.
    test.runs().push_back(numberedRun(9));
    const std::string all = write(test);
    // The second argument is an index into the runs and not a run number: 2 selects the run
    // numbered 9. Unlike writeXml, this call leaves the version at the 2 of the full save before
    // it.
    const std::string one = writeFile([&](const auto& file) { EXPECT_TRUE(test.writeXmlBody(file, 2)); });
    EXPECT_EQ(test.version(), 2);
    KvTest back;
    ASSERT_TRUE(back.readXml(parse(one)));
    ASSERT_EQ(back.runs().size(), 1u);
    EXPECT_EQ(back.runs()[0]->getRunNo(), 9);
    EXPECT_EQ(back.version(), 2);

    // With three runs, the indexes 0 to 2 select a run, and 3 is the first one past the end. A
    // refused index must be noticed before the first byte goes out, so the file stays empty.
    for (const std::int32_t index : {-2, 3}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(
            writeFile([&](const auto& file) { EXPECT_FALSE(test.writeXmlBody(file, index)); }).empty());
        EXPECT_EQ(test.version(), 2);
    }
    // Both texts hold version 2, so the difference comes from the runs that were written and not
    // from a save being counted.
    EXPECT_NE(all, one);
}

// ---- Reading what older or smaller files hold ----

TEST_F(KvTestXmlTest, MissingPartsKeepTheirDefaultsAndStoredColumnsFollowTheReadingRules) {
    KvTest test;
    // Set before reading to show that a variables element replaces the list: Old is gone
    // afterwards. When a load fails, the same variable stays.
    test.setVariableValue(L"Old", 1.0);
    ASSERT_TRUE(test.readXml(parse(
        Utf16Bytes(L"<steps></steps>"
                   L"<dataViewColInfos>"
                   L"<type>7</type><label>Comment</label><specialCheckFunctionNo>0</specialCheckFunctionNo>"
                   L"<type>1</type><sorted>2</sorted><label>Peak</label>"
                   L"</dataViewColInfos>"
                   L"<nextRunNo>4</nextRunNo><version>9</version>"
                   L"<runs></runs>"
                   L"<variables><variable><name>A</name><value>1,5</value><rawValue>x</rawValue></variable>"
                   L"<variable><name>B</name></variable></variables>"))));
    // The column elements follow one another without an element around each column, so a type
    // element begins the next one. The first column is stored with type 7 and check function 0 but
    // comes back as type 3 with function 2. The second keeps its stored values, and fields that
    // are not stored take the defaults of DataViewColInfo.
    DataViewColInfo comment;
    comment.type = 3;
    comment.label = L"Comment";
    comment.specialCheckFunctionNo = 2;
    DataViewColInfo peak;
    peak.type = 1;
    peak.sorted = 2;
    peak.label = L"Peak";
    EXPECT_EQ(test.dataViewColInfos(), (std::vector<DataViewColInfo>{comment, peak}));
    EXPECT_EQ(test.nextRunNo(), 4);
    // Neither maxRuns nor graphType is in the body, so 25 and 2 are the values a new KvTest starts
    // with.
    EXPECT_EQ(test.maxRuns(), 25);
    EXPECT_EQ(test.graphType(), 2);
    EXPECT_EQ(test.version(), 9);
    EXPECT_FALSE(test.stopped()) << "no stored run";
    EXPECT_EQ(test.variableNameList(), (std::vector<std::wstring>{L"A", L"B"}));
    // A decimal comma is read like a point, so 1,5 gives 1.5. Variable B has only a name and gets
    // 0.0 and an empty text.
    EXPECT_EQ(test.variableValues(), (std::vector<double>{1.5, 0.0}));
    EXPECT_EQ(test.variableTexts(), (std::vector<std::wstring>{L"x", L""}));

    KvTest bare;
    // Only the step list is given before the counter, which shows that the template steps,
    // columns, runs and variables may all be absent. When the test is saved again, empty template
    // steps and columns leave no element behind.
    ASSERT_TRUE(bare.readXml(parse(Utf16Bytes(L"<steps></steps><nextRunNo>3</nextRunNo>"))));
    EXPECT_EQ(bare.nextRunNo(), 3);
    EXPECT_TRUE(bare.runs().empty());
    const std::string written = write(bare);
    EXPECT_EQ(written.find(Utf16Bytes(L"templateSteps")), std::string::npos);
    EXPECT_EQ(written.find(Utf16Bytes(L"dataViewColInfos")), std::string::npos);
}

TEST_F(KvTestXmlTest, ImportedRunsWithoutANumberAreDroppedUnlessTheSettingKeepsThem) {
    // The first run has no number coefficient and counts as run 0; the second is written with
    // number 4. The setting decides whether the first one survives the load.
    const std::string runs = Utf16Bytes(L"<steps></steps><runs><run><visible>1</visible></run>") +
                             Utf16Bytes(L"<run>") +
                             writeFile([&](const auto& file) { numberedRun(4)->writeXml(file); }) +
                             Utf16Bytes(L"</run></runs><variables></variables>");
    struct Case {
        const char* ini;
        std::vector<std::int32_t> runNumbers;
    };
    // Without an entry the runs are removed just as with 1; only an explicit 0 keeps the run
    // without a number.
    const Case cases[] = {
        {"", {4}},
        {"[Test]\nRemoveImportedRuns=1\n", {4}},
        {"[Test]\nRemoveImportedRuns=0\n", {0, 4}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.ini);
        // The setting has to be on disk before the body is read, because the runs are sorted out
        // during the load. Each pass overwrites the file of the one before.
        writeDataFile("Settings/Vantrel.ini", entry.ini);
        KvTest test;
        ASSERT_TRUE(test.readXml(parse(runs)));
        std::vector<std::int32_t> runNumbers;
        for (const KvRunPtr& run : test.runs())
            runNumbers.push_back(run->getRunNo());
        EXPECT_EQ(runNumbers, entry.runNumbers);
        EXPECT_TRUE(test.stopped());
    }
}

// ---- Malformed bodies ----

TEST_F(KvTestXmlTest, MalformedBodyAnswersFalseWithWhatWasReadBeforeKept) {
    // The step list is left open on purpose: each case goes on inside it or closes it itself.
    const std::wstring preTest = L"<steps><stepType>KvPreTestStep</stepType><step><stepNo>1</stepNo></step>";
    const std::string goodRun = Utf16Bytes(L"<run>") +
                                writeFile([&](const auto& file) { numberedRun(3)->writeXml(file); }) +
                                Utf16Bytes(L"</run>");
    // The last two numbers are what the test still holds after the failed read, since what was
    // read before the fault is not rolled back.
    struct Case {
        const char* name;
        std::wstring before;
        bool goodRunBetween;
        std::wstring after;
        std::size_t steps;
        std::size_t runs;
    };
    // Each body breaks at a different depth. In the last one the good run between the two texts is
    // kept and the run with the unknown coefficient is not, giving one step and one run. Reading
    // ends there, so the variable New that follows is never taken over.
    const Case cases[] = {
        {"no step list first", L"<variables></variables>", false, L"", 0, 0},
        {"a step without its type", L"<steps><step></step></steps>", false, L"", 0, 0},
        {"a type without its step", preTest + L"<stepType>KvPostTestStep</stepType></steps>", false, L"", 1,
         0},
        {"a type before another element",
         preTest + L"<stepType>KvPostTestStep</stepType><stepNo>2</stepNo></steps>", false, L"", 1, 0},
        {"a stray template step", preTest + L"</steps><templateSteps><step></step></templateSteps>", false,
         L"", 1, 0},
        {"a stray element among the columns",
         preTest + L"</steps><dataViewColInfos><type>1</type><width>3</width></dataViewColInfos>", false, L"",
         1, 0},
        {"a run with an unknown coefficient", preTest + L"</steps><runs>", true,
         L"<run><coefficientType>KvNoSuchCoefficient</coefficientType><coefficient></coefficient></run></"
         L"runs>"
         L"<variables><variable><name>New</name></variable></variables>",
         1, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        KvTest test;
        test.setVariableValue(L"Old", 1.0);
        const std::string bytes = Utf16Bytes(entry.before) +
                                  (entry.goodRunBetween ? goodRun : std::string()) + Utf16Bytes(entry.after);
        EXPECT_FALSE(test.readXml(parse(bytes)));
        EXPECT_EQ(test.steps().size(), entry.steps);
        EXPECT_EQ(test.runs().size(), entry.runs);
        EXPECT_EQ(test.variableNameList(), (std::vector<std::wstring>{L"Old"})) << "the variables stay";
    }
}

TEST_F(KvTestXmlTest, AnUnknownStepTypeFailsTheLoadAsAnEmptyPointer) {
    KvTest test;
    const std::string bytes =
        Utf16Bytes(L"<steps><stepType>KvPreTestStep</stepType><step><stepNo>1</stepNo></step>"
                   L"<stepType>KvNoSuchStep</stepType><step></step></steps>");
    // An unknown step type raises an exception, unlike an unknown coefficient type in a run, which
    // makes readXml answer false. Callers of readXml have to be ready for both.
    EXPECT_THROW(test.readXml(parse(bytes)), BaseException);
    EXPECT_EQ(test.steps().size(), 1u) << "what was read before stays";
}

TEST_F(KvTestXmlTest, WritingAnswersFalseWhenAStepOrTheFileFails) {
    KvTest test;
    fill(test);
    // This file object was never opened, so writing to it fails and writeXml has to pass that on.
    const SmartCountedPtr<NimbralOSFileForWriting> broken(new NimbralOSFileForWriting);
    EXPECT_FALSE(test.writeXml(broken));

    // Placed between the two good steps. The type element goes out before the step's own body, so
    // KvTellStep is still found in the cut text, while the closing tag of the list is not.
    test.steps().insert(test.steps().begin() + 1, KvTestStepPtr(new FailingWriterStep));
    const std::string cut = writeFile([&](const auto& file) { EXPECT_FALSE(test.writeXml(file)); });
    EXPECT_NE(cut.find(Utf16Bytes(L"<stepType>KvTellStep</stepType>")), std::string::npos);
    EXPECT_EQ(cut.find(Utf16Bytes(L"</steps>")), std::string::npos) << "writing stops at the failed step";
}

// ---- Data-step groups ----

TEST_F(KvTestXmlTest, GroupColumnsGoWithTheFirstColumnOfEachMember) {
    const auto labels = [](KvTest& test) {
        std::vector<std::wstring> shown;
        for (const DataViewColInfo& column : test.dataViewColInfos())
            shown.push_back(column.label);
        return shown;
    };
    // The columns differ in their label alone, so the label must be what ties a column to a
    // coefficient here.
    const auto columns = [](std::initializer_list<const wchar_t*> names) {
        std::vector<DataViewColInfo> made;
        for (const wchar_t* name : names)
            made.push_back({1, 0, true, true, name, 100, true, 1, 0, -1});
        return made;
    };
    const std::initializer_list<const wchar_t*> held = {L"CoefA1", L"CoefB", L"CoefA2",
                                                        L"CoefA1", L"CoefU", L"Text"};

    // The members of a group are looked up in the results of a data step. Without such a step
    // there is nothing to match, and all six columns stay.
    KvTest withoutDataStep;
    withoutDataStep.dataViewColInfos() = columns(held);
    withoutDataStep.removeGroupColumns(Coefficient(L"CoefA1", L"", L"G"));
    EXPECT_EQ(labels(withoutDataStep).size(), 6u);

    KvTest test;
    test.steps() = {test.createStep(L"KvDataStep")};
    const KvCoefficientPtr a1 = Coefficient(L"CoefA1", L"", L"G");
    const KvCoefficientPtr ungrouped = Coefficient(L"CoefU", L"");
    Stored(test.steps()[0]).results = {a1, Coefficient(L"CoefB", L"", L"H"),
                                       Coefficient(L"CoefA2", L"", L"G"), ungrouped,
                                       Coefficient(L"CoefG", L"", L"g")};
    test.dataViewColInfos() = columns(held);
    test.removeGroupColumns(ungrouped);
    EXPECT_EQ(labels(test).size(), 6u) << "a coefficient without a group has no group columns";
    // Group G holds CoefA1 and CoefA2. Each loses its first column, the ones at 0 and 2 of the
    // six, while the second CoefA1 column at 3 stays. CoefB belongs to H and is left alone.
    test.removeGroupColumns(a1);
    EXPECT_EQ(labels(test), (std::vector<std::wstring>{L"CoefB", L"CoefA1", L"CoefU", L"Text"}));
}

// ---- Gauge length before a start ----

TEST_F(KvTestXmlTest, GaugeLengthCheckOfTheExactExtensometer) {
    writeDataFile("Settings/Vantrel.ini", "[Hardware]\nTTLExtEnable=1\nTTLExtLength=25.4\n");
    // The expected text comes from the display format manager, so the test does not depend on how
    // a distance is shown. It is the gauge length of the sample, 25.5, that is reported, and not
    // the 25.4 of the setting.
    const std::wstring mismatch = ZendalDisplayFormatManager::instance().formatDistance(25.5, {}, -1, true);
    ASSERT_FALSE(mismatch.empty());
    struct Case {
        const char* name;
        bool sampleStep;
        const wchar_t* extensometer; // null: no such coefficient
        const wchar_t* gaugeLength;  // null: no such coefficient
        bool matches;
        std::wstring out;
    };
    // False has two meanings, and the text tells them apart: it is replaced only when there is a
    // gauge length and it differs from the setting. With no sample step or no usable length it
    // stays as it was. Without a choice of the exact extensometer the length does not matter, so
    // 10 against 25.4 still matches.
    const Case cases[] = {
        {"no sample step", false, nullptr, nullptr, false, L"kept"},
        {"no extensometer choice", true, nullptr, L"10", true, L"kept"},
        {"any extensometer", true, L"ExtensometerAny", L"10", true, L"kept"},
        {"exact without a gauge length", true, L"ExtensometerExact", nullptr, false, L"kept"},
        {"exact with an empty gauge length", true, L"ExtensometerExact", L"", false, L"kept"},
        {"exact with the unset gauge length", true, L"ExtensometerExact", L"1000000000000.0", false, L"kept"},
        {"exact and equal", true, L"ExtensometerExact", L"25.4", true, L"kept"},
        {"exact and different", true, L"ExtensometerExact", L"25.5", false, mismatch},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        KvTest test;
        test.steps() = {test.createStep(L"KvPreTestStep")};
        if (entry.sampleStep) {
            const KvTestStepPtr sample = test.createStep(L"KvSampleStep");
            // A null leaves the coefficient out altogether, which is a different case from a
            // coefficient with an empty value.
            if (entry.extensometer)
                sample->inputCoefficients().push_back(Coefficient(L"CoefExtensometer", entry.extensometer));
            if (entry.gaugeLength)
                sample->inputCoefficients().push_back(Coefficient(L"CoefShapeGaugeLength", entry.gaugeLength));
            test.steps().push_back(sample);
        }
        std::wstring out = L"kept";
        EXPECT_EQ(test.extensometerGaugeLengthMatches(out), entry.matches);
        EXPECT_EQ(out, entry.out);
    }
}

} // namespace

namespace {

// ---- Tests made from templates ----

TEST_F(KvTestXmlTest, TemplateStepsBecomeTheStepsUnlessTheSettingShowsThemAsTheyAre) {
    struct Case {
        const char* ini;
        bool withTemplateSteps;
        bool converted;
    };
    // Only the value 1 keeps the template as it is; a missing entry converts just like 0. The last
    // case has no template steps, so there is nothing to convert to and the ordinary steps must
    // stay.
    const Case cases[] = {
        {"", true, true},
        {"[Options]\nDisplayConvertedTestSteps=0\n", true, true},
        {"[Options]\nDisplayConvertedTestSteps=1\n", true, false},
        {"", false, false},
    };
    for (const Case& entry : cases) {
        // Two cases have the same empty ini text, so the trace also says whether there were
        // template steps.
        SCOPED_TRACE(std::string(entry.ini) + (entry.withTemplateSteps ? "with" : "without"));
        writeDataFile("Settings/Vantrel.ini", entry.ini);
        KvTest test;
        fill(test);
        if (!entry.withTemplateSteps)
            test.templateSteps().clear();
        // Copies of the pointers, taken before the call, so that the checks below can compare the
        // step objects themselves and not just their content.
        const std::vector<KvTestStepPtr> steps = test.steps();
        const std::vector<KvTestStepPtr> templateSteps = test.templateSteps();
        test.convertFromTemplate();
        if (!entry.converted) {
            EXPECT_EQ(test.steps(), steps);
            EXPECT_EQ(test.templateSteps(), templateSteps);
            EXPECT_EQ(test.isTemplate(), 1);
            EXPECT_EQ(test.oldIsTemplate(), 2);
            EXPECT_EQ(test.runs().size(), 2u);
            EXPECT_EQ(test.nextRunNo(), 8);
            continue;
        }
        EXPECT_EQ(test.steps(), templateSteps) << "the same step objects";
        EXPECT_TRUE(test.templateSteps().empty());
        // The old flag moves into isTemplate and is then cleared: the 1 and 2 set by fill become 2
        // and 0. The runs belonged to the former steps, so they go as well, and numbering falls
        // from 8 back to 1.
        EXPECT_EQ(test.isTemplate(), 2);
        EXPECT_EQ(test.oldIsTemplate(), 0);
        EXPECT_TRUE(test.runs().empty());
        EXPECT_EQ(test.nextRunNo(), 1);
    }
}

} // namespace
