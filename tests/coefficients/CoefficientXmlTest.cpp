/*
 * Checks that coefficients are stored as XML and read back without loss, and that class names lead
 * to the right objects. One richly filled formula coefficient and its expected text are the common
 * sample: the first test compares written bytes with that text and reads them back, and the
 * edge-case test edits the text before reading. The fixture writes through real files and turns
 * UTF-16LE bytes into wide text or a parsed tree. The other tests cover failed writes, the factory
 * table, a class that comes back under another name, and formula tokens.
 */
#include "CoefficientTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "KvFormulaCoefficient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

CoefficientFieldPtr Field(const wchar_t* key, const wchar_t* text, std::int32_t textType) {
    return MakeCounted<CoefficientField>(key, text, 1, ZendalDataNumber4(6), textType, 0);
}

// Two anchored scopes with offsets and codes, two tolerances, a nominal, and the formula 2 + 3.
KvCoefficientPtr RichFormulaCoefficient() {
    auto coefficient = MakeCounted<KvFormulaCoefficient>();
    // The angle brackets and the ampersand must be escaped on writing and come back as plain
    // characters on reading.
    coefficient->setLabel(L"Sum <a&b>");
    coefficient->setRunId(L"RUN-7");
    coefficient->setValueText(L"5");
    coefficient->setDesiredUnits(L"LoadN");
    coefficient->setColRow(2, 3);
    coefficient->setStepNo(4);
    coefficient->setSensitivity(12.5);
    coefficient->setResultPosition({1.25, -2.5, 1e12});
    // Start, end, result, in that order: 10, 20.5 and 15 end up in scopeStartIndex, scopeEndIndex
    // and resultIndex.
    coefficient->setScopeIndexes(10.0, 20.5, 15.0);
    // Only the first three numbers are stored, as red, green and blue; the last two have to be 0
    // for the comparison after reading to hold.
    coefficient->setColour({255, 128, 0, 0, 0});
    coefficient->setNote(L"checked twice");
    coefficient->setWarnTolerances(true);
    // A new formula coefficient already has one scope, which would be stored ahead of the two
    // added below.
    coefficient->clearScopes();
    auto from = MakeCounted<KvScope>(L"BeginAtFixedOfs", L"Peak", 1, 4, 8);
    // The first offset set becomes the from side, a second one the to side. This scope has one, so
    // its to element is stored empty.
    from->setNextOffset(Field(L"Ofs1", L"5", 1));
    from->setBoundText(0, L"KbAt");
    auto to = MakeCounted<KvScope>(L"EndAtFixedOfs", L"3", 1, 4, 8);
    // This text is the mark of an unset value. The field is stored without a textType element,
    // while the offsets with types 1 and 3 have one.
    to->setNextOffset(Field(L"Ofs1", L"1000000000000.0", 2));
    to->setNextOffset(Field(L"Ofs2", L"2.5", 3));
    // Text 0 is stored as connectCode and text 1 as connectCode2; the first scope sets only text 0
    // and gets no connectCode2 element.
    to->setBoundText(0, L"KbSubtract");
    to->setBoundText(1, L"KbAdd");
    coefficient->addScope(from);
    coefficient->addScope(to);
    coefficient->addTolerance(Field(L"CoefFormula", L"1.5", 21));
    coefficient->addTolerance(Field(L"CoefFormula", L"9.5", 21));
    coefficient->setNominal(Field(L"CoefFormula", L"5", 21));
    coefficient->addStoredToken(L"FormulaNumber", L"2", L"");
    coefficient->addStoredToken(L"FormulaAddition", L"+", L"");
    coefficient->addStoredToken(L"FormulaNumber", L"3", L"");
    return coefficient;
}

// Ends every line, the last one too, with a two-character line break. The offsets 2, 11, 12 and 15
// in the tests below count on it.
std::wstring Lines(std::initializer_list<const wchar_t*> lines) {
    std::wstring text;
    for (const wchar_t* line : lines)
        text += std::wstring(line) + L"\r\n";
    return text;
}

