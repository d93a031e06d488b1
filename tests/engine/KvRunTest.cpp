/*
 * Checks a run's stored forms, its coefficient lookups, its pruning and its hand-overs to the
 * workers. The storage tests write a run to a file, compare the bytes with an expected form built
 * by hand, and read them into a fresh run; damaged input shows what a failed read leaves behind.
 * The two lookup indexes are compared with the run's own searches over generated lists. Pruning
 * and hand-overs reach the current test and the workers through scoped instances, which must be in
 * place before the run is asked to act.
 */
#include "CurrentTestOfRuns.h"
#include "EngineTestSupport.h"
#include "KvFormulaCoefficient.h"
#include "RunWorkers.h"
#include "SampleMaker.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The bytes are copied in the machine's own order, so the expected files match what a writer on
// the same machine puts out.
void AppendWord(std::string& bytes, std::int32_t value) {
    char word[4];
    std::memcpy(word, &value, sizeof word);
    bytes.append(word, sizeof word);
}

void AppendFloat(std::string& bytes, float value) {
    // The float's bit pattern travels as an integer word, so no rounding or text conversion can
    // change it.
    std::int32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    AppendWord(bytes, word);
}

StreamMessage Sample(std::int32_t version, std::int32_t stamp) {
    StreamMessage sample;
    sample.m_mv = version;
    sample.m_tn = 3;
    sample.m_sn = 2;
    sample.m_ts = stamp;
    sample.m_l = 12.25f;
    sample.m_d = -0.5f;
    sample.m_e2 = 1.0e-7f;
    sample.m_s = 0x20;
    sample.m_cc = 1;
    // The packed form of version 1 has no place for this field, so it must be 0 here for a sample
    // read back to compare equal.
    sample.m_ex = version >= 2 ? 3 : 0;
    return sample;
}

// The packed form of a sample field by field; "ex" only from message version 2 on.
std::string PackedSample(const StreamMessage& sample) {
    std::string bytes;
    AppendWord(bytes, sample.m_mv);
    AppendWord(bytes, sample.m_tn);
    AppendWord(bytes, sample.m_sn);
    AppendWord(bytes, sample.m_ts);
    for (const float value : {sample.m_wl, sample.m_l, sample.m_wd, sample.m_d, sample.m_v})
        AppendFloat(bytes, value);
    AppendWord(bytes, sample.m_i);
    AppendFloat(bytes, sample.m_e1);
    AppendFloat(bytes, sample.m_e2);
    AppendWord(bytes, sample.m_s);
    AppendWord(bytes, sample.m_cc);
    AppendFloat(bytes, sample.m_fd);
    // The fifteen fields before this one take 60 bytes, so a version 1 sample is 60 bytes long and
    // a version 2 sample 64.
    if (sample.m_mv >= 2)
        AppendWord(bytes, sample.m_ex);
    return bytes;
}

// The version given here belongs to the file body and is separate from the message version inside
// each sample.
std::string Header(std::int32_t version, std::int32_t count) {
    std::string bytes;
    AppendWord(bytes, version);
    AppendWord(bytes, count);
    return bytes;
}

class KvRunTest : public RunFileTest {};

// ---- Run element ----

