/*
 * Tests the coefficients computed from a run's curve: input axis and result type, stored form,
 * setup from a picked peak or valley, default labels and the axis series they share. The
 * stored-form tests write a coefficient to text in memory and read it back, through a tree reader
 * for the whole element and a stream reader for the subclass fields. They need the class makers
 * and data services that their fixture installs and takes out again, since both are process-wide.
 * The run tests work on the fixture's run of 41 samples, whose load at sample 12 is 20.
 */
#include "AverageSuperCoefficient.h"
#include "CreateCoefficientByClassName.h"
#include "CurveAnalysisFixture.h"
#include "LabelWords.h"
#include "MemoryWideFile.h"
#include "NimbralOSDataServices.h"
#include "PeakValleySuperCoefficient.h"
#include "ZendiTextManager.h"
#include "RunAxisSeriesCache.h"
#include "TqhReadableXMLFile.h"
#include "ZendiTextManager.h"

namespace {

// Kinds 33 and 34 share their names with 2 and 1, so a name alone cannot restore them: 34 is
// written as LoadInputAxis and read as 1. A kind without a name gives a question mark, which reads
// as 0, the same kind as AnyInputAxis.
TEST(SuperCoefficient, InputAxisNamesMatchExactlyAndTheSecondKindsComeBackAsTheFirst) {
    struct Case {
        std::int32_t kind;
        const wchar_t* name;
        std::int32_t readBack;
    };
    const Case cases[] = {
        {0, L"AnyInputAxis", 0},         {1, L"LoadInputAxis", 1},      {2, L"DistanceInputAxis", 2},
        {4, L"StressInputAxis", 4},      {5, L"StrainInputAxis", 5},    {24, L"LperDInputAxis", 24},
        {28, L"SperSInputAxis", 28},     {29, L"LperTInputAxis", 29},   {30, L"DperTInputAxis", 30},
        {31, L"StressperTInputAxis", 31}, {32, L"StrainperTInputAxis", 32}, {33, L"DistanceInputAxis", 2},
        {34, L"LoadInputAxis", 1},       {3, L"?", 0},                  {14, L"?", 0},
        {35, L"?", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        EXPECT_EQ(InputAxisNameFromKind(test.kind), test.name);
        EXPECT_EQ(InputAxisKindFromName(test.name), test.readBack);
    }
    // Case and trailing blanks count in the comparison, and a near miss falls back to kind 0
    // instead of failing.
    EXPECT_EQ(InputAxisKindFromName(L"loadinputaxis"), 0);
    EXPECT_EQ(InputAxisKindFromName(L"LoadInputAxis "), 0);
}

TEST(SuperCoefficient, ResultTypeChoosesTheLabelPhraseAndTheLoadAnswer) {
    KvSuperCoefficient coefficient(14);
    EXPECT_EQ(coefficient.resultTypeLabel(), L"");
    EXPECT_FALSE(coefficient.isLoadResult());
    // Kind 34 carries the LoadInputAxis name as an input axis, yet as a result type it does not
    // count as a load.
    coefficient.setResultType(34);
    EXPECT_EQ(coefficient.resultTypeLabel(), PhraseTextOf(L"SuperL"));
    EXPECT_FALSE(coefficient.isLoadResult()) << "only kind 1 is a load result";
    coefficient.setResultType(1);
    EXPECT_TRUE(coefficient.isLoadResult());
    EXPECT_TRUE(coefficient.isCurveAnalysisResult());
    EXPECT_EQ(coefficient.valueHolder()->toWideString(), kUnsetValueText);
}

TEST(SuperCoefficient, CopyTakesTheResultTypeButNotThePassFlags) {
    KvSuperCoefficient source(4);
    source.setOverallResult(1);
    source.setLabel(L"Peak stress");
    KvSuperCoefficient copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.resultType(), 4);
    // The source had 1 here; the copy stays at 0 because a pass verdict belongs to the coefficient
    // that earned it.
    EXPECT_EQ(copy.overallResult(), 0);
    EXPECT_EQ(copy.label(), L"Peak stress");
    KvCoefficient plain;
    plain.setValueHolder(MakeCounted<CoefficientField>(L"Value", L"3", 1));
    copy.copyFrom(plain);
    EXPECT_EQ(copy.resultType(), 4) << "a plain coefficient has no result type to give";
}

// Factory rows of the two classes, as the program installs them, emptied again afterwards.
class StoredFormTest : public CurveAnalysisTest {
protected:
    // The previous services are remembered before the fixture's own replace them, since afterwards
    // installed() would give m_services.
    void SetUp() override {
        CurveAnalysisTest::SetUp();
        InstallCurveAnalysisMakers();
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(&m_services);
    }
    void TearDown() override {
        // m_services is a member and dies with the fixture, so the earlier services must be back
        // before that or the installed pointer would dangle.
        ZendalOSServices::install(m_previousServices);
        // A null maker empties the row for its class name. A name missing from this list would
        // leave its maker installed for the tests that follow.
        for (const wchar_t* name : {L"PeakSuperCoefficient", L"ValleySuperCoefficient", L"BreakSuperCoefficient",
                                    L"DeltaSuperCoefficient", L"AverageSuperCoefficient", L"EnvelopeSuperCoefficient",
                                    L"MinMaxSuperCoefficient", L"WorkSuperCoefficient"})
            InstallCoefficientMaker(name, nullptr);
        CurveAnalysisTest::TearDown();
    }
    // Gives the written element as text. The string is copied out on return, before the counted
    // pointer lets go of the file.
    static std::wstring Written(KvCoefficient& coefficient) {
        SmartCountedPtr<MemoryWideFile> file(new MemoryWideFile);
        EXPECT_TRUE(coefficient.writeXml(file));
        return file->m_text;
    }

private:
    NimbralOSDataServices m_services;
    ZendalOSServices* m_previousServices = nullptr;
};

TEST_F(StoredFormTest, ResultTypeAndOverallResultRoundTripThroughBothReaders) {
    // Type 4 and overall result 1 both differ from 0, the value given to a missing field, so a
    // field that was not read would show.
    ValleySuperCoefficient written(1, 4, L"MaximumAlgorithm");
    written.setOverallResult(1);
    const std::wstring text = Written(written);
    // The two subclass fields come last, in this order, right before the end tag. The stream part
    // below depends on it, because it cuts the text at the first of them and expects the end tag
    // after the second.
    EXPECT_NE(text.find(L"<resultType>4</resultType>\r\n<overallResult>1</overallResult>\r\n</coefficient>"),
              std::wstring::npos);

    const WrittenTree tree(text);
    const KvCoefficientPtr read = CreateCoefficientByClassName(L"ValleySuperCoefficient");
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->readXml(tree.firstChild()));
    auto& readBack = dynamic_cast<ValleySuperCoefficient&>(*read);
    EXPECT_EQ(readBack.resultType(), 4);
    EXPECT_EQ(readBack.overallResult(), 1);
    EXPECT_EQ(readBack.getCurrentAlgorithmId(), L"MaximumAlgorithm");

