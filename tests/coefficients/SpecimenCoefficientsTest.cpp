/*
 * Checks the coefficients that describe a specimen and its material: what a new object and its
 * clone answer, how renaming a reference treats the value text, and what survives being written to
 * XML and read back. In the first and last tests the objects come from the factory by class name,
 * so a name the factory does not know fails there. The fixture supplies the phrases behind the
 * labels, and its round trip takes a coefficient through its own writer, the factory and then the
 * reader. The last test also covers the decimals and units coefficients.
 */
#include "BaseException.h"
#include "CoefficientTestContext.h"
#include "CoefficientTestSupport.h"
#include "CreateCoefficientByClassName.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvShapeDensityCoefficient.h"
#include "KvShapeGaugeLengthCoefficient.h"
#include "KvShapeWidthCoefficient.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The text a numeric field shows while it has no value, 1e12 written out. The twelve classes
// marked as specimen dimensions below start with it, and renaming must see it as a number and not
// as a name.
constexpr const wchar_t* kUnset = L"1000000000000.0";

// Real files in a fresh data folder and English phrases for a gauge length and a width.
class SpecimenCoefficientsTest : public CoefficientFileTest {
protected:
    void SetUp() override {
        CoefficientFileTest::SetUp();
        auto english =
            SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(L"en", L"en"));
        // The list goes to the manager while still empty. The phrases added to it below are found
        // all the same, because the manager and this pointer share one list.
        m_texts.addLanguageList(english);
        for (const auto& [key, text] :
             {std::pair{L"CoefShapeGaugeLength", L"Gauge length"}, std::pair{L"CoefShapeWidth", L"Width"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_texts.setCurrentLanguage(L"en");
    }

    // Written through its own writer and read back into a new object of its stored class.
    KvCoefficientPtr roundTrip(KvCoefficient& coefficient) {
        // A failed write is reported but does not stop the helper, so a broken writer usually
        // shows up as a second failure when the bytes are parsed.
        const std::string bytes =
            writeFile([&](const auto& file) { EXPECT_TRUE(coefficient.writeXml(file)); });
        const KvCoefficientPtr read = CreateCoefficientByClassName(coefficient.className());
        // A null result is handed back as it is, so callers must assert on the pointer before they
        // use it.
        if (read) {
            EXPECT_TRUE(read->readXml(parse(bytes))) << coefficient.className();
        }
        return read;
    }

    // Declared before the seam that points at it. Members are destroyed in reverse order, so the
    // seam lets go of the manager while the manager still exists.
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
};

} // namespace

TEST_F(SpecimenCoefficientsTest, EachClassHasItsIdentityValueFieldAndAnswers) {
    // One row for each class, filled by position. The three integers in a row are control type,
    // maximum length and text type in that order, and the three flags at the end are formula,
    // dimension and run derived. Swapping two neighbours still compiles, so a new row needs care.
    struct Case {
        const wchar_t* className;
        const wchar_t* key;
        const wchar_t* text;
        std::int32_t controlType, maxLen, textType;
        const wchar_t* listId;
        std::int32_t scopes;
        bool formula, dimension, runDerived;
    };
    // Some patterns hold over the whole table: a class that accepts a formula is also a specimen
    // dimension and is not run derived, and only the material shape names a list. The two batch
    // classes are the ones without a scope.
    const Case cases[] = {
        {L"KvCrossSectionalAreaCoefficient", L"CoefCrossSectionalArea", kUnset, 7, 10, 17, L"", 1, false,
         true, false},
        {L"KvOuterDiameterCoefficient", L"CoefOuterDiameter", kUnset, 1, 10, 33, L"", 1, true, true, false},
        {L"KvWallThicknessCoefficient", L"CoefWallThickness", kUnset, 1, 10, 41, L"", 1, true, true, false},
        {L"KvShapeGaugeLengthCoefficient", L"CoefShapeGaugeLength", kUnset, 1, 10, 33, L"", 1, true, true,
         false},
        {L"KvShapeAreaCoefficient", L"CoefShapeArea", kUnset, 1, 10, 17, L"", 1, true, true, false},
        {L"KvShapeDensityCoefficient", L"CoefShapeDensity", kUnset, 1, 10, 2, L"", 1, false, true, true},
        {L"KvShapeDiameterCoefficient", L"CoefShapeDiameter", kUnset, 1, 10, 33, L"", 1, true, true, false},
        {L"KvShapeLengthCoefficient", L"CoefShapeLength", kUnset, 1, 10, 33, L"", 1, true, true, false},
        {L"KvShapeMeanDiameterCoefficient", L"CoefShapeMeanDiameter", kUnset, 1, 10, 2, L"", 1, false, true,
         true},
        {L"KvShapeThicknessCoefficient", L"CoefShapeThickness", kUnset, 1, 10, 41, L"", 1, true, true, false},
        {L"KvShapeWeightCoefficient", L"CoefShapeWeight", kUnset, 1, 10, 26, L"", 1, false, true, true},
        {L"KvShapeWidthCoefficient", L"CoefShapeWidth", kUnset, 1, 10, 33, L"", 1, true, true, false},
        {L"KvMaterialCoefficient", L"CoefMaterial", L"", 16, 12, 0, L"", 1, false, false, true},
        {L"KvMaterialBatchCoefficient", L"CoefMaterialBatch", L"", 16, 32, 11, L"", 0, false, false, false},
        {L"KvMaterialBatchSizeCoefficient", L"CoefMaterialBatchSize", L"0", 1, 6, 8, L"", 0, false, false,
         true},
        {L"KvMaterialShapeCoefficient", L"CoefMaterialShape", L"ShapeRectangle", 5, 0, 0,
         L"ListMaterialShape", 1, false, false, true},
    };
    for (const Case& c : cases) {
        const KvCoefficientPtr made = CreateCoefficientByClassName(c.className);
        ASSERT_TRUE(made) << c.className;
        // The clone comes back as a raw pointer that the caller owns. It goes through the same
        // checks as the original, so a field that cloning forgets shows up as a wrong answer here.
        const std::unique_ptr<KvCoefficient> copy(made->clone());
        for (const KvCoefficient* coefficient : {made.get(), copy.get()}) {
            SCOPED_TRACE(testing::Message() << c.className);
            EXPECT_EQ(coefficient->className(), c.className);
            EXPECT_EQ(coefficient->getCoefficientId().text(), c.key);
            // The key of the long name is built from the id, for example CoefShapeWidth gives
            // CoefShapeWidthFullName.
            EXPECT_EQ(coefficient->fullNameKeyText(), std::wstring(c.key) + L"FullName");
            const CoefficientFieldPtr field = coefficient->valueHolder();
            EXPECT_EQ(field->key().text(), c.key);
            EXPECT_EQ(field->toWideString(), c.text);
            EXPECT_EQ(field->controlType(), c.controlType);
            EXPECT_EQ(field->maxLen(), c.maxLen);
            EXPECT_EQ(field->textType(), c.textType);
            EXPECT_EQ(field->listId().text(), c.listId);
            EXPECT_EQ(field->coefficientLoadType(), 0);
            EXPECT_EQ(coefficient->scopeCount(), c.scopes);
            EXPECT_EQ(coefficient->toleranceCount(), 0);
            EXPECT_EQ(coefficient->acceptsFormula(), c.formula);
            EXPECT_EQ(coefficient->isSpecimenDimension(), c.dimension);
            EXPECT_EQ(coefficient->isRunDerived(), c.runDerived);
            // The batch is the one class here whose value is text: it gets a column of 200 instead
            // of 100, counts as a text column and has no numeric value. The other rows must give
            // the opposite answers.
            const bool batch = std::wstring(c.className) == L"KvMaterialBatchCoefficient";
            EXPECT_EQ(coefficient->dataViewColumnWidth(), batch ? 200 : 100);
            EXPECT_EQ(coefficient->isDataViewTextColumn(), batch);
            EXPECT_EQ(coefficient->hasNumericValue(), !batch);
        }
    }
    KvMaterialBatchCoefficient batch;
    // The call names a units list and a number of decimals, yet the batch must still report no
    // format afterwards.
    batch.setFormats(L"ListIdUnitsLoad", L"", 3);
    EXPECT_FALSE(batch.hasFormat()) << "a batch has no format list";

    // No label was set on these new objects, so the text must come from the phrase stored under
    // the id. The fixture adds phrases for just these two ids.
    EXPECT_EQ(KvShapeGaugeLengthCoefficient().label(), L"Gauge length");
    EXPECT_EQ(KvShapeWidthCoefficient().label(), L"Width") << "the phrase of its id";
}

TEST_F(SpecimenCoefficientsTest, RenamingFollowsOnlyAFormulaThatIsTheOldName) {
    // The expected value and extra string after renaming w1 to w2. The extra string repeats a text
    // that is not a number, such as w1+1, and is empty for numbers, for the unset value and for an
    // empty text.
    struct Case {
        const wchar_t* value;
        const wchar_t* after;
        const wchar_t* extraStr;
    };
    // Only the first row changes, because its whole text equals the old name. A name inside an
    // expression, a name with a sign and the same letters in upper case all stay as they are.
    const Case cases[] = {
        {L"w1", L"w2", L"w2"},    {L"w1+1", L"w1+1", L"w1+1"}, {L"12.5", L"12.5", L""}, {L"-3", L"-3", L""},
        {L"-w1", L"-w1", L"-w1"}, {L"W1", L"W1", L"W1"},       {kUnset, kUnset, L""},   {L"", L"", L""},
    };
    for (const Case& c : cases) {
        KvShapeWidthCoefficient width;
        // The default scope is removed so that the one added next is scope 0. Its field holds the
        // old name, as does the slope id, so a rename that reached too far would change one of
        // them.
        width.clearScopes();
        width.addScope(MakeCounted<KvScope>(L"BeginAtFixedOfs", L"w1", 1, 4, 8));
        width.setSlopeId(L"w1");
        width.setValueText(c.value);
        width.renameReference(L"w1", L"w2");
        EXPECT_EQ(width.valueHolder()->toWideString(), c.after) << c.value;
        EXPECT_EQ(width.valueHolder()->extraStr(), c.extraStr) << c.value;
        EXPECT_EQ(width.getScope(0)->field().toWideString(), L"w1") << "scopes are not looked at";
        EXPECT_EQ(width.getSlopeId(), L"w1");
    }

    KvShapeDensityCoefficient density;
    // Set before the value text, so the check covers both calls: neither giving the density a
    // value nor renaming may touch the extra string of a class that takes no formula.
    density.valueHolder()->setExtraStr(L"kept");
    density.setValueText(L"w1");
    density.renameReference(L"w1", L"w2");
    EXPECT_EQ(density.valueHolder()->toWideString(), L"w1") << "a density is no formula";
    EXPECT_EQ(density.valueHolder()->extraStr(), L"kept");
}

TEST_F(SpecimenCoefficientsTest, EveryClassReadsBackThroughTheFactory) {
    const wchar_t* const classes[] = {
        L"KvCrossSectionalAreaCoefficient", L"KvOuterDiameterCoefficient", L"KvWallThicknessCoefficient",
        L"KvShapeGaugeLengthCoefficient",   L"KvShapeAreaCoefficient",     L"KvShapeDensityCoefficient",
        L"KvShapeDiameterCoefficient",      L"KvShapeLengthCoefficient",   L"KvShapeMeanDiameterCoefficient",
        L"KvShapeThicknessCoefficient",     L"KvShapeWeightCoefficient",   L"KvShapeWidthCoefficient",
        L"KvMaterialCoefficient",           L"KvMaterialBatchCoefficient", L"KvMaterialBatchSizeCoefficient",
        L"KvMaterialShapeCoefficient",      L"KvAreaDecimalsCoefficient",  L"KvDistanceDecimalsCoefficient",
        L"KvLoadDecimalsCoefficient",       L"KvRateDecimalsCoefficient",  L"KvStrainDecimalsCoefficient",
        L"KvStressDecimalsCoefficient",     L"KvWorkDecimalsCoefficient",  L"KvDistanceUnitsCoefficient",
        L"KvLoadUnitsCoefficient",          L"KvRateUnitsCoefficient",     L"KvStrainUnitsCoefficient",
        L"KvStressUnitsCoefficient",        L"KvWorkUnitsCoefficient"};
    for (const wchar_t* className : classes) {
        const KvCoefficientPtr written = CreateCoefficientByClassName(className);
        ASSERT_TRUE(written) << className;
        written->setLabel(L"Mine");
        // Control type 5 is what the material shape uses together with its list, so such fields
        // get a word in place of a name. The comparison below is with what the written object
        // holds, not with the literal, so a class may adapt the text when it is set.
        written->setValueText(written->valueHolder()->controlType() == 5 ? L"Chosen" : L"w1");
        const KvCoefficientPtr read = roundTrip(*written);
        ASSERT_TRUE(read) << className;
        EXPECT_EQ(read->className(), className);
        EXPECT_EQ(read->label(), L"Mine") << className;
        EXPECT_EQ(read->valueHolder()->toWideString(), written->valueHolder()->toWideString()) << className;
        EXPECT_EQ(read->valueHolder()->extraStr(), written->valueHolder()->extraStr()) << className;
        EXPECT_EQ(read->valueHolder()->textType(), written->valueHolder()->textType()) << className;
        EXPECT_EQ(read->scopeCount(), written->scopeCount()) << className;
    }

    struct Case {
        const wchar_t* className;
        std::int32_t stored;
        std::int32_t read;
    };
    // Text type 2 comes back as 33 for diameters and lengths and as 41 for the two thicknesses.
    // The last three rows are the counterpart: their stored type differs from the class default,
    // for example 7 against 2 for the density, and must come back unchanged.
    const Case fixUps[] = {
        {L"KvShapeWidthCoefficient", 2, 33},       {L"KvOuterDiameterCoefficient", 2, 33},
        {L"KvShapeGaugeLengthCoefficient", 2, 33}, {L"KvShapeDiameterCoefficient", 2, 33},
        {L"KvShapeLengthCoefficient", 2, 33},      {L"KvWallThicknessCoefficient", 2, 41},
        {L"KvShapeThicknessCoefficient", 2, 41},   {L"KvShapeDensityCoefficient", 7, 7},
        {L"KvShapeAreaCoefficient", 7, 7},         {L"KvShapeMeanDiameterCoefficient", 33, 33},
    };
    for (const Case& c : fixUps) {
        const KvCoefficientPtr written = CreateCoefficientByClassName(c.className);
        written->valueHolder()->setTextType(c.stored);
        const KvCoefficientPtr read = roundTrip(*written);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->valueHolder()->textType(), c.read) << c.className;
    }
}