TEST_F(KvRunTest, RunElementIsWrittenToTheByteAndFillsUpItsCollapsedListsOnReading) {
    const KvRunPtr run = makeRun();
    EXPECT_EQ(run->runId().text(), L"GUID-1");
    run->setVisible(2);
    run->setFiltered(true);
    run->setRunDate(-5);
    run->collapsedRunRange() = L"1-3";
    // Three averages stand against one text and one flag. The file holds just these entries, and
    // reading extends the two shorter lists to three with empty texts and false.
    run->collapsedAverage() = {1.5, 2.0, 3.0};
    run->collapsedText() = {L"a<b"};
    run->collapsedIsText() = {true};

    bool closed = false;
    const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(run->writeXml(file)); }, &closed);
    ASSERT_TRUE(closed);
    // Without an error there are no elements for its time and operator, and so both are empty
    // after reading. Averages are written with twelve decimals, and the < in the text is escaped.
    EXPECT_EQ(bytes, Utf16Bytes(Lines({
                         L"<error>0</error>",
                         L"<visible>2</visible>",
                         L"<collapsed>0</collapsed>",
                         L"<filtered>1</filtered>",
                         L"<runDate>-5</runDate>",
                         L"<runId>GUID-1</runId>",
                         L"<collapsedRunRange>1-3</collapsedRunRange>",
                         L"<collapsedAverage>1.500000000000</collapsedAverage>",
                         L"<collapsedAverage>2.000000000000</collapsedAverage>",
                         L"<collapsedAverage>3.000000000000</collapsedAverage>",
                         L"<collapsedText>a&lt;b</collapsedText>",
                         L"<collapsedIsText>1</collapsedIsText>",
                     })));

    const KvRunPtr back = makeRun();
    ASSERT_TRUE(back->readXml(parse(bytes)));
    EXPECT_FALSE(back->error());
    EXPECT_TRUE(back->errorOn().empty());
    EXPECT_TRUE(back->errorBy().empty());
    EXPECT_EQ(back->visible(), 2);
    EXPECT_TRUE(back->filtered());
    EXPECT_EQ(back->runDate(), -5);
    EXPECT_EQ(back->runId().text(), L"GUID-1");
    EXPECT_EQ(back->collapsedRunRange(), L"1-3");
    EXPECT_EQ(back->collapsedAverage(), (std::vector<double>{1.5, 2.0, 3.0}));
    EXPECT_EQ(back->collapsedText(), (std::vector<std::wstring>{L"a<b", L"", L""}));
    EXPECT_EQ(back->collapsedIsText(), (std::vector<bool>{true, false, false}));
}

TEST_F(KvRunTest, RunElementWithErrorAndCoefficientsRoundTripsAfterTheCoefficientsHeld) {
    const KvRunPtr run = makeRun();
    run->setError(true, L"15/12/26 11:00", L"Operator", L"Stopped", __FILE__, __LINE__);
    run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
    // The number is kept in the run-number coefficient pushed above, and it is through this
    // coefficient in the file that the read run answers 7.
    run->setRunNo(7);
    const auto formula = MakeCounted<KvFormulaCoefficient>();
    formula->setLabel(L"Sum");
    formula->addStoredToken(L"FormulaNumber", L"2", L"");
    run->coefficients().push_back(formula);
    const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(run->writeXml(file)); });

    const KvRunPtr back = makeRun();
    // Reading appends to the list: the coefficient already held stays at index 0, and the two from
    // the file follow at 1 and 2.
    const KvCoefficientPtr held = CreateCoefficientByClassName(L"KvMaterialBatchCoefficient");
    back->coefficients().push_back(held);
    ASSERT_TRUE(back->readXml(parse(bytes)));
    EXPECT_TRUE(back->error());
    EXPECT_EQ(back->errorOn(), L"15/12/26 11:00");
    EXPECT_EQ(back->errorBy(), L"Operator");
    ASSERT_EQ(back->coefficients().size(), 3u);
    EXPECT_EQ(back->coefficients()[0], held);
    EXPECT_EQ(back->getRunNo(), 7);
    EXPECT_EQ(back->coefficients()[2]->className(), L"KvFormulaCoefficient");
    EXPECT_EQ(back->coefficients()[2]->label(), L"Sum");

    // Once the held coefficient is gone, only what came from the file is left, so writing again
    // must give the same bytes.
    back->coefficients().erase(back->coefficients().begin());
    EXPECT_EQ(writeFile([&](const auto& file) { back->writeXml(file); }), bytes);
}