    // The tree reader sets what is missing to 0.
    readBack.readExtraXml(nullptr);
    EXPECT_EQ(readBack.resultType(), 0);
    EXPECT_EQ(readBack.overallResult(), 0);

    // The stream reader takes what follows and leaves the rest, and keeps what is missing.
    const std::size_t tail = text.find(L"<resultType>");
    // The stream begins at the subclass fields, as readSubclassXmlStream does not read the part
    // before them. The coefficient starts with type 2, so the 4 checked below can only come from
    // the text.
    TqhReadableXMLFile stream(Vantrel::Text::ToUtf16(text.substr(tail)));
    PeakSuperCoefficient streamed(1, 2, L"NumberedAlgorithm");
    streamed.readSubclassXmlStream(stream);
    EXPECT_EQ(streamed.resultType(), 4);
    EXPECT_EQ(streamed.overallResult(), 1);
    EXPECT_EQ(stream.readNextTag(), L"/coefficient");

    // Neither field is present, so type 4 from the read before and the 7 set here must survive.
    // The reader has to look at the next tag to learn this and must not use it up: the last check
    // still reads the value 3 from it.
    TqhReadableXMLFile withoutFields(u"<other>3</other>");
    streamed.setOverallResult(7);
    streamed.readSubclassXmlStream(withoutFields);
    EXPECT_EQ(streamed.resultType(), 4);
    EXPECT_EQ(streamed.overallResult(), 7);
    EXPECT_EQ(withoutFields.readValue(L"other"), L"3");
}

