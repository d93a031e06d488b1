// The blank test and the six built-in templates: what each builds, the direction it stamps, the file it
// saves as, and the Coordinator's hook that builds them.

#include "FilesTestSupport.h"

#include "CoordinatorHost.h"
#include "DisplayFormatManager.h"
#include "InstallTestBuilder.h"
#include "KvDataStep.h"
#include "KvScope.h"
#include "MinMaxSuperCoefficient.h"
#include "PeakValleySuperCoefficient.h"
#include "StepClassNames.h"
#include "StepMakers.h"
#include "TestDefinitionFile.h"
#include "TestTemplates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The two values of a value holder's textType() that the direction test looks at; input
// coefficients of other kinds are passed over there.
constexpr std::int32_t kLoadKind = 1;
constexpr std::int32_t kDistanceKind = 2;

// The saved file as UTF-8 text with LF line ends, the form the golden files are kept in.
std::string AsGoldenText(const std::string& bytes) {
    // The first two bytes, where a UTF-16 file carries its byte order mark, are cut off before
    // decoding. substr throws std::out_of_range for fewer than two bytes, so an empty save ends
    // the test with an exception, not with a text difference.
    std::string text = Vantrel::Text::ToUtf8(Vantrel::Text::FromUtf16LeBytes(bytes.substr(2)));
    std::string lines;
    // A carriage return is dropped wherever it stands, so "\r\n" becomes "\n" and a stray "\r" in
    // a saved file goes unseen by the comparison.
    for (const char c : text)
        if (c != '\r')
            lines += c;
    return lines;
}

// Empty when the text equals tests/ui/builder/golden/<name>.txt; VANTREL_WRITE_GOLDEN=1 writes it instead.
std::string CompareWithGoldenText(const std::string& text, const std::string& name) {
    const std::string path = std::string(VANTREL_GOLDEN_DIR) + "/" + name + ".txt";
    const char* write = std::getenv("VANTREL_WRITE_GOLDEN");
    // Only the exact value "1" writes; "0", "true" or an unset variable compares. A writing run
    // returns the empty string, so it passes whatever was built, and the new golden text has to be
    // read through before it is kept.
    if (write && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return {};
    }
    // Both directions use binary mode so that no platform translates line ends. A golden file that
    // does not exist reads as an empty string and so shows up as a difference.
    std::ifstream in(path, std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (golden == text)
        return {};
    return "differs from " + path + ":\n" + text;
}

class TestTemplatesTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        // The step and curve makers go in after the base fixture is up. The tests depend on them:
        // steps and coefficients are made from class names, here and in FreshLoadType.
        InstallStepMakers();
        InstallCurveAnalysisMakers();
    }
    void TearDown() override {
        // The builder hook is static and would outlive the test that installed it, so it is
        // emptied here before the base fixture is taken down.
        CoordinatorHost::setTemplateTestBuilder({});
        FilesFixture::TearDown();
    }
};

// Labels in column order with the run-number column included, so a test with two results gives
// three labels.
std::vector<std::wstring> ColumnLabels(KvTest& test) {
    std::vector<std::wstring> labels;
    for (const DataViewColInfo& column : test.dataViewColInfos())
        labels.push_back(column.label);
    return labels;
}