TEST_F(KvRunTest, UnknownOrUnreadableCoefficientEndsReadingWithTheEarlierOnesKept) {
    const KvRunPtr run = makeRun();
    run->coefficients().push_back(CreateCoefficientByClassName(L"KvRunNoCoefficient"));
    const std::string good = writeFile([&](const auto& file) { run->writeXml(file); });
    const std::wstring coefficientEnd = L"</coefficient>\r\n";

    struct Case {
        const char* name;
        std::wstring tail;
    };
    // The first tail names a class that cannot be created; the second names a known class but has
    // no coefficient element behind it.
    const Case cases[] = {
        {"unknown class", L"<coefficientType>KvNoSuchCoefficient</coefficientType><coefficient/>"},
        {"class without its element", L"<coefficientType>KvRunNoCoefficient</coefficientType>"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::string bytes = good;
        const std::string end = Utf16Bytes(coefficientEnd);
        // The tail goes directly behind the first coefficient's end, so one good entry is read
        // before the bad one. The read then answers false, and that one entry stays in the run.
        bytes.insert(bytes.find(end) + end.size(), Utf16Bytes(entry.tail));
        const KvRunPtr back = makeRun();
        EXPECT_FALSE(back->readXml(parse(bytes)));
        EXPECT_EQ(back->coefficients().size(), 1u);
    }
}

TEST_F(KvRunTest, WritersAnswerFalseWhenTheFileFails) {
    const KvRunPtr run = makeRun();
    run->addSample(MakeSample(Sample(2, 1)));
    // This file object is created but never opened, so writing to it must fail. The sample added
    // above gives the two sample writers something to write.
    const SmartCountedPtr<NimbralOSFileForWriting> broken(new NimbralOSFileForWriting);
    EXPECT_FALSE(run->writeXml(broken));
    EXPECT_FALSE(run->writeBinary(broken));
    EXPECT_FALSE(run->writeSamplesXml(broken));
}

// ---- Sample file body ----

TEST_F(KvRunTest, SampleFileBodyIsWrittenToTheByteAndReadsBackBitForBit) {
    const KvRunPtr run = makeRun();
    run->addSample(MakeSample(Sample(2, 100)));
    run->addSample(MakeSample(Sample(2, -1)));
    bool closed = false;
    const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(run->writeBinary(file)); }, &closed);
    ASSERT_TRUE(closed);
    // The leading 1 is the version of the body, although both samples carry message version 2. The
    // stamp of -1 shows that negative values survive as well.
    EXPECT_EQ(bytes, Header(1, 2) + PackedSample(Sample(2, 100)) + PackedSample(Sample(2, -1)));

    const KvRunPtr back = makeRun();
    ASSERT_TRUE(back->readBinary(fileHolding(bytes)));
    ASSERT_EQ(back->samples().size(), 2u);
    EXPECT_EQ(*back->samples()[0], Sample(2, 100));
    EXPECT_EQ(*back->samples()[1], Sample(2, -1));
}

TEST_F(KvRunTest, SampleFileBodyReadsOldSamplesAndFailsCleanlyOnTruncatedOrLyingFiles) {
    // An old sample of 60 bytes followed by a new one of 64 shows that the reader picks the length
    // for each sample from its own version, not once for the file.
    const std::string oldThenNew = PackedSample(Sample(1, 10)) + PackedSample(Sample(2, 20));
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        std::size_t samples;
    };
    // A count is not believed beyond the data: 1000000 over two samples reads both and then
    // answers false. A negative count reads nothing although bytes follow, and a last sample one
    // byte short is dropped while the one before it stays. "Count cut off" keeps 6 of the 8 header
    // bytes.
    const Case cases[] = {
        {"no samples", Header(1, 0), true, 0},
        {"version not checked", Header(77, 0), true, 0},
        {"message version 1 takes 60 bytes", Header(1, 2) + oldThenNew, true, 2},
        {"empty file", "", false, 0},
        {"count cut off", Header(1, 2).substr(0, 6), false, 0},
        {"negative count", Header(1, -1) + oldThenNew, false, 0},
        {"count larger than the file", Header(1, 1000000) + oldThenNew, false, 2},
        {"last sample cut off", Header(1, 2) + oldThenNew.substr(0, oldThenNew.size() - 1), false, 1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const KvRunPtr run = makeRun();
        // The run already holds a sample, so the sizes below are one more than the number read:
        // reading appends, and a failed read does not remove what was there.
        run->addSample(MakeSample(Sample(2, 5)));
        EXPECT_EQ(run->readBinary(fileHolding(entry.bytes)), entry.read);
        ASSERT_EQ(run->samples().size(), 1 + entry.samples);
        // These guards keep the index within the list, since several cases read no sample or only
        // one.
        if (entry.samples >= 1) {
            EXPECT_EQ(*run->samples()[1], Sample(1, 10));
        }
        if (entry.samples >= 2) {
            EXPECT_EQ(*run->samples()[2], Sample(2, 20));
        }
    }
}