TEST_F(StoredFormTest, EachCurveAnalysisComesBackFromItsClassNameAndTheEnvelopeStaysAPerCent) {
    struct Case {
        const wchar_t* className;
        const wchar_t* algorithm;
    };
    const Case cases[] = {
        {L"BreakSuperCoefficient", L"BreakDropAlgorithm"},  {L"DeltaSuperCoefficient", L"DeltaAlgorithm"},
        {L"AverageSuperCoefficient", L"AverageAlgorithm"},  {L"EnvelopeSuperCoefficient", L"EnvelopeAlgorithm"},
        {L"MinMaxSuperCoefficient", L"MinimumAlgorithm"},   {L"WorkSuperCoefficient", L"WorkAlgorithm"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Vantrel::Text::ToUtf8(test.className));
        const KvCoefficientPtr made = CreateCoefficientByClassName(test.className);
        ASSERT_TRUE(made);
        // Nothing has been read yet, so the class name and algorithm are those the maker gives a
        // new coefficient.
        EXPECT_EQ(made->className(), test.className);
        EXPECT_EQ(made->getCurrentAlgorithmId(), test.algorithm);
    }

    // The constructor is asked for result type 1, and the envelope still takes 14.
    EnvelopeSuperCoefficient written(1, 1, L"TbEnvelope");
    EXPECT_EQ(written.resultType(), 14);
    std::wstring text = Written(written);
    const std::size_t stored = text.find(L"<resultType>14</resultType>");
    // The find has to succeed before the replacement, which swaps exactly 27 characters: 12 for
    // the start tag, 2 for the digits and 13 for the end tag.
    ASSERT_NE(stored, std::wstring::npos);
    // Even a file that says otherwise reads back as a per cent, through either reader.
    text.replace(stored, 27, L"<resultType>1</resultType>");
    const WrittenTree tree(text);
    const KvCoefficientPtr read = CreateCoefficientByClassName(L"EnvelopeSuperCoefficient");
    ASSERT_TRUE(read->readXml(tree.firstChild()));
    EXPECT_EQ(dynamic_cast<EnvelopeSuperCoefficient&>(*read).resultType(), 14);
    TqhReadableXMLFile stream(Vantrel::Text::ToUtf16(text.substr(text.find(L"<resultType>"))));
    EnvelopeSuperCoefficient streamed;
    streamed.readSubclassXmlStream(stream);
    EXPECT_EQ(streamed.resultType(), 14);
    // Copying is a third way in for a foreign type: the average has type 1, and the envelope must
    // not take it over.
    AverageSuperCoefficient average(1, 1, L"TbMinMaxAvg");
    streamed.copyFrom(average);
    EXPECT_EQ(streamed.resultType(), 14);
}