// Each case goes through the same path: build by command, check the test in memory, save it,
// compare the file. The blank test is built last, over the remains of the cycle template.
TEST_F(TestTemplatesTest, EachTemplateAndTheBlankTestIsBuiltAsItsTableSaysAndSavesAsItsGoldenFile) {
    struct Case {
        const wchar_t* command;
        const char* golden;
        // The number isTemplate() must return, 1 to 6 in table order; the blank test has 0.
        std::int32_t isTemplate;
        std::vector<std::wstring> steps;
        std::vector<std::wstring> columns; // after the run-number column
        // True for the two spring templates. It decides which of the two mode buttons must be on,
        // and it also skips the curve-result checks, which do not apply to spring coefficients.
        bool heightMode;
        const wchar_t* selectedResult; // null: the data step selects none
    };
    const std::wstring spring[] = {
        L"KvSpringRateDiscoveredCoefficient", L"KvSpringConstantDiscoveredCoefficient",
        L"KvInitialTensionDiscoveredCoefficient", L"KvFreeLengthDiscoveredCoefficient",
        L"KvSolidLengthDiscoveredCoefficient"};
    // The expected labels come from freshly made coefficients, so a reworded label needs no change
    // here. The order of the class names is the expected order of the columns.
    std::vector<std::wstring> springLabels;
    for (const std::wstring& name : spring)
        springLabels.push_back(CreateCoefficientByClassName(name)->label());
    // The two spring rows differ in command, golden file and number alone. The break row is the
    // one that expects a selected result, the second of its two.
    const std::vector<Case> cases = {
        {L"LoadTemplate",
         "LoadTemplate",
         1,
         {L"KvPreTestLoadTemplateStep", L"KvGenericTestLoadTemplateStep", L"KvDataStep", L"KvPostTestStep"},
         {L"L", L"D"},
         false,
         nullptr},
        {L"DistanceTemplate",
         "DistanceTemplate",
         2,
         {L"KvPreTestDistanceTemplateStep", L"KvGenericTestDistanceTemplateStep", L"KvDataStep",
          L"KvPostTestStep"},
         {L"L", L"D"},
         false,
         nullptr},
        {L"BreakTemplate",
         "BreakTemplate",
         3,
         {L"KvPreTestBreakTemplateStep", L"KvGenericTestBreakTemplateStep", L"KvDataStep", L"KvPostTestStep"},
         {MinMaxSuperCoefficient(1, 1, false, L"TbMinMax").label(), L"D@Lmax"},
         false,
         L"D@Lmax"},
        {L"SpringTemplateCompression",
         "SpringTemplateCompression",
         4,
         {L"KvPreTestSpringTemplateStep", L"KvGenericTestSpringTemplateStep", L"KvDataStep",
          L"KvPostTestStep"},
         springLabels,
         true,
         nullptr},
        {L"SpringTemplateTension",
         "SpringTemplateTension",
         5,
         {L"KvPreTestSpringTemplateStep", L"KvGenericTestSpringTemplateStep", L"KvDataStep",
          L"KvPostTestStep"},
         springLabels,
         true,
         nullptr},
        {L"CycleTemplate",
         "CycleTemplate",
         6,
         {L"KvPreTestCycleTemplateStep", L"KvGenericTestCycleTemplateStep", L"KvDataStep", L"KvPostTestStep"},
         {L"\u0394Lp", L"\u0394Dp"},
         false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        BuildTemplateTestForCommand(c.command);
        // A failed assertion leaves the whole test, not just this case, since the next line
        // dereferences the pointer; the remaining templates are then not tried.
        ASSERT_TRUE(gKvTestPtr);
        KvTest& test = *gKvTestPtr;
        EXPECT_EQ(test.isTemplate(), c.isTemplate);
        EXPECT_EQ(StepClasses(test), c.steps);
        // Step numbers count from 1 while the list counts from 0, so the four steps of a template
        // carry 1 to 4.
        for (std::size_t index = 0; index < test.steps().size(); ++index)
            EXPECT_EQ(test.steps()[index]->stepNumber(), static_cast<std::int32_t>(index) + 1);
        ASSERT_TRUE(test.getSelectedStep());
        EXPECT_EQ(test.getSelectedStep(), test.steps()[1]) << "the generic step ends up selected";
        EXPECT_EQ(DisplayFormatManager::isHeightModeButton(), c.heightMode);
        EXPECT_EQ(DisplayFormatManager::isDistanceModeButton(), !c.heightMode);

        // The run-number column is put in front of the case's own columns, so result 0 belongs to
        // column 1, result 1 to column 2 and so on.
        std::vector<std::wstring> columns = {L"CoefRunNo"};
        columns.insert(columns.end(), c.columns.begin(), c.columns.end());
        EXPECT_EQ(ColumnLabels(test), columns);
        EXPECT_EQ(test.dataViewColInfos().front(), KvTest::runNumberColumn());
        auto* const data = dynamic_cast<KvDataStep*>(test.findDataStep());
        ASSERT_TRUE(data);
        const std::vector<KvCoefficientPtr>& results = *data->dataCoefficients();
        // This must stop the test on a mismatch, because the loop below uses one index for the
        // results and for the expected columns.
        ASSERT_EQ(results.size(), c.columns.size());
        for (std::size_t index = 0; index < results.size(); ++index) {
            const KvCoefficient& result = *results[index];
            EXPECT_EQ(result.label(), c.columns[index]);
            // The stored column must equal one made afresh from the result, so that label and
            // column settings cannot drift apart.
            EXPECT_EQ(test.dataViewColInfos()[index + 1], KvTest::valueColumnFor(result));
            if (c.heightMode)
                continue;
            // Curve results: taken while the test held one step, shown everywhere but on the graph.
            EXPECT_EQ(result.getModeGraph(), L"No");
            EXPECT_EQ(result.getModeResults(), L"Yes");
            EXPECT_EQ(result.getModeDataView(), L"Yes");
            EXPECT_EQ(result.getScope(0)->field().toInt(), 1);
            // Break and cycle results are also checked for a second scope; for the load and
            // distance templates just the first is read.
            if (c.isTemplate == 3 || c.isTemplate == 6) {
                EXPECT_EQ(result.getScope(1)->field().toInt(), 1) << "the end scope";
            }
        }
        // The data step reports -1 when nothing is selected. For the break template the index must
        // lead to "D@Lmax", which is entry 1.
        if (c.selectedResult)
            EXPECT_EQ(results[static_cast<std::size_t>(data->selectedIndex())]->label(), c.selectedResult);
        else
            EXPECT_EQ(data->selectedIndex(), -1);
        // The cycle labels are written with a Greek delta and the ids in plain letters, so the ids
        // get a check of their own.
        if (c.isTemplate == 6) {
            EXPECT_EQ(results[0]->getCoefficientId().text(), L"CoefDlp");
            EXPECT_EQ(results[1]->getCoefficientId().text(), L"CoefDdp");
        }

        const std::wstring name = Vantrel::Text::FromUtf8(c.golden) + L".vnttestdef";
        // The file is read back on the next line, so a failed save must end the test here.
        ASSERT_TRUE(SaveCurrentTest(gKvTestPtr, name, true));
        EXPECT_EQ(CompareWithGoldenText(AsGoldenText(bytesOf(dataPath("Tests/") + name)), c.golden), "");
    }

    const KvTestPtr blank = CreateNewBlankTest();
    EXPECT_EQ(blank, gKvTestPtr);
    EXPECT_EQ(StepClasses(*blank),
              (std::vector<std::wstring>{L"KvPreTestStep", L"KvDataStep", L"KvPostTestStep"}));
    // The template before this one left a 6 on its own test; the blank one must not carry a
    // template number over.
    EXPECT_EQ(blank->isTemplate(), 0);
    EXPECT_TRUE(blank->dataViewColInfos().empty());
    // This has to be read before the save, which builds the columns and clears the flag.
    EXPECT_TRUE(blank->dataViewColumnsNeedRebuild());
    ASSERT_TRUE(SaveCurrentTest(blank, L"Blank.vnttestdef", true));
    EXPECT_FALSE(blank->dataViewColumnsNeedRebuild()) << "the first save builds the columns";
    EXPECT_FALSE(blank->dataViewColInfos().empty());
    EXPECT_EQ(CompareWithGoldenText(AsGoldenText(bytesOf(dataPath("Tests/Blank.vnttestdef"))), "BlankTest"),
              "");
}

// The load type the step's coefficient has when the step is new; -1 when it cannot be told.
std::int32_t FreshLoadType(const KvTestStep& step, std::size_t index) {
    // A second step of the same class serves as the reference. The comparison holds because a
    // coefficient has the same index in the template's step and in the fresh one.
    const KvTestStepPtr fresh = CreateStepByTypeName(step.className());
    // The -1 differs from both directions in use, so a distance that cannot be looked up is not
    // skipped by the caller: it is compared with -1.
    if (!fresh || fresh->inputCoefficients().size() <= index)
        return -1;
    return fresh->inputCoefficients()[index]->getLoadType();
}

TEST_F(TestTemplatesTest, TheDirectionGoesIntoLoadsAndDistancesAndTheSpringTemplatesStampLoadsOnly) {
    struct Case {
        // The builders are called directly here, without the command text that the other tests go
        // through.
        void (*build)();
        std::int32_t direction;
        bool distancesToo;
    };
    const Case cases[] = {
        {BuildLoadTemplateTest, 1, true},           {BuildBreakTemplateTest, 1, true},
        {BuildCycleTemplateTest, 1, true},          {BuildSpringCompressionTemplateTest, 2, false},
        {BuildSpringTensionTemplateTest, 1, false},
    };
    // Every load must carry the case's direction. Distances must carry it too where distancesToo
    // is set, and otherwise must still have the load type of a fresh step.
    for (const Case& c : cases) {
        c.build();
        int loads = 0;
        int distancesKept = 0;
        for (const KvTestStepPtr& step : gKvTestPtr->steps()) {
            const std::vector<KvCoefficientPtr>& coefficients = step->inputCoefficients();
            for (std::size_t index = 0; index < coefficients.size(); ++index) {
                const KvCoefficient& coefficient = *coefficients[index];
                const std::int32_t kind = coefficient.valueHolder()->textType();
                const std::string where =
                    Vantrel::Text::ToUtf8(step->className() + L" " + coefficient.label());
                if (kind == kLoadKind) {
                    ++loads;
                    EXPECT_EQ(coefficient.getLoadType(), c.direction) << where;
                } else if (kind == kDistanceKind && c.distancesToo) {
                    EXPECT_EQ(coefficient.getLoadType(), c.direction) << where;
                } else if (kind == kDistanceKind && FreshLoadType(*step, index) != c.direction) {
                    ++distancesKept;
                    EXPECT_EQ(coefficient.getLoadType(), FreshLoadType(*step, index)) << where;
                }
            }
        }
        EXPECT_GT(loads, 0) << "a template with no load to stamp proves nothing";
        // The count is demanded for direction 2 alone; with direction 1 the distances may all
        // start out with that value, and none would be counted.
        if (c.direction == 2) {
            EXPECT_GT(distancesKept, 0) << "the compression template's distances keep their own load type";
        }
    }
}

TEST_F(TestTemplatesTest, TheCoordinatorsHookBuildsByCommandAndReplacesTheCurrentTestUnsaved) {
    InstallTestBuilder();
    CoordinatorHost plainHost;
    const KvTestPtr before = MakeCounted<KvTest>();
    // The former test gets a path so that a save would leave a file behind; the missing file at
    // the end then shows that none took place.
    before->setFilePath(dataPath("Tests/Before.vnttestdef"));
    gKvTestPtr = before;

    plainHost.buildTemplateTest(L"NoSuchTemplate");
    EXPECT_EQ(gKvTestPtr, before) << "an unknown command changes nothing";
    plainHost.buildTemplateTest(L"BreakTemplate");
    ASSERT_TRUE(gKvTestPtr);
    EXPECT_NE(gKvTestPtr, before);
    EXPECT_EQ(gKvTestPtr->isTemplate(), 3);
    // While current, the test has two owners, this local pointer and gKvTestPtr. After the
    // replacement the local one is left, hence 1.
    EXPECT_EQ(before.useCount(), 1) << "the former test is released by the builder";
    EXPECT_FALSE(exists(dataPath("Tests/Before.vnttestdef"))) << "and never saved";
    // The same hook builds the blank test for this command: template number 0 and the pre-test,
    // data and post-test steps.
    plainHost.buildTemplateTest(L"TestsStepsMode");
    EXPECT_EQ(gKvTestPtr->isTemplate(), 0);
    EXPECT_EQ(gKvTestPtr->stepCount(), 3);
}

} // namespace