TEST_F(KvRunTest, SamplesAsXmlHoldVersionCountAndEveryField) {
    const KvRunPtr run = makeRun();
    StreamMessage sample = Sample(2, 7);
    sample.m_l = 0.5f;
    run->addSample(MakeSample(sample));
    const std::string bytes = writeFile([&](const auto& file) { EXPECT_TRUE(run->writeSamplesXml(file)); });
    // This form is for reading as text and does not keep the bits: floats get twelve decimals, so
    // 1.0e-7f appears as 0.000000100000, and the flags 0x20 appear as decimal 32.
    EXPECT_EQ(bytes, Utf16Bytes(Lines({
                         L"<v>1</v>", L"<n>1</n>", L"<mv>2</mv>", L"<tn>3</tn>", L"<sn>2</sn>", L"<ts>7</ts>",
                         L"<wl>0.000000000000</wl>", L"<l>0.500000000000</l>", L"<wd>0.000000000000</wd>",
                         L"<d>-0.500000000000</d>", L"<v>0.000000000000</v>", L"<i>0</i>",
                         L"<e1>0.000000000000</e1>", L"<e2>0.000000100000</e2>", L"<s>32</s>", L"<cc>1</cc>",
                         L"<fd>0.000000000000</fd>", L"<ex>3</ex>",
                     })));
}

// ---- File names ----

TEST(BuildRunFileNameTest, NamesStayInTheRunsFolder) {
    struct Case {
        std::wstring test;
        std::wstring batch;
        std::int32_t runNo;
        std::optional<std::wstring> name;
    };
    // The number is padded to six digits but never cut, so 1234567 keeps all seven. Separators and
    // ".." are refused in the names, as is an empty test name. The longest accepted name has 511
    // characters: 504 plus the 7 of "_000007" passes, while 505 makes 512 and is refused.
    const Case cases[] = {
        {L"T", L"", 7, L"T_000007"},
        {L"T", L"B", 7, L"T_B_000007"},
        {L"T", L"", 0, L"T_000000"},
        {L"T", L"", 1234567, L"T_1234567"},
        {L"T", L"..\\x", 7, std::nullopt},
        {L"T", L"a/b", 7, std::nullopt},
        {L"T", L"..", 7, std::nullopt},
        {L"../T", L"", 7, std::nullopt},
        {L"", L"", 7, std::nullopt},
        {std::wstring(505, L'x'), L"", 7, std::nullopt},
        {std::wstring(504, L'x'), L"", 7, std::wstring(504, L'x') + L"_000007"},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const Case& entry = cases[index];
        EXPECT_EQ(BuildRunFileName(entry.test, entry.batch, entry.runNo), entry.name);
    }
}

// ---- Lookups and flags ----