// The stored form of RichFormulaCoefficient, one element a line.
std::wstring GoldenText() {
    // The order is part of the format: the reader moves forward through the fields and does not
    // find one placed too early. Real numbers carry twelve decimals, so 12.5 is stored as
    // 12.500000000000, and an empty text such as slopeId still has its pair of tags.
    return Lines({
        L"<coefficient>",
        L"<isValid>1</isValid>",
        L"<passTolerances>1</passTolerances>",
        L"<coefficientId>CoefFormula</coefficientId>",
        L"<runId>RUN-7</runId>",
        L"<label>Sum &lt;a&amp;b&gt;</label>",
        L"<fullNameId>CoefFormulaFullName</fullNameId>",
        L"<CoefFormula><data>5</data>",
        L"<controlType>19</controlType>",
        L"<maxLen>8</maxLen>",
        L"<textType>25</textType>",
        L"</CoefFormula>",
        L"<loadType>0</loadType>",
        L"<desiredUnits>LoadN</desiredUnits>",
        L"<displaySize>64</displaySize>",
        L"<colNo>2</colNo>",
        L"<rowNo>3</rowNo>",
        L"<displayInResults>1</displayInResults>",
        L"<stepNo>4</stepNo>",
        L"<revisionNo>0</revisionNo>",
        L"<dataViewColNo>0</dataViewColNo>",
        L"<formatListId></formatListId>",
        L"<currentFormatId></currentFormatId>",
        L"<formatDecimals>0</formatDecimals>",
        L"<currentAlgorithmId>CoefAlgorithm1</currentAlgorithmId>",
        L"<inputAxisType>0</inputAxisType>",
        L"<sensitivity>12.500000000000</sensitivity>",
        L"<indexConstraint>1</indexConstraint>",
        L"<percentDrop>20.000000000000</percentDrop>",
        L"<dropRate>10.000000000000</dropRate>",
        L"<dropAmount>0.000000000000</dropAmount>",
        L"<percentOffsetYield>0.200000000000</percentOffsetYield>",
        L"<legLengthSamples>19</legLengthSamples>",
        L"<markupTextHeightRows>1</markupTextHeightRows>",
        L"<slopeId></slopeId>",
        L"<slopeId2></slopeId2>",
        L"<resultPositionD>1.250000000000</resultPositionD>",
        L"<resultPositionL>-2.500000000000</resultPositionL>",
        L"<resultPositionT>1000000000000.000000000000</resultPositionT>",
        L"<modeResults>Yes</modeResults>",
        L"<modeDataView>Yes</modeDataView>",
        L"<modeGraph>No</modeGraph>",
        L"<modeSlope>Yes</modeSlope>",
        L"<groupTypeId></groupTypeId>",
        L"<groupId></groupId>",
        L"<scopeStartIndex>10.000000000000</scopeStartIndex>",
        L"<scopeEndIndex>20.500000000000</scopeEndIndex>",
        L"<resultIndex>15.000000000000</resultIndex>",
        L"<startResultIndex>-1.000000000000</startResultIndex>",
        L"<endResultIndex>-1.000000000000</endResultIndex>",
        L"<infoBoxDisplayRectanglePinned>0</infoBoxDisplayRectanglePinned>",
        L"<pinnedInfoBoxLeftIndentPercent>0.000000000000</pinnedInfoBoxLeftIndentPercent>",
        L"<pinnedInfoBoxTopIndentPercent>0.000000000000</pinnedInfoBoxTopIndentPercent>",
        L"<isLockedFromEditing>0</isLockedFromEditing>",
        L"<red>255</red>",
        L"<green>128</green>",
        L"<blue>0</blue>",
        L"<note>checked twice</note>",
        L"<pinnedTextBoxLeftIndentPercent>0.000000000000</pinnedTextBoxLeftIndentPercent>",
        L"<pinnedTextBoxTopIndentPercent>0.000000000000</pinnedTextBoxTopIndentPercent>",
        L"<warnTolerances>1</warnTolerances>",
        L"<scopes>",
        L"<scope>",
        L"<stepNo>",
        L"<BeginAtFixedOfs><data>Peak</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>4</maxLen>",
        L"<textType>8</textType>",
        L"</BeginAtFixedOfs>",
        L"</stepNo>",
        L"<from>",
        L"<Ofs1><data>5</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>6</maxLen>",
        L"<textType>1</textType>",
        L"</Ofs1>",
        L"</from>",
        L"<to>",
        L"</to>",
        L"<connectCode>KbAt</connectCode>",
        L"</scope>",
        L"<scope>",
        L"<stepNo>",
        L"<EndAtFixedOfs><data>3</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>4</maxLen>",
        L"<textType>8</textType>",
        L"</EndAtFixedOfs>",
        L"</stepNo>",
        L"<from>",
        L"<Ofs1><data>1000000000000.0</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>6</maxLen>",
        L"</Ofs1>",
        L"</from>",
        L"<to>",
        L"<Ofs2><data>2.5</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>6</maxLen>",
        L"<textType>3</textType>",
        L"</Ofs2>",
        L"</to>",
        L"<connectCode>KbSubtract</connectCode>",
        L"<connectCode2>KbAdd</connectCode2>",
        L"</scope>",
        L"</scopes>",
        L"<tolerances>",
        L"<tolerance>",
        L"<CoefFormula><data>1.5</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>6</maxLen>",
        L"<textType>21</textType>",
        L"</CoefFormula>",
        L"</tolerance>",
        L"<tolerance>",
        L"<CoefFormula><data>9.5</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>6</maxLen>",
        L"<textType>21</textType>",
        L"</CoefFormula>",
        L"</tolerance>",
        L"</tolerances>",
        L"<nominal>",
        L"<CoefFormula><data>5</data>",
        L"<controlType>1</controlType>",
        L"<maxLen>6</maxLen>",
        L"<textType>21</textType>",
        L"</CoefFormula>",
        L"</nominal>",
        L"<formula>",
        L"<token>",
        L"<tokenId>FormulaNumber</tokenId>",
        L"<tokenData>2</tokenData>",
        L"<tokenData2></tokenData2>",
        L"</token>",
        L"<token>",
        L"<tokenId>FormulaAddition</tokenId>",
        L"<tokenData>+</tokenData>",
        L"<tokenData2></tokenData2>",
        L"</token>",
        L"<token>",
        L"<tokenId>FormulaNumber</tokenId>",
        L"<tokenData>3</tokenData>",
        L"<tokenData2></tokenData2>",
        L"</token>",
        L"</formula>",
        L"</coefficient>",
    });
}