TEST(SuperCoefficient, StreamReaderFailuresAreTheReadersTexts) {
    struct Case {
        const char* name;
        std::u16string text;
        const wchar_t* error;
    };
    const Case cases[] = {
        {"nothing more to read", u"", L"readNextTag FAILED"},
        {"an empty tag", u"<>", L"readNextTag FAILED"},
        {"a value that is no number", u"<resultType>4x</resultType>", L"read FAILED"},
        {"a wrong end tag", u"<resultType>4</overallResult>", L"read FAILED"},
        {"cut in the value", u"<resultType>4", L"read FAILED"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TqhReadableXMLFile reader(test.text);
        // The type starts at 2 while two of the texts hold a readable 4 followed by a wrong or
        // missing end tag. Storing the value before the end tag is checked would leave 4 here.
        KvSuperCoefficient coefficient(2);
        try {
            coefficient.readSubclassXmlStream(reader);
            ADD_FAILURE() << "no error";
        } catch (const std::wstring& error) {
            EXPECT_EQ(error, test.error);
        }
        EXPECT_EQ(coefficient.resultType(), 2) << "nothing half-read is kept";
    }
    // A begin tag other than the expected one throws too; the reader does not skip ahead to look
    // for it.
    TqhReadableXMLFile reader(u"<a>1</a>");
    EXPECT_THROW(reader.readBeginTag(L"b"), std::wstring);
}

using SuperCoefficientRunTest = CurveAnalysisTest;

TEST_F(SuperCoefficientRunTest, ValueAtTheResultIndexNeedsAResultAndTheShape) {
    struct Case {
        const char* name;
        std::int32_t resultType;
        double index;
        bool withArea;
        double value;
    };
    // Load 20 at sample 12 over the area of 10 gives stress 2. Index 12.5 lies between two samples
    // and its distance is interpolated to 6.25. Where there is no value, because the index is -1,
    // the area is missing or type 14 has no quantity, the answer is 1e12.
    const Case cases[] = {
        {"load", 1, 12, true, 20.0},        {"distance between samples", 2, 12.5, true, 6.25},
        {"time", 3, 10, true, 1.0},         {"stress", 4, 12, true, 2.0},
        {"no result", 1, -1, true, 1e12},   {"stress without an area", 4, 12, false, 1e12},
        {"no quantity", 14, 12, true, 1e12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Set afresh for each case, so the case without an area does not leave the next one
        // without it.
        m_sources.m_area = test.withArea ? std::optional<double>(10.0) : std::nullopt;
        KvSuperCoefficient coefficient(test.resultType);
        coefficient.setResultIndex(test.index);
        EXPECT_NEAR(coefficient.valueAtResultIndex(m_run->samples(), {}), test.value, 1e-9);
    }
}

TEST_F(SuperCoefficientRunTest, PickedPeakOrValleySetsSensitivityAndNumber) {
    struct Case {
        const char* name;
        bool valleys;
        std::int32_t index;
        double pickedY;
        bool accepted;
    };
    // A peak may be picked on the curve or above it, a valley below it. The load at 12 is 20, so a
    // pick at 21 is accepted and one at 19 refused. The last sample has index 40, which makes 41
    // the first index past the curve.
    const Case cases[] = {
        {"second peak, picked above", false, 12, 21.0, true},
        {"fourth peak, picked on it", false, 28, 30.0, true},
        {"picked below the curve", false, 12, 19.0, false},
        {"index past the curve", false, 41, 50.0, false},
        {"third valley, picked below", true, 24, 0.5, true},
        {"picked above the valley", true, 24, 3.0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<PeakOrValleySuperCoefficient> coefficient;
        if (test.valleys)
            coefficient = std::make_unique<ValleySuperCoefficient>(1, 1, L"NumberedAlgorithm");
        else
            coefficient = std::make_unique<PeakSuperCoefficient>(1, 1, L"NumberedAlgorithm");
        // Values that can be recognised again: a refused pick must leave both alone, and -4 cannot
        // be mistaken for the number of an accepted one, which is at least 1.
        coefficient->setSensitivity(3.0);
        coefficient->setIndexConstraint(-4);
        const bool accepted = test.valleys ? coefficient->autoSetupValley(m_run->runId(), 0.0, test.pickedY, test.index,
                                                                          2, m_run->samples())
                                           : coefficient->autoSetupPeak(m_run->runId(), 0.0, test.pickedY, test.index,
                                                                        2, m_run->samples());
        ASSERT_EQ(accepted, test.accepted);
        if (!accepted) {
            EXPECT_EQ(coefficient->getSensitivity(), 3.0);
            EXPECT_EQ(coefficient->getIndexConstraint(), -4);
            continue;
        }
        EXPECT_GT(coefficient->getSensitivity(), 0.0);
        EXPECT_LT(coefficient->getSensitivity(), 100.0);
        EXPECT_GE(coefficient->getIndexConstraint(), 1);
        // Computed with what the pick set, the coefficient reports the picked point.
        scope(*coefficient, 0, 40);
        compute(*coefficient);
        EXPECT_EQ(coefficient->getResultIndex(), test.index);
    }

    // Index 1 lies inside this list, so the refusal is due to the run having just two samples.
    const CoefficientSampleList two(m_run->samples().begin(), m_run->samples().begin() + 2);
    PeakSuperCoefficient shortRun(1, 1, L"NumberedAlgorithm");
    EXPECT_FALSE(shortRun.autoSetupPeak(m_run->runId(), 0.0, 50.0, 1, 2, two));
}

// A data step holding results, so that new labels must differ from theirs.
class DataStep : public KvTestStep {
public:
    std::wstring className() const override { return L"KvDataStep"; }
    // Hands out the member itself, not a copy, so results pushed later count when the next label
    // is made.
    std::vector<KvCoefficientPtr>* dataCoefficients() override { return &m_results; }
    std::vector<KvCoefficientPtr> m_results;
};

TEST_F(SuperCoefficientRunTest, DefaultLabelIsMadeUniqueInTheDataStep) {
    const LabelWords words;
    // Made before a data step holds results, so the label is the bare phrase without a number.
    const std::wstring label = PeakSuperCoefficient(1, 1, L"NumberedAlgorithm").label();
    EXPECT_EQ(label, L"Peak Load");
    EXPECT_EQ(PeakSuperCoefficient(1, 2, L"NumberedAlgorithm").label(), L"Distance at Peak");

    // The counted pointer put into the test owns the step; the raw pointer serves just to reach
    // m_results.
    auto* step = new DataStep;
    gKvTestPtr->steps().push_back(KvTestStepPtr(step));
    KvCoefficientPtr taken = MakeCounted<KvCoefficient>();
    taken->setLabel(label);
    step->m_results.push_back(taken);
    // The number is chosen when the coefficient is made, from the labels then in the step. With
    // the bare label taken it is 2; once that one is stored as well, the next gets 3.
    KvCoefficientPtr again = MakeCounted<PeakSuperCoefficient>(1, 1, L"NumberedAlgorithm");
    EXPECT_EQ(again->label(), label + L"2");
    step->m_results.push_back(again);
    auto* keeps = dynamic_cast<PeakSuperCoefficient*>(again.get());
    // Sets the axis type it already has. The coefficient is itself in the step by now, so making
    // the label unique again would clash with its own and move it to 3.
    keeps->setInputAxisType(1);
    EXPECT_EQ(again->label(), label + L"2") << "a label that stays the same is not renumbered";
    EXPECT_EQ(MakeCounted<PeakSuperCoefficient>(1, 1, L"NumberedAlgorithm")->label(), label + L"3");
}

TEST_F(SuperCoefficientRunTest, OneSeriesServesEveryCoefficientOfARun) {
    RunAxisSeriesCache& cache = RunAxisSeriesCache::instance();
    // The cache hands out a pointer to a series it keeps, so an equal pointer on the second
    // request shows that nothing was built again.
    const CurveSeries* first = cache.axisSeries(1, m_run->samples(), 1, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 41u);
    EXPECT_EQ(cache.axisSeries(1, m_run->samples(), 1, {}), first);
    EXPECT_NE(cache.axisSeries(2, m_run->samples(), 1, {}), nullptr);
    EXPECT_EQ(cache.axisSeries(1, m_run->samples(), 1, {}), first) << "another kind keeps the first in place";
    EXPECT_EQ(cache.axisSeries(36, m_run->samples(), 1, {}), nullptr) << "a kind without a series";

    // The sign is part of the request: -1 turns the load of 20 at sample 12 into -20, and the
    // plain series must not be returned for it.
    const CurveSeries* negated = cache.axisSeries(1, m_run->samples(), -1, {});
    ASSERT_TRUE(negated);
    EXPECT_EQ((*negated)[12].y, -20.0);
    // The run gets new samples here. The pointer in first is not compared from here on, because
    // the storage of a dropped series can be used again and an equal address would prove nothing.
    makeSamples(1.0f);
    const CurveSeries* rebuilt = cache.axisSeries(1, m_run->samples(), 1, {});
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ((*rebuilt)[12].y, 20.0);
    cache.clear();

    // Built again into the storage of the series dropped, each equals a series built on its own, also
    // for a shorter run after a longer one and a kind that fails.
    const CoefficientSampleList all = m_run->samples();
    // Going from 41 to 7 would show points left over from the longer series, and going back to 41
    // would show one that stayed short.
    for (const std::int32_t length : {41, 7, 41}) {
        m_run->samples().assign(all.begin(), all.begin() + length);
        cache.clear();
        // Kind 36 has no series and stands between kinds that do, so a failed build must not spoil
        // the one after it.
        for (const std::int32_t kind : {1, 2, 36, 3}) {
            CurveSeries alone;
            const bool built = BuildAxisSeries(kind, m_run->samples(), alone, 1, {});
            const CurveSeries* kept = cache.axisSeries(kind, m_run->samples(), 1, {});
            ASSERT_EQ(kept != nullptr, built) << kind;
            if (kept) {
                EXPECT_EQ(*kept, alone) << length << " " << kind;
            }
        }
    }
    // The cache outlives the fixture, so it is emptied before the samples it was built from go
    // away.
    cache.clear();
}

} // namespace