TEST_F(KvRunTest, LookupsFindTheNewestCoefficient) {
    const KvRunPtr run = makeRun();
    EXPECT_EQ(run->getRunNo(), 0);
    EXPECT_EQ(run->getMaterialBatchName(), L"");
    // With false the call only looks; with true, as further down, it appends a new coefficient if
    // there is none and gives that same one on the next call.
    EXPECT_FALSE(run->getMaterialBatchCoefficient(false));
    run->setRunNo(4);

    const KvCoefficientPtr older = CreateCoefficientByClassName(L"KvRunNoCoefficient");
    const KvCoefficientPtr newer = CreateCoefficientByClassName(L"KvRunNoCoefficient");
    older->setValueText(L"3");
    newer->setValueText(L"9");
    // The newest coefficient is the last in the list, so the run number is the 9 of the second
    // entry and not the 3 of the first.
    run->coefficients() = {older, newer};
    EXPECT_EQ(run->findCoefficientById(L"CoefRunNo"), newer);
    EXPECT_EQ(run->getRunNo(), 9);
    EXPECT_EQ(run->findCoefficientByName(L"CoefRunNo"), newer);
    EXPECT_EQ(run->findCoefficientByName(ZendiTextManager::instance().phraseText(L"CoefRunNo")), newer);
    EXPECT_FALSE(run->findCoefficientByName(L"CoefRunNumber"));

    const KvCoefficientPtr batch = run->getMaterialBatchCoefficient(true);
    ASSERT_TRUE(batch);
    EXPECT_EQ(run->coefficients().back(), batch);
    batch->setValueText(L"Lot 5");
    EXPECT_EQ(run->getMaterialBatchCoefficient(true), batch);
    EXPECT_EQ(run->getMaterialBatchName(), L"Lot 5");

    // A null entry is an error and is not skipped: the lookup throws although two matching
    // coefficients are still in the list.
    run->coefficients().push_back(KvCoefficientPtr());
    EXPECT_THROW(run->findCoefficientById(L"CoefRunNo"), BaseException);
}

TEST_F(KvRunTest, LabelLookupsAndSummaryEntriesGoByLabelOrItsPhrase) {
    const KvRunPtr run = makeRun();
    const KvCoefficientPtr older = CreateCoefficientByClassName(L"KvRunNoCoefficient");
    const KvCoefficientPtr newer = CreateCoefficientByClassName(L"KvRunNoCoefficient");
    const KvCoefficientPtr comment = CreateCoefficientByClassName(L"KvCommentDiscoveredCoefficient");
    older->setLabel(L"Peak");
    newer->setLabel(L"Peak");
    // The label is set to the translated phrase, so a search for the key CoefComment can succeed
    // only by comparing the key's phrase as well.
    comment->setLabel(ZendiTextManager::instance().phraseText(L"CoefComment"));
    run->coefficients() = {older, comment, newer};
    EXPECT_EQ(run->findCoefficientByLabel(L"Peak"), newer) << "from the last to the first";
    EXPECT_EQ(run->findCoefficientByLabel(L"CoefComment"), comment) << "the phrase text of the label";
    run->coefficients() = {older};
    EXPECT_FALSE(run->findCoefficientByLabel(L"peak")) << "labels match case for case";
    run->coefficients() = {older, comment, newer};

    // A summary row's entries follow the run's coefficients: the first that matches the label.
    run->collapsedAverage() = {1.5, 2.5, 3.5};
    run->collapsedText() = {L"a", L"b", L"c"};
    run->collapsedIsText() = {false, true, false};
    double average = 0.0;
    std::wstring text;
    ASSERT_TRUE(run->collapsedAverage(L"Peak", average));
    EXPECT_EQ(average, 1.5);
    EXPECT_FALSE(run->collapsedText(L"Peak", text)) << "a number entry has no text";
    ASSERT_TRUE(run->collapsedText(L"CoefComment", text));
    EXPECT_EQ(text, L"b");
    EXPECT_FALSE(run->collapsedAverage(L"Width", average));
    // The averages decide whether there is summary data: with them cleared the answer is false,
    // although texts and flags are still there.
    run->collapsedAverage().clear();
    EXPECT_FALSE(run->collapsedAverage(L"Peak", average)) << "no summary data";
}