class CoefficientXmlTest : public CoefficientFileTest {
protected:
    // Fails the calling test when writeXml answers false, so a write meant to fail must call
    // writeXml itself. An exception passes straight through.
    std::string write(KvCoefficient& coefficient) {
        bool answer = false;
        const std::string bytes = writeFile([&](const auto& file) { answer = coefficient.writeXml(file); });
        EXPECT_TRUE(answer);
        return bytes;
    }
    std::wstring writeText(KvCoefficient& coefficient) {
        const std::string bytes = write(coefficient);
        std::u16string units;
        // The low byte comes first, so 3C 00 becomes 003C. Without the unsigned casts a byte of 80
        // or more could turn negative and spoil the upper half.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return Vantrel::Text::FromUtf16(units);
    }
    bool read(KvCoefficient& coefficient, const std::wstring& text) {
        // The parsed tree belongs to the fixture and is replaced by the next parse, so the
        // coefficient is read in full here before another text is taken.
        return coefficient.readXml(parse(Utf16Bytes(text)));
    }
};

// Answers false to every write, as a full disk does.
class FailingFile : public NimbralOSFileForWriting {};

} // namespace

TEST_F(CoefficientXmlTest, WritesGoldenBytesAndReadsBackThroughTheFactory) {
    const KvCoefficientPtr written = RichFormulaCoefficient();
    const std::string bytes = write(*written);
    EXPECT_EQ(bytes, Utf16Bytes(GoldenText()));

    // The stored text does not name the class, so the object has to be made from the class name
    // first; readXml then fills it.
    const KvCoefficientPtr read = CreateCoefficientByClassName(written->className());
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->readXml(parse(bytes)));
    EXPECT_EQ(read->className(), L"KvFormulaCoefficient");
    EXPECT_EQ(read->label(), L"Sum <a&b>");
    EXPECT_EQ(read->getRunId().text(), L"RUN-7");
    EXPECT_EQ(read->getResultPosition(), (CoefficientPoint{1.25, -2.5, 1e12}));
    EXPECT_EQ(read->colour(), (CoefficientColour{255, 128, 0, 0, 0}));
    EXPECT_TRUE(read->getWarnTolerances());
    ASSERT_EQ(read->scopeCount(), 2);
    EXPECT_EQ(read->getScope(1)->toOffset()->textType(), 3);
    EXPECT_EQ(read->getScope(1)->connectCode2(), L"KbAdd");
    ASSERT_EQ(read->toleranceCount(), 2);
    EXPECT_EQ(read->getTolerance(1)->toWideString(), L"9.5");
    EXPECT_EQ(read->getNominal()->textType(), 21);
    EXPECT_EQ(read->valueDisplayText(), L"2+3");
    // Covers the fields that the single checks above leave out: a stored field lost or changed in
    // reading would alter the second text.
    EXPECT_EQ(write(*read), bytes) << "written again byte for byte";
}