// The index answers as the run's own lookup over generated lists, also while the list grows and after
// it shrinks.
TEST_F(KvRunTest, TheNameIndexAnswersAsTheLookup) {
    // The names include a pair that differs only in case, an empty one, and a key next to its own
    // phrase, the places where an index could part from a plain search.
    const std::wstring names[] = {L"A", L"a", L"B", L"", L"CoefRunNo", ZendiTextManager::instance().phraseText(L"CoefRunNo"),
                                  L"CoefComment"};
    std::uint32_t state = 7;
    // A small generator with a fixed start gives the same lists in each run. Unsigned overflow
    // wraps by definition, and the upper bits are used because the low bits of such a generator
    // repeat quickly. The bound must not be 0, as it is a divisor.
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int round = 0; round < 20; ++round) {
        const KvRunPtr run = makeRun();
        const auto append = [&] {
            const KvCoefficientPtr made = CreateCoefficientByClassName(L"KvRunNoCoefficient");
            made->setLabel(names[next(std::size(names))]);
            run->coefficients().push_back(made);
        };
        for (std::uint32_t i = next(12); i > 0; --i)
            append();
        // The index is made once per round, before the list changes, so it has to notice by itself
        // that entries were added or removed.
        RunCoefficientsByName index(*run);
        for (int step = 0; step < 30; ++step) {
            const std::wstring& name = names[next(std::size(names))];
            ASSERT_EQ(index.find(name), run->findCoefficientByName(name)) << round << " " << step;
            // About one step in three appends; of the others, one in eight shrinks the list to a
            // smaller size, so 5 entries become 0 to 4. The check for an empty list comes before
            // the resize and keeps next from dividing by zero.
            if (next(3) == 0)
                append();
            else if (next(8) == 0 && !run->coefficients().empty())
                run->coefficients().resize(next(static_cast<std::uint32_t>(run->coefficients().size())));
        }
    }
}

// A built-in column takes the run's coefficient of its id whatever language the label was written in;
// the paint's index answers as the lookup over generated lists of ids and labels.
TEST_F(KvRunTest, ColumnLookupsTakeBuiltInIdsAndTheIndexAnswersAsTheLookup) {
    // Id and label are set independently, so a coefficient can carry a known id under a label in
    // another language.
    const auto made = [](const std::wstring& id, const std::wstring& label) {
        const KvCoefficientPtr coefficient(new KvCoefficient);
        coefficient->setLabel(label);
        coefficient->setCoefficientId(ZendalDataGuid(id));
        return coefficient;
    };
    const KvRunPtr run = makeRun();
    const KvCoefficientPtr comment = made(L"CoefComment", L"Kommentar");
    const KvCoefficientPtr peak = made(L"CoefPeak", L"Peak");
    // Two coefficients share the id CoefPeak under different labels, yet a search by that id finds
    // neither, because it is not a built-in column.
    run->coefficients() = {comment, peak, made(L"CoefPeak", L"Spitze")};
    EXPECT_EQ(run->findColumnCoefficient(L"CoefComment", L"Comment"), comment);
    EXPECT_FALSE(run->findCoefficientByLabel(L"CoefComment")) << "its label is in another language";
    EXPECT_EQ(run->findColumnCoefficient(L"Peak", L"-"), peak);
    EXPECT_EQ(run->findColumnCoefficient(L"Top", L"Peak"), peak) << "the phrase of the label";
    EXPECT_FALSE(run->findColumnCoefficient(L"CoefPeak", L"-")) << "only built-in columns go by id";

    const std::wstring ids[] = {L"CoefComment", L"CoefRunNo", L"CoefPeak"};
    const std::wstring labels[] = {L"Peak",        L"peak",    L"",         L"CoefRunNo",
                                   L"CoefComment", L"Comment", L"Kommentar"};
    std::uint32_t state = 11;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int round = 0; round < 30; ++round) {
        run->coefficients().clear();
        for (std::uint32_t i = next(10); i > 0; --i)
            run->coefficients().push_back(made(ids[next(std::size(ids))], labels[next(std::size(labels))]));
        // This index is built after the list is complete and is used only until the next round
        // clears it; changes to the list under a living index are not tried here.
        const RunColumnIndex index(*run);
        // Each of the 7 labels is paired with each of the 7 phrases, 49 lookups a round, so cases
        // where both match different coefficients are met too.
        for (const std::wstring& label : labels)
            for (const std::wstring& phrase : labels)
                ASSERT_EQ(index.find(label, phrase), run->findColumnCoefficient(label, phrase))
                    << round << " " << label << " / " << phrase;
    }
}

TEST_F(KvRunTest, SelectionSlotsKeepOneFlagAndErrorLineNamesRunZero) {
    const KvRunPtr run = makeRun();
    // Setting one kind of selection clears the other, whichever comes first: after setSelected(1)
    // the multi-selection is 0, and setMultiSelected(2) puts the plain one back to 0.
    run->setMultiSelected(1);
    run->setSelected(1);
    EXPECT_EQ(run->isSelected(), 1);
    EXPECT_EQ(run->isMultiSelected(), 0);
    run->setMultiSelected(2);
    EXPECT_EQ(run->isSelected(), 0);
    EXPECT_TRUE(run->isAnySelected());
    run->clearSelection();
    EXPECT_FALSE(run->isAnySelected());

    // The run has no run-number coefficient, so getRunNo gives 0 and the line names run 0.
    EXPECT_EQ(KvRun::errorLogLine(run->getRunNo(), L"Overload", "KvTest.cpp", 42),
              L"RUN ERROR: 0: Overload; in \"KvTest.cpp\" at line 42\n");
    run->setError(true, L"on", L"by", L"Overload", "KvTest.cpp", 42);
    // Taking the error back also empties its time, so no text of the earlier error is left.
    run->setError(false, L"", L"", L"", "KvTest.cpp", 43);
    EXPECT_FALSE(run->error());
    EXPECT_EQ(run->errorOn(), L"");
}

TEST(KvRunWithoutOSMainTest, ConstructionThrows) {
    // The scope puts a null main object in place, and the constructor must throw instead of
    // leaving a run that fails later.
    OSMainAccess::Scoped none{SmartCountedPtr<NimbralOSMain>()};
    EXPECT_THROW(KvRun run, BaseException);
}

// ---- Pruning ----

class FakeCurrentTest : public CurrentTestOfRuns {
public:
    bool hasCurrentTest() const override { return true; }
    std::optional<std::vector<KvCoefficientPtr>> dataStepCoefficients() const override { return dataStep; }
    std::vector<std::wstring> variableNames() const override { return variables; }
    void flagAllRunsChanged() override { ++flagged; }

    // No value means a test without a data step, which is not the same as a data step with an
    // empty list.
    std::optional<std::vector<KvCoefficientPtr>> dataStep;
    std::vector<std::wstring> variables;
    int flagged = 0;
};