TEST_F(CoefficientXmlTest, ReaderEdgeCases) {
    const std::wstring golden = GoldenText();
    // Cuts out everything from the first mark to the end of the last one, plus 2 for the line
    // break, so that a replacement takes whole lines.
    const auto between = [&](const wchar_t* first, const wchar_t* last) {
        const std::size_t start = golden.find(first);
        return golden.substr(start, golden.find(last, start) + std::wcslen(last) + 2 - start);
    };
    struct Case {
        const char* what;
        std::wstring from; // replaced in the golden text by `to`
        std::wstring to;
        bool answer;
        std::function<void(KvCoefficient&)> check;
        std::wstring prefix = {}; // put before the first field
    };
    // Flags and numbers are read leniently: Yes gives false, 2 gives true, 2,5 gives 2.5, and an
    // empty or unreadable number gives 0, all with the answer true. The answer is false when a
    // scope or tolerance is broken, or when the text ends before the scopes or the tolerances;
    // what was read until then stays.
    const std::vector<Case> cases = {
        {"Yes is no flag", L"<isValid>1</isValid>", L"<isValid>Yes</isValid>", true,
         [](KvCoefficient& c) { EXPECT_FALSE(c.isValid()); }},
        {"2 is a true flag", L"<passTolerances>1</passTolerances>", L"<passTolerances>2</passTolerances>",
         true, [](KvCoefficient& c) { EXPECT_TRUE(c.getPassTolerances()); }},
        {"a decimal comma", L"12.500000000000", L"2,5", true,
         [](KvCoefficient& c) { EXPECT_EQ(c.getSensitivity(), 2.5); }},
        {"an empty number", L"<sensitivity>12.500000000000</sensitivity>", L"<sensitivity></sensitivity>",
         true, [](KvCoefficient& c) { EXPECT_EQ(c.getSensitivity(), 0.0); }},
        {"x as an integer", L"<colNo>2</colNo>", L"<colNo>x</colNo>", true,
         [](KvCoefficient& c) { EXPECT_EQ(c.getColNo(), 0); }},
        {"a field before the cursor", L"<warnTolerances>1</warnTolerances>\r\n", L"", true,
         [](KvCoefficient& c) { EXPECT_FALSE(c.getWarnTolerances()); },
         L"<warnTolerances>1</warnTolerances>\r\n"},
        {"no displayInResults, no pin", L"<displayInResults>1</displayInResults>\r\n", L"", true,
         [](KvCoefficient& c) {
             // The object started with false, so true shows that a missing element sets the
             // default instead of leaving the old value.
             EXPECT_TRUE(c.getDisplayInResults());
             EXPECT_EQ(c.getInfoBoxDisplayRectanglePinned(), 0);
         }},
        {"empty scopes", between(L"<scopes>", L"</scopes>"), L"<scopes>\r\n</scopes>\r\n", true,
         [](KvCoefficient& c) { EXPECT_EQ(c.scopeCount(), 0); }},
        {"Scopes and Nominal", L"scopes>", L"Scopes>", true,
         [](KvCoefficient& c) { EXPECT_EQ(c.scopeCount(), 2); }},
        {"Nominal", L"nominal>", L"Nominal>", true,
         [](KvCoefficient& c) { EXPECT_EQ(c.getNominal()->toWideString(), L"5"); }},
        {"an empty nominal", between(L"<nominal>", L"</nominal>"), L"<nominal>\r\n</nominal>\r\n", true,
         [](KvCoefficient& c) {
             EXPECT_FALSE(c.getNominal());
             EXPECT_EQ(c.valueDisplayText(), L"2+3") << "the tail is still read";
         }},
        {"a bad tolerance", between(L"<tolerance>\r\n<CoefFormula><data>9.5", L"</tolerance>"),
         L"<tolerance>\r\n</tolerance>\r\n", false,
         [](KvCoefficient& c) { EXPECT_EQ(c.toleranceCount(), 1); }},
        {"a bad scope", L"<stepNo>\r\n<EndAtFixedOfs>", L"<stepNo>\r\n</stepNo>\r\n<EndAtFixedOfs>", false,
         [](KvCoefficient& c) { EXPECT_EQ(c.scopeCount(), 1); }},
        {"cut before the scopes", golden.substr(golden.find(L"<scopes>")), L"</coefficient>\r\n", false,
         [](KvCoefficient& c) {
             // warnTolerances is the last field ahead of the scopes, so it proves that reading
             // went right up to the cut.
             EXPECT_TRUE(c.getWarnTolerances()) << "what was read stays";
             EXPECT_EQ(c.scopeCount(), 0);
         }},
        {"cut before the tolerances", golden.substr(golden.find(L"<tolerances>")), L"</coefficient>\r\n",
         false, [](KvCoefficient& c) { EXPECT_EQ(c.scopeCount(), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring text = golden;
        std::size_t at = 0;
        // A row whose text is not in the sample stops the test; it would otherwise read the
        // unchanged sample and prove nothing. The loop below starts from the position found.
        ASSERT_NE(at = text.find(c.from), std::wstring::npos);
        // Replaces every occurrence, as renaming an element takes both its opening and closing
        // tags. The search goes on behind the inserted text, which is never replaced again.
        for (; at != std::wstring::npos; at = text.find(c.from, at + c.to.size()))
            text.replace(at, c.from.size(), c.to);
        KvFormulaCoefficient coefficient;
        coefficient.setNote(L"untouched");
        // This and the pin below are set against the values expected after reading, to tell a
        // value that was read from one left alone.
        coefficient.setDisplayInResults(false);
        coefficient.setInfoBoxDisplayRectanglePinned(1);
        // The first 15 characters are the opening tag and its line break; they are put back in
        // front so that the prefix lands before the first field.
        EXPECT_EQ(read(coefficient, L"<coefficient>\r\n" + c.prefix + text.substr(15)), c.answer);
        c.check(coefficient);
    }
    KvFormulaCoefficient untouched;
    EXPECT_FALSE(untouched.readXml(nullptr));
    EXPECT_EQ(untouched.scopeCount(), 1) << "nothing to read loses nothing";
}

TEST_F(CoefficientXmlTest, AFailedWriteIsReported) {
    const KvCoefficientPtr coefficient = RichFormulaCoefficient();
    // A write that fails gives the answer false, whereas passing no file at all throws.
    EXPECT_FALSE(coefficient->writeXml(SmartCountedPtr<NimbralOSFileForWriting>(new FailingFile)));
    EXPECT_THROW(coefficient->writeXml(SmartCountedPtr<NimbralOSFileForWriting>()), BaseException);
    KvCoefficient withoutValue;
    // A plain KvCoefficient has no value holder until one is set, and writing without one throws
    // instead of leaving a gap in the text.
    EXPECT_THROW(writeText(withoutValue), BaseException);
}

TEST_F(CoefficientXmlTest, FactoryRowsInOrder) {
    // The included text is pasted in as the initializer: class names in table order, parted by
    // single blanks to match the list joined below.
    const std::wstring expected =
#include "CoefficientFactoryNames.inc"
        ;
    std::wstring listed;
    std::int32_t withFullName = 0;
    for (const CoefficientFactoryRow& row : CoefficientFactoryRows()) {
        listed += std::wstring(listed.empty() ? L"" : L" ") + row.className;
        withFullName += row.fullNameKey ? 1 : 0;
    }
    EXPECT_EQ(listed, expected);
    // A new row in the table needs its name in the included list and this count raised; the next
    // count covers the rows that bring a full-name phrase.
    EXPECT_EQ(CoefficientFactoryRows().size(), 169u);
    EXPECT_EQ(withFullName, 17);

    // The rows whose classes live above this folder (the super coefficients) stay empty until installed;
    // every other row answers with its class.
    const std::wstring emptyRows =
        L"MinMaxSuperCoefficient AverageSuperCoefficient EnvelopeSuperCoefficient MarkupTextSuperCoefficient "
        L"DeltaSuperCoefficient PointSuperCoefficient WorkSuperCoefficient SlopeSuperCoefficient "
        L"PeakSuperCoefficient ValleySuperCoefficient BreakSuperCoefficient FormulaSuperCoefficient";
    // Blanks are added around both the list and the name so that only whole names match; plain
    // SuperCoefficient would otherwise be found inside every entry.
    const auto isEmptyRow = [&emptyRows](const wchar_t* name) {
        return (L" " + emptyRows + L" ").find(L" " + std::wstring(name) + L" ") != std::wstring::npos;
    };
    // Eleven blanks for twelve names: a blank forgotten where two pieces of the literal meet would
    // fuse two names.
    EXPECT_EQ(std::count(emptyRows.begin(), emptyRows.end(), L' '), 11);
    for (const CoefficientFactoryRow& row : CoefficientFactoryRows()) {
        const KvCoefficientPtr made = CreateCoefficientByClassName(row.className);
        EXPECT_EQ(static_cast<bool>(made), !isEmptyRow(row.className)) << row.className;
        if (made && std::wstring(row.className) != L"KvExportSomethingCoefficient") {
            EXPECT_EQ(made->className(), row.className);
        }
        if (made && row.fullNameKey) {
            EXPECT_EQ(made->fullNameKeyText(), row.fullNameKey) << "the row's phrase is passed";
        }
    }
    // Names match exactly, letter case and trailing blanks included, and KvCoefficient itself has
    // no row.
    for (const wchar_t* name :
         {L"kvFormulaCoefficient", L"KvFormulaCoefficient ", L"KvCoefficient", L"KvSuperCoefficient", L""})
        EXPECT_FALSE(CreateCoefficientByClassName(name)) << name;

    // A curve analysis installs its row at start-up.
    EXPECT_FALSE(InstallCoefficientMaker(L"KvSuperCoefficient", nullptr));
    // A maker is accepted only for a name already in the table, hence the refusal of
    // KvSuperCoefficient above. The plain KvCoefficient is enough to show that the maker is used.
    ASSERT_TRUE(InstallCoefficientMaker(L"SlopeSuperCoefficient",
                                        [](const wchar_t*) { return KvCoefficientPtr(new KvCoefficient); }));
    EXPECT_TRUE(CreateCoefficientByClassName(L"SlopeSuperCoefficient"));
    // A null maker empties the row again. The table outlives this test, so a maker left behind
    // would make the empty-row check above fail on a repeat.
    InstallCoefficientMaker(L"SlopeSuperCoefficient", nullptr);
    EXPECT_FALSE(CreateCoefficientByClassName(L"SlopeSuperCoefficient"));
}

TEST_F(CoefficientXmlTest, ExportSomethingComesBackAsResultsExport) {
    const KvCoefficientPtr stored = CreateCoefficientByClassName(L"KvExportSomethingCoefficient");
    ASSERT_TRUE(stored);
    // Leaves out many fields and all line breaks, which the reader must accept; the scopes and
    // tolerances elements are there, though empty.
    const std::wstring text =
        L"<coefficient><coefficientId>CoefExportSomething</coefficientId>"
        L"<label>What</label><fullNameId>CoefExportSomethingFullName</fullNameId>"
        L"<CoefExportSomething><data>ExportSomethingArchive</data><controlType>5</controlType>"
        L"<listId>ListIdExportSomething</listId><maxLen>0</maxLen><textType>0</textType>"
        L"</CoefExportSomething><loadType>0</loadType><warnTolerances>0</warnTolerances>"
        L"<scopes></scopes><tolerances></tolerances><nominal></nominal></coefficient>";
    ASSERT_TRUE(read(*stored, text));
    // Only the class differs: id, list and value stay as stored, and the text written again still
    // uses the old key.
    EXPECT_EQ(stored->className(), L"KvExportResultsCoefficient");
    EXPECT_EQ(stored->getCoefficientId().text(), L"CoefExportSomething");
    EXPECT_EQ(stored->valueHolder()->listId().text(), L"ListIdExportSomething");
    EXPECT_EQ(stored->valueHolder()->toWideString(), L"ExportSomethingArchive");
    const std::wstring again = writeText(*stored);
    EXPECT_NE(again.find(L"<CoefExportSomething><data>ExportSomethingArchive</data>"), std::wstring::npos);
}

TEST_F(CoefficientXmlTest, FormulaTails) {
    struct Case {
        const char* what;
        std::vector<const wchar_t*> ids;  // stored, each with the data "2" ("+" for the addition)
        const wchar_t* shownAfterReading; // null: as written
    };
    for (const Case& c :
         {Case{"2 + 2", {L"FormulaNumber", L"FormulaAddition", L"FormulaNumber"}, nullptr},
          Case{"empty", {}, nullptr}, Case{"square root", {L"FormulaSqrt", L"FormulaNumber"}, nullptr},
          Case{"an unknown id", {L"FormulaNumber", L"FormulaBogus", L"FormulaCoef"}, L"2"}}) {
        SCOPED_TRACE(c.what);
        KvFormulaCoefficient written;
        std::wstring tokens;
        for (const wchar_t* id : c.ids) {
            const std::wstring data = std::wstring(id) == L"FormulaAddition" ? L"+" : L"2";
            written.addStoredToken(id, data, L"");
            // The token text is built by hand from every id, since the written coefficient cannot
            // be relied on to store an id it has no maker for.
            tokens += std::wstring(L"<token>\r\n<tokenId>") + id + L"</tokenId>\r\n<tokenData>" + data +
                      L"</tokenData>\r\n<tokenData2></tokenData2>\r\n</token>\r\n";
        }
        const std::wstring text = writeText(written);
        const std::wstring tail = text.substr(text.find(L"</nominal>\r\n") + 12);
        EXPECT_EQ(tail.substr(0, 11), L"<formula>\r\n");
        // One line opens the formula, five make up each token, and two close formula and
        // coefficient: three tokens give 2 + 15 + 1 = 18 line breaks, an empty formula 3.
        EXPECT_EQ(std::count(tail.begin(), tail.end(), L'\n'), 2 + 5 * written.formula()->tokenCount() + 1)
            << "every token block on five lines";

        // Stored tokens of ids no maker knows are skipped on reading.
        const std::wstring stored = text.substr(0, text.find(L"<formula>")) + L"<formula>\r\n" + tokens +
                                    L"</formula>\r\n</coefficient>\r\n";
        const KvCoefficientPtr read = CreateCoefficientByClassName(L"KvFormulaCoefficient");
        ASSERT_TRUE(this->read(*read, stored));
        EXPECT_EQ(read->valueDisplayText(),
                  c.shownAfterReading ? c.shownAfterReading : written.formulaText());
        // Holds for the unknown id too: a skipped token leaves no trace when the coefficient is
        // written again.
        EXPECT_EQ(writeText(*read), text) << "read back whole";
    }
    EXPECT_EQ(RichFormulaCoefficient()->valueDisplayText(), L"2+3");
    KvFormulaCoefficient filled;
    filled.addStoredToken(L"FormulaNumber", L"7", L"");
    // The clone is a new coefficient of the same class without the content: the 7 is gone, while
    // control type 19 and text type 25 come with the class.
    const std::unique_ptr<KvCoefficient> fresh(filled.clone());
    EXPECT_EQ(fresh->valueDisplayText(), L"") << "a new instance has an empty formula";
    EXPECT_EQ(fresh->valueHolder()->controlType(), 19);
    EXPECT_EQ(fresh->valueHolder()->textType(), 25);
}