TEST_F(KvRunTest, PruningKeepsDefinedVariableRecordAndAlwaysKeptCoefficients) {
    // Class name and id are the same for all five, so only the label and the two flags can decide
    // what is kept.
    const auto labelled = [](const wchar_t* label, bool record, bool derived) {
        auto coefficient = MakeCounted<FakeRecordCoefficient>(L"KvFake", L"Id", record, derived);
        coefficient->setLabel(label);
        return KvCoefficientPtr(coefficient);
    };
    const KvCoefficientPtr defined = labelled(L"Peak", false, true);
    const KvCoefficientPtr dropped = labelled(L"Old result", false, true);
    const KvCoefficientPtr variable = labelled(L"Count", false, true);
    const KvCoefficientPtr record = labelled(L"Run", true, true);
    const KvCoefficientPtr specimen = labelled(L"Area", false, false);
    const std::vector<KvCoefficientPtr> all{defined, dropped, variable, record, specimen};

    FakeCurrentTest test;
    // The seam is given the address of the local test object, which is declared first and so is
    // destroyed after the scope ends.
    ZendalInstanceSeam<CurrentTestOfRuns>::Scoped useTest(&test);
    const KvRunPtr run = makeRun();
    run->coefficients() = all;
    run->pruneCoefficients();
    EXPECT_EQ(run->coefficients(), all) << "a test without a data step prunes nothing";

    // The Peak in the data step is a new object, so coefficients are matched by label and not by
    // pointer. Gone has no partner in the run and is not added to it.
    test.dataStep = std::vector<KvCoefficientPtr>{labelled(L"Peak", false, true), labelled(L"Gone", false, true)};
    test.variables = {L"Count"};
    run->pruneCoefficients();
    // Each survivor has its own reason: Peak is in the data step, Count is a variable, Run is a
    // record and Area is not derived. Old result has none of these and goes; the rest keep their
    // order.
    EXPECT_EQ(run->coefficients(), (std::vector<KvCoefficientPtr>{defined, variable, record, specimen}));
}

// ---- Hand-overs ----

TEST_F(KvRunTest, HandOversReachTheWorkersAndLoadedDataIsTakenOver) {
    RunWorkers workers;
    ZendalInstanceSeam<RunWorkers>::Scoped useWorkers(&workers);
    FakeCurrentTest test;
    ZendalInstanceSeam<CurrentTestOfRuns>::Scoped useTest(&test);
    const KvRunPtr run = makeRun();

    KvRun::startRawDataExport(L"Exporting", L"/exports/run.txt", run);
    KvRun::saveRunFiles(L"Saving", L"T", run);
    KvRun::requestLoad(run, L"T", -1, {2, 5}, 0);
    // The requests are only queued here and no worker carries them out, so the run is not loaded
    // yet.
    EXPECT_FALSE(run->isLoaded());

    ASSERT_EQ(workers.requests().size(), 3u);
    EXPECT_EQ(workers.requests()[0].kind, RunWorkers::Kind::RawDataExport);
    // The export's label, path and run are in a shared record outside the request, so they are
    // checked there.
    EXPECT_EQ(RunWorkers::sharedExportParameters().label, L"Exporting");
    EXPECT_EQ(RunWorkers::sharedExportParameters().path, L"/exports/run.txt");
    EXPECT_EQ(RunWorkers::sharedExportParameters().run, run);
    // The shared record outlives this test and would otherwise go on holding the run.
    RunWorkers::sharedExportParameters().run.reset();
    EXPECT_EQ(workers.requests()[1].kind, RunWorkers::Kind::RunFileWriter);
    EXPECT_EQ(workers.requests()[1].testName, L"T");
    EXPECT_EQ(workers.requests()[2].label, L"loading run");
    EXPECT_EQ(workers.requests()[2].loadDirection, -1);
    EXPECT_EQ(workers.requests()[2].graphKinds, (std::vector<std::int32_t>{2, 5}));
    workers.requests().clear();

    run->addSample(MakeSample(Sample(2, 1)));
    run->loadedSamples().push_back(MakeSample(Sample(2, 2)));
    // Loaded samples go behind those the run already has, so stamp 2 lands at index 1. The loaded
    // list is emptied, and the current test is told once that its runs have changed.
    run->takeLoadedData();
    ASSERT_EQ(run->samples().size(), 2u);
    EXPECT_EQ(run->samples()[1]->m_ts, 2);
    EXPECT_TRUE(run->loadedSamples().empty());
    EXPECT_EQ(test.flagged, 1);
}

} // namespace
