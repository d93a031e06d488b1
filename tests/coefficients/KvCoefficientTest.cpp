/*
 * Exercises the base coefficient class: its defaults, undefined values, scopes, copying, formulas,
 * load direction and validation. A fixture installs a text manager with two English phrases, and
 * tests that need a running test install a small context class through a scoped seam for the rest
 * of their body. Most state sits in counted fields and scopes, so the copying tests check pointer
 * identity as well as content. The number 1e12 stands for an undefined value throughout, and -1
 * for an unset curve index.
 */
#include "KvCoefficient.h"
#include "CoefficientTestContext.h"
#include "CurrentTestQuery.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

// Builds a value field of text type 1: the fifth argument is the one textType() reads back, as the
// load direction test shows with its four tolerances.
CoefficientFieldPtr Field(const wchar_t* key, const wchar_t* text) {
    return MakeCounted<CoefficientField>(key, text, 1, ZendalDataNumber4(12), 1, 0);
}

// The numbers 1, 4 and 8 are the control type, maximum length and text type that the built-in
// "ForStepNo" scope reports, so these scopes differ from it only in key and text.
KvScopePtr StepScope(const wchar_t* key, const wchar_t* text) {
    return MakeCounted<KvScope>(key, text, 1, 4, 8);
}

// A coefficient made the way every derived constructor makes one, with English phrases for its keys.
class KvCoefficientTest : public ::testing::Test {
protected:
    // The phrases are added after the list has been handed to the manager, which works because
    // both hold the same list. Labels in the tests depend on these two keys.
    void SetUp() override {
        auto english =
            SmartCountedPtr<ZendiTextLanguagePhraseList>(new ZendiTextLanguagePhraseList(L"en", L"en"));
        m_texts.addLanguageList(english);
        for (const auto& [key, text] :
             {std::pair{L"CoefRate", L"Rate"}, std::pair{L"CoefRateFullName", L"Test rate"}})
            english->addPhrase(SmartCountedPtr<ZendiTextPhrase>(new ZendiTextPhrase(key, text, L"")));
        m_texts.setCurrentLanguage(L"en");
    }

    // Makes a coefficient with no label of its own, so setting the id lets label() answer with the
    // phrase "Rate". The value is passed as text because several tests depend on its exact
    // spelling.
    static KvCoefficientPtr MakeRate(const wchar_t* value = L"12.5") {
        auto coefficient = MakeCounted<KvCoefficient>();
        coefficient->setCoefficientId(L"CoefRate");
        coefficient->setFullNameId(L"CoefRateFullName");
        coefficient->setValueHolder(Field(L"CoefRate", value));
        return coefficient;
    }

    ZendiTextManager m_texts;
    // Declared after m_texts so that it is destroyed first: the seam must let go of the manager
    // while the manager still exists.
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
};

class HeightModeTest : public CurrentTestQuery {
public:
    bool isCurrentTestInHeightMode() const override { return true; }
};

// A test whose variable "Gap" holds 4.25.
class VariableContext : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return true; }
    // Only the exact name "Gap" is answered here; other text goes to the base context, so
    // "Unknown" stays unknown.
    bool isEvaluableText(const std::wstring& text) const override {
        return text == L"Gap" || CoefficientTestContext::isEvaluableText(text);
    }
    double lookupFormulaValueAsDouble(const std::wstring& text) const override {
        return text == L"Gap" ? 4.25 : CoefficientTestContext::lookupFormulaValueAsDouble(text);
    }
    // Reads the formula from extraStr(), which is where setValueText() puts it for a coefficient
    // that accepts formulas. The field's own text holds the last number instead.
    double evaluateCoefficientValue(const KvCoefficient& coefficient) const override {
        return lookupFormulaValueAsDouble(coefficient.valueHolder()->extraStr());
    }
};

// The base class answers false here. With true, setValueText(L"Gap") keeps the text as a formula
// to be evaluated later.
class FormulaCapable : public KvCoefficient {
public:
    bool acceptsFormula() const override { return true; }
};

} // namespace

// Pins the state that other tests build on, above all the single "ForStepNo" scope: a scope added
// to a new coefficient lands at position 1, not 0.
TEST_F(KvCoefficientTest, NewCoefficientHasOneStepScopeAndNeutralState) {
    KvCoefficient fresh;
    ASSERT_EQ(fresh.scopeCount(), 1);
    const KvScopePtr scope = fresh.getScope(0);
    EXPECT_EQ(scope->key().text(), L"ForStepNo");
    EXPECT_EQ(scope->field().toWideString(), L"0");
    EXPECT_EQ(scope->field().controlType(), 1);
    EXPECT_EQ(scope->field().maxLen(), 4);
    EXPECT_EQ(scope->field().textType(), 8);
    EXPECT_EQ(fresh.toleranceCount(), 0);
    EXPECT_FALSE(fresh.getNominal());
    EXPECT_TRUE(fresh.isValid());
    EXPECT_TRUE(fresh.getPassTolerances());
    EXPECT_FALSE(fresh.getWarnTolerances());
    for (const double index : {fresh.getScopeStartIndex(), fresh.getScopeEndIndex(), fresh.getResultIndex(),
                               fresh.getStartResultIndex(), fresh.getEndResultIndex()})
        EXPECT_EQ(index, -1.0);
    // An unset position has 1e12 in all three coordinates, the same number that marks an undefined
    // value.
    EXPECT_EQ(fresh.getResultPosition(), (CoefficientPoint{1e12, 1e12, 1e12}));
    // Joined in the order results, data view, graph, slope, so of the four only the graph mode
    // starts as "No".
    EXPECT_EQ(fresh.getModeResults() + fresh.getModeDataView() + fresh.getModeGraph() + fresh.getModeSlope(),
              L"YesYesNoYes");
    EXPECT_EQ(fresh.getCurrentAlgorithmId(), L"CoefAlgorithm1");
    EXPECT_TRUE(fresh.isUndefined()) << "no value field yet";
}

// A value is undefined when its field is missing, its text is empty or its text reads as the
// number 1e12, whatever the spelling: "1e12" and a trailing space both count. "1000000000000.01"
// is another number and so is defined, and "abc" is defined although it is no number.
TEST_F(KvCoefficientTest, UndefinedValuesResetTheCurveIndexes) {
    struct Case {
        const wchar_t* value; // null: no value field
        bool undefined;
    };
    for (const Case& c :
         {Case{nullptr, true}, Case{L"1000000000000.0", true}, Case{L"", true},
          Case{L"1000000000000.000000000000", true}, Case{L"1e12", true}, Case{L"1000000000000.01", false},
          Case{L"1000000000000.0 ", true}, Case{L"0", false}, Case{L"abc", false}}) {
        KvCoefficient coefficient;
        if (c.value)
            coefficient.setValueHolder(Field(L"CoefRate", c.value));
        coefficient.setScopeIndexes(3.0, 9.0, 5.5);
        SCOPED_TRACE(c.value ? c.value : L"(none)");
        // Asked before the indexes are read, so the test covers that order. For the value "0" the
        // indexes stay 3, 9 and 5.5; for an empty text all three read -1.
        EXPECT_EQ(coefficient.isUndefined(), c.undefined);
        const double expected = c.undefined ? -1.0 : 3.0;
        EXPECT_EQ(coefficient.getScopeStartIndex(), expected);
        EXPECT_EQ(coefficient.getScopeEndIndex(), c.undefined ? -1.0 : 9.0);
        EXPECT_EQ(coefficient.getResultIndex(), c.undefined ? -1.0 : 5.5);
    }
}

// A mode counts as on only for the exact text "Yes"; a different case or a trailing space turns it
// off without an error.
TEST_F(KvCoefficientTest, ModesAndValueSetCompareExactly) {
    for (const auto& [mode, yes] : {std::pair{L"Yes", true}, std::pair{L"yes", false},
                                    std::pair{L"Yes ", false}, std::pair{L"No", false}}) {
        KvCoefficient coefficient;
        // All four modes get the same text, so the checks below do not depend on the order of the
        // arguments.
        coefficient.setDisplayModes(mode, mode, mode, mode);
        EXPECT_EQ(coefficient.isModeGraph(), yes) << mode;
        EXPECT_EQ(coefficient.isModeResults(), yes) << mode;
        EXPECT_EQ(coefficient.isModeDataView(), yes) << mode;
    }
    // Three decimals instead of one show that the unset number is recognised in this spelling too.
    const KvCoefficientPtr rate = MakeRate(L"1000000000000.000");
    EXPECT_FALSE(rate->isValueSet());
    rate->valueHolder()->setControlType(0);
    EXPECT_TRUE(rate->isValueSet()) << "a field of kind 0 always counts as set";
    // A missing value field makes isValueSet() throw, while isUndefined() answers true for the
    // same state. Callers that may meet a coefficient without a field must ask isUndefined()
    // first.
    EXPECT_THROW(KvCoefficient().isValueSet(), BaseException);
}

// Keys may occur twice, and then the earlier scope wins: "2" is found and "5" is not. The key is
// case-sensitive, and a miss gives a null pointer, as does a position below 0 or past the end.
TEST_F(KvCoefficientTest, FindScopeTakesTheFirstOfItsKey) {
    KvCoefficient coefficient;
    coefficient.clearScopes();
    coefficient.addScope(StepScope(L"FromStepNo", L"2"));
    coefficient.addScope(StepScope(L"FromStepNo", L"5"));
    EXPECT_EQ(coefficient.findScope(L"FromStepNo")->field().toWideString(), L"2");
    EXPECT_FALSE(coefficient.findScope(L"fromStepNo"));
    EXPECT_FALSE(coefficient.getScope(2));
    EXPECT_FALSE(coefficient.getScope(-1));
    // A null scope is accepted into the list. The search for "ToStepNo" matches neither earlier
    // scope, reaches the null entry at position 2 and throws instead of answering null.
    coefficient.addScope(KvScopePtr());
    EXPECT_THROW(coefficient.findScope(L"ToStepNo"), BaseException);
    EXPECT_THROW(coefficient.setScopeStepNo(7, 1), BaseException);
}

// Widths are fixed for the sizes 24, 32 and 64 and not scaled from them: size 48 gives 0, not
// something between 234 and 468. A caller has to expect 0 for other sizes.
TEST_F(KvCoefficientTest, CellWidthByDisplaySize) {
    for (const auto& [size, width] :
         {std::pair{24, 156}, std::pair{32, 234}, std::pair{64, 468}, std::pair{48, 0}, std::pair{0, 0}}) {
        KvCoefficient coefficient;
        coefficient.setDisplaySize(size);
        EXPECT_EQ(coefficient.cellWidth(), width) << size;
    }
}

TEST_F(KvCoefficientTest, CopyFromReplacesScopesByPositionAndKeepsTheRest) {
    const KvCoefficientPtr source = MakeRate(L"7.5");
    source->setLabel(L"Peak rate");
    source->setColour({10, 20, 30, 40, 5});
    source->setStateWord(9);
    source->setReadOnly(true);
    source->setDefinitionDone(true);
    source->setNote(L"checked");
    source->setScopeIndexes(1.0, 2.0, 3.0);
    source->setResultPosition({1.5, 2.5, 3.5});
    source->clearScopes();

    // A source without scopes leaves the default "ForStepNo" scope.
    KvCoefficientPtr target(source->clone());
    // The clone alone would not carry the source's data, so copyFrom() is the step that brings
    // over label, value, colour, note, indexes and position.
    target->copyFrom(*source);
    ASSERT_EQ(target->scopeCount(), 1);
    EXPECT_EQ(target->getScope(0)->key().text(), L"ForStepNo");
    EXPECT_EQ(target->label(), L"Peak rate");
    EXPECT_EQ(target->valueHolder()->toWideString(), L"7.5");
    EXPECT_NE(target->valueHolder().get(), source->valueHolder().get()) << "the field is copied, not shared";
    EXPECT_EQ(target->colour(), (CoefficientColour{10, 20, 30, 40, 5}));
    EXPECT_EQ(target->note(), L"checked");
    EXPECT_EQ(target->getResultIndex(), 3.0);
    EXPECT_EQ(target->getResultPosition(), (CoefficientPoint{1.5, 2.5, 3.5}));
    // The state word, the read-only flag and the definition-done flag are not copied: the source
    // holds 9, true and true, and the target keeps its defaults.
    EXPECT_EQ(target->getStateWord(), 0);
    EXPECT_FALSE(target->isReadOnly());
    EXPECT_FALSE(target->isDefinitionDone());

    // Two scopes onto three: the first two replaced, the third kept.
    source->addScope(StepScope(L"FromStepNo", L"2"));
    source->addScope(StepScope(L"ToStepNo", L"4"));
    source->addTolerance(Field(L"CoefRate", L"1"));
    source->setNominal(Field(L"CoefRate", L"5"));
    KvCoefficient three;
    three.addScope(StepScope(L"ToStepNo", L"8"));
    three.addScope(StepScope(L"EndAtFixedOfs", L"9"));
    // Scopes are matched by position, not by key. The target holds "ForStepNo", "ToStepNo" with 8
    // and "EndAtFixedOfs"; afterwards it holds "FromStepNo", "ToStepNo" with 4 and the untouched
    // "EndAtFixedOfs".
    three.copyFrom(*source);
    ASSERT_EQ(three.scopeCount(), 3);
    EXPECT_EQ(three.getScope(0)->key().text(), L"FromStepNo");
    EXPECT_EQ(three.getScope(1)->field().toWideString(), L"4");
    EXPECT_EQ(three.getScope(2)->key().text(), L"EndAtFixedOfs");
    // The target gets a scope object of its own, so later edits to the source's scope do not reach
    // it.
    EXPECT_NE(three.getScope(0).get(), source->getScope(0).get());
    EXPECT_EQ(three.toleranceCount(), 1);
    EXPECT_EQ(three.getNominal()->toWideString(), L"5");
}

// Copying again into the fields and scopes a coefficient alone holds makes no new ones; one someone else
// holds, or one of a derived kind, is replaced and left as it was.
TEST_F(KvCoefficientTest, CopyingAgainChangesOnlyFieldsNoOneElseHolds) {
    // These add no members; only their dynamic type differs. Writing into such an object in place
    // would leave the derived type behind, which the typeid checks below would catch.
    struct NarrowField : CoefficientField {};
    struct NarrowScope : KvScope {};
    enum class Holder { kAlone, kShared, kDerived };
    for (const Holder holder : {Holder::kAlone, Holder::kShared, Holder::kDerived}) {
        KvCoefficient source;
        source.setValueHolder(Field(L"CoefRate", L"7.5"));
        source.addTolerance(Field(L"CoefRate", L"1"));
        source.setNominal(Field(L"CoefRate", L"5"));
        source.clearScopes();
        const KvScopePtr from = StepScope(L"FromStepNo", L"2");
        // The first offset set on a scope becomes fromOffset(), and toOffset() stays null. The
        // bound text at index 0 is what connectCode() returns.
        from->setNextOffset(Field(L"Ofs1", L"0.5"));
        from->setBoundText(0, L"KbAdd");
        source.addScope(from);
        KvCoefficient target;
        // In the derived case only the value field and the scope get a derived type. Tolerance and
        // nominal stay plain fields, which is why they are expected to be reused there while the
        // other two are replaced.
        CoefficientFieldPtr value = holder == Holder::kDerived
                                        ? CoefficientFieldPtr(MakeCounted<NarrowField>())
                                        : Field(L"CoefOld", L"old");
        CoefficientFieldPtr tolerance = Field(L"CoefOld", L"9");
        CoefficientFieldPtr nominal = Field(L"CoefOld", L"3");
        KvScopePtr scope =
            holder == Holder::kDerived ? KvScopePtr(MakeCounted<NarrowScope>()) : StepScope(L"ToStepNo", L"8");
        target.setValueHolder(value);
        target.addTolerance(tolerance);
        target.setNominal(nominal);
        target.clearScopes();
        target.addScope(scope);
        // Plain pointers remember the addresses, because a further counted pointer would itself be
        // another holder and would stop the fields from being reused.
        const CoefficientField* const valueAt = value.get();
        const CoefficientField* const toleranceAt = tolerance.get();
        const CoefficientField* const nominalAt = nominal.get();
        const KvScope* const scopeAt = scope.get();
        // Someone else goes on holding them only where shared.
        if (holder != Holder::kShared) {
            value = {};
            tolerance = {};
            nominal = {};
            scope = {};
        }

        target.copyFrom(source);
        // The case number in failure messages: 0 is alone, 1 is shared, 2 is derived.
        const int n = static_cast<int>(holder);
        EXPECT_EQ(target.valueHolder()->toWideString(), L"7.5") << n;
        EXPECT_EQ(target.valueHolder()->key(), source.valueHolder()->key()) << n;
        EXPECT_EQ(typeid(*target.valueHolder()), typeid(CoefficientField)) << n;
        EXPECT_EQ(target.getTolerance(0)->toWideString(), L"1") << n;
        EXPECT_EQ(target.getTolerance(0)->key().text(), L"CoefRate") << n;
        EXPECT_NE(target.valueHolder().get(), source.valueHolder().get()) << n;
        // Reuse needs both a sole holder and the plain type, so the address stays the same only in
        // the first case. The tolerance check below needs just the sole holder, since its type is
        // plain in all three cases.
        EXPECT_EQ(target.valueHolder().get() == valueAt, holder == Holder::kAlone) << n;
        EXPECT_EQ(target.getTolerance(0).get() == toleranceAt, holder != Holder::kShared) << n;
        EXPECT_EQ(target.getNominal()->toWideString(), L"5") << n;
        EXPECT_EQ(target.getNominal().get() == nominalAt, holder != Holder::kShared) << n;
        ASSERT_EQ(target.scopeCount(), 1) << n;
        // This pointer makes the test a second holder of the target's scope, which matters for the
        // second copy further down.
        KvScopePtr copied = target.getScope(0);
        EXPECT_EQ(typeid(*copied), typeid(KvScope)) << n;
        EXPECT_EQ(copied->key().text(), L"FromStepNo") << n;
        EXPECT_EQ(copied->field().toWideString(), L"2") << n;
        EXPECT_EQ(copied->connectCode(), L"KbAdd") << n;
        ASSERT_TRUE(copied->fromOffset()) << n;
        EXPECT_EQ(copied->fromOffset()->toWideString(), L"0.5") << n;
        EXPECT_FALSE(copied->toOffset()) << n;
        EXPECT_EQ(copied.get() == scopeAt, holder == Holder::kAlone) << n;
        if (holder == Holder::kShared) {
            EXPECT_EQ(value->toWideString(), L"old") << "another holder's field is left as it was";
            EXPECT_EQ(tolerance->toWideString(), L"9");
            EXPECT_EQ(nominal->toWideString(), L"3");
            EXPECT_EQ(scope->key().text(), L"ToStepNo");
            EXPECT_EQ(scope->field().toWideString(), L"8");
        }
        // Changing the source after the copy shows that value and offset are separate objects: the
        // target keeps 7.5 and 0.5 while the source moves to 8 and 0.75.
        source.valueHolder()->fromWideString(L"8");
        source.getScope(0)->fromOffset()->fromWideString(L"0.75");
        EXPECT_EQ(target.valueHolder()->toWideString(), L"7.5") << n << ": the copy is a field of its own";
        EXPECT_EQ(copied->fromOffset()->toWideString(), L"0.5") << n << ": and so is the scope's offset";

        // Copied again, the scope and its offset, now held by the copy alone, are taken in place; a source
        // without the offset leaves none.
        const KvScope* const copiedAt = copied.get();
        const CoefficientField* const offsetAt = copied->fromOffset().get();
        // Must come before the next copy. While the test still holds the scope, it counts as
        // shared and would be replaced instead of updated in place.
        copied.reset();
        target.copyFrom(source);
        EXPECT_EQ(target.getScope(0).get(), copiedAt) << n;
        EXPECT_EQ(target.getScope(0)->fromOffset().get(), offsetAt) << n;
        EXPECT_EQ(target.getScope(0)->fromOffset()->toWideString(), L"0.75") << n;
        // Clearing bound 0 drops the offset and the connect code together, and the next copy has
        // to remove both from the reused scope rather than leave the old ones.
        source.getScope(0)->clearBound(0);
        target.copyFrom(source);
        EXPECT_FALSE(target.getScope(0)->fromOffset()) << n;
        EXPECT_EQ(target.getScope(0)->connectCode(), L"") << n;
    }
}

TEST_F(KvCoefficientTest, AnchorReferencesSwitchAtToAdd) {
    KvCoefficient plain;
    // A step number is not a reference: with the numeric text "12" the count stays 0, and asking
    // for a name gives an empty text.
    plain.getScope(0)->field().fromWideString(L"12");
    EXPECT_EQ(plain.anchorReferenceCount(), 0);
    EXPECT_EQ(plain.anchorReferenceName(0), L"");

    KvCoefficient anchored;
    anchored.addScope(MakeCounted<KvScope>(L"BeginAtFixedOfs", L"Peak 1", 1, 4, 8));
    // The added scope is at position 1, behind the built-in one, yet its reference name has index
    // 0. Reference indexes count only the scopes that name something.
    const KvScopePtr scope = anchored.getScope(1);
    scope->setBoundText(0, L"KbAt");
    scope->setNextOffset(Field(L"Ofs1", L"5"));
    // Once the count has been asked for, "KbAt" has become "KbAdd" and the offset 5 has become 0,
    // so a caller must not expect the scope to keep its earlier bound.
    EXPECT_EQ(anchored.anchorReferenceCount(), 1);
    EXPECT_EQ(scope->connectCode(), L"KbAdd");
    EXPECT_EQ(scope->fromOffset()->toDouble(), 0.0);
    EXPECT_EQ(anchored.anchorReferenceName(0), L"Peak 1");
    EXPECT_EQ(anchored.anchorReferenceName(1), L"");
}

TEST_F(KvCoefficientTest, ResultKindsByKeyPhrase) {
    struct Case {
        const wchar_t* id;
        bool distance, load, springRate;
    };
    // The kinds overlap: a spring rate or spring constant also counts as a load result. The match
    // is case-sensitive, so "coefLoad" fits none, and "CoefRate" shows that the word "Rate" alone
    // is not enough.
    for (const Case& c :
         {Case{L"CoefFreeLength", true, false, false}, Case{L"CoefSolidLength", true, false, false},
          Case{L"CoefSpringRate", false, true, true}, Case{L"CoefSpringConstant", false, true, true},
          Case{L"CoefInitialTension", false, true, false}, Case{L"CoefDeltaLoad", false, true, false},
          Case{L"coefLoad", false, false, false}, Case{L"CoefRate", false, false, false}}) {
        KvCoefficient coefficient;
        coefficient.setCoefficientId(c.id);
        EXPECT_EQ(coefficient.isDistanceResult(), c.distance) << c.id;
        EXPECT_EQ(coefficient.isLoadResult(), c.load) << c.id;
        EXPECT_EQ(coefficient.isSpringRateResult(), c.springRate) << c.id;
    }
}

TEST_F(KvCoefficientTest, BaseAndInterfaceAnswers) {
    const KvCoefficientPtr rate = MakeRate();
    // The interface can be created by itself because its methods have default answers. The last
    // rows pin those, since an implementer that overrides nothing inherits them.
    const ICoefficientOrVisualTool bare;
    struct Row {
        const char* operation;
        std::function<std::wstring()> answer;
        std::wstring expected;
    };
    // A bool becomes "1" or "0" and a double gets six decimals, so 12.5 is compared as
    // "12.500000".
    const auto text = [](auto value) { return std::to_wstring(value); };
    // Several answers are often joined into one text and read by place: "11" for scopeCount and
    // hasScopeSection means one scope and true, not eleven.
    const std::vector<Row> rows = {
        {"className", [&] { return rate->className(); }, L"KvCoefficient"},
        {"label from the id's phrase", [&] { return rate->label(); }, L"Rate"},
        {"fullName", [&] { return rate->fullName(); }, L"Test rate"},
        {"short and long name", [&] { return rate->shortName() + L"/" + rate->longName(); },
         L"Rate/Test rate"},
        {"fullNameKeyText", [&] { return rate->fullNameKeyText(); }, L"CoefRateFullName"},
        {"dataViewColumnWidth", [&] { return text(rate->dataViewColumnWidth()); }, L"100"},
        {"dataViewAlignment", [&] { return text(rate->dataViewAlignment()); }, L"1"},
        {"indexConstraintLabel", [&] { return rate->indexConstraintLabel(); },
         L"SectionFormatIndexConstraint"},
        {"limits", [&] { return text(rate->lowerLimit()) + L"," + text(rate->upperLimit()); },
         L"0.000000,0.000000"},
        {"scopeCount, hasScopeSection",
         [&] { return text(rate->scopeCount()) + text(rate->hasScopeSection()); }, L"11"},
        {"hasLimits, mayBeUnset, acceptsFormula",
         [&] { return text(rate->hasLimits()) + text(rate->mayBeUnset()) + text(rate->acceptsFormula()); },
         L"000"},
        {"isSeparator, belongsToRunRecord, isDataViewTextColumn",
         [&] {
             return text(rate->isSeparator()) + text(rate->belongsToRunRecord()) +
                    text(rate->isDataViewTextColumn());
         },
         L"000"},
        {"canBeDataViewColumn, isListedInDataView, isListedInResults, isPlainValue",
         [&] {
             return text(rate->canBeDataViewColumn()) + text(rate->isListedInDataView()) +
                    text(rate->isListedInResults()) + text(rate->isPlainValue());
         },
         L"1111"},
        {"attachToDataStep, isFixed", [&] { return text(rate->attachToDataStep()) + text(rate->isFixed()); },
         L"10"},
        {"hasFormat", [&] { return text(rate->hasFormat()); }, L"0"},
        {"legLengthSamples, markupTextHeightRows, displaySize, colNo",
         [&] {
             // Commas separate these because the values may have two digits or a sign; without
             // them a wrong split could still compare equal.
             return text(rate->getLegLengthSamples()) + L"," + text(rate->getMarkupTextHeightRows()) + L"," +
                    text(rate->getDisplaySize()) + L"," + text(rate->getColNo());
         },
         L"19,1,64,-1"},
        {"analysis defaults",
         [&] {
             return text(rate->getSensitivity()) + L"," + text(rate->getPercentDrop()) + L"," +
                    text(rate->getDropRate()) + L"," + text(rate->getPercentOffsetYield());
         },
         L"25.000000,20.000000,10.000000,0.200000"},
        {"valueDisplayText, valueAsNumberText",
         [&] { return rate->valueDisplayText() + L"," + rate->valueAsNumberText(); }, L"12.5,12.500000"},
        {"interface names",
         [&] { return bare.shortName() + bare.longName() + bare.pickerName() + bare.note(); }, L""},
        {"interface step, legs, rows, pinned",
         [&] {
             // The interface answers 0 leg samples where the coefficient class answers 19, while
             // both answer one text row.
             return text(bare.getStepNo()) + text(bare.getLegLengthSamples()) +
                    text(bare.getMarkupTextHeightRows()) + text(bare.getInfoBoxDisplayRectanglePinned());
         },
         L"0010"},
        {"interface indexes",
         [&] { return text(bare.getScopeStartIndex()) + L"," + text(bare.hasScopeEndIndex()); },
         L"-1.000000,0"},
        {"interface isValueSet, readOnly, fixed, graph kind",
         [&] {
             // An object with only the interface says its value is set and that it shows on graph
             // kind 2, though it has no tool for that kind.
             return text(bare.isValueSet()) + text(bare.isReadOnly()) + text(bare.isFixed()) +
                    text(bare.hasToolForGraphKind(2)) + text(bare.showsOnGraphKind(2));
         },
         L"10001"},
    };
    // The lambdas run only here. A wrong answer is reported with its row's name and the remaining
    // rows still run.
    for (const Row& row : rows)
        EXPECT_EQ(row.answer(), row.expected) << row.operation;
    // The default clone is null, so code that clones through the interface has to check the
    // result.
    EXPECT_EQ(bare.clone(), nullptr);
    EXPECT_EQ(bare.colour(), CoefficientColour{});
}

TEST_F(KvCoefficientTest, LabelsFollowHeightModeAndKeepAnExistingLabel) {
    HeightModeTest heightMode;
    // From here to the end of the test the current test reports height mode. The seam comes after
    // heightMode so that it is released before that object goes.
    ZendalInstanceSeam<CurrentTestQuery>::Scoped useHeightMode(&heightMode);
    KvCoefficient labelled;
    // The label is set before the id on purpose: setting an id does not replace a label that is
    // already there, not even in height mode.
    labelled.setLabel(L"Mine");
    labelled.setCoefficientId(L"CoefRate");
    EXPECT_EQ(labelled.label(), L"Mine");

    // In height mode these texts take the place of the phrases, so the label is "Height rate"
    // although the id's phrase is "Rate".
    class HeightWording : public KvCoefficient {
    public:
        std::wstring heightModeLabel() const override { return L"Height rate"; }
        std::wstring heightModeFullName() const override { return L"Height full"; }
    } height;
    height.setCoefficientId(L"CoefRate");
    height.setFullNameId(L"CoefRateFullName");
    EXPECT_EQ(height.label(), L"Height rate");
    EXPECT_EQ(height.fullName(), L"Height full");
}

TEST_F(KvCoefficientTest, FormulaValuesEvaluateThroughTheTestContext) {
    FormulaCapable speed;
    speed.setValueHolder(Field(L"CoefSpeed", L"1"));
    // No context is installed yet, and storing a formula does not need one; only evaluating it
    // does.
    speed.setValueText(L"Gap");
    EXPECT_EQ(speed.valueHolder()->extraStr(), L"Gap");
    EXPECT_THROW(speed.numericValue(), BaseException) << "without a test no variable evaluates";

    VariableContext test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    // Evaluating also writes the result back as the field's text with twelve decimals, while the
    // formula stays in extraStr().
    EXPECT_DOUBLE_EQ(speed.numericValue(), 4.25);
    EXPECT_EQ(speed.valueHolder()->toWideString(), L"4.250000000000") << "the number is kept";
    // A plain number replaces the formula and empties extraStr(). The comma is read as a decimal
    // sign, so the value becomes 12.5.
    speed.setValueText(L"12,5");
    EXPECT_EQ(speed.valueHolder()->extraStr(), L"");
    EXPECT_DOUBLE_EQ(speed.numericValue(), 12.5);

    // This class accepts no formula, but its text is still looked up for display: "Gap" gives
    // 4.250000, and a name the context does not know comes back unchanged.
    const KvCoefficientPtr variable = MakeRate(L"Gap");
    EXPECT_EQ(variable->valueAsNumberText(), L"4.250000");
    variable->setValueText(L"Unknown");
    EXPECT_EQ(variable->valueAsNumberText(), L"Unknown");
}

namespace {

// A test with six steps that pushes.
class PushTest : public CoefficientTestContext {
public:
    bool hasCurrentTest() const override { return true; }
    // The sign drives applyLoadDirection(): with -1 it gives load type 2 and tolerance kind 22.
    std::int32_t loadDirection() const override { return -1; }
    // The count becomes the step of the end scope that addFixedOffsetScopes() makes.
    std::int32_t stepCount() const override { return 6; }
};

// The runs-limit shape: a whole number between 1 and 1000.
class Limited : public KvCoefficient {
public:
    explicit Limited(bool unsetAllowed = false) : m_unsetAllowed(unsetAllowed) {
        setValueHolder(MakeCounted<CoefficientField>(L"CoefRunsLimit", L"25", 1, ZendalDataNumber4(4), 8, 0));
    }
    bool hasLimits() const override { return true; }
    bool mayBeUnset() const override { return m_unsetAllowed; }
    // Both bounds are inclusive: 1 and 1000 pass, while 0 and 1001 fail.
    double lowerLimit() const override { return 1.0; }
    double upperLimit() const override { return 1000.0; }

private:
    bool m_unsetAllowed;
};

} // namespace

TEST_F(KvCoefficientTest, StepNumbersUnitsAndFixedOffsetScopes) {
    KvCoefficient single;
    // With a single scope the step number is also written into that scope's field, so "0" becomes
    // "7".
    single.setStepNo(7);
    EXPECT_EQ(single.getStepNo(), 7);
    EXPECT_EQ(single.getScope(0)->field().toWideString(), L"7");
    KvCoefficient two;
    two.addScope(StepScope(L"ToStepNo", L"9"));
    two.setStepNo(7);
    EXPECT_EQ(two.getScope(0)->field().toWideString(), L"0") << "with two scopes only stepNo changes";

    // Kinds 28, 38 and 34 replace the list id and decimals and empty the chosen format: 28 turns
    // "Before", "Chosen" and 9 into "ListIdUnitsStrain", an empty text and 2. Kind 24 has no units
    // here and leaves all three as they were.
    for (const auto& [kind, list, decimals] :
         {std::tuple{28, L"ListIdUnitsStrain", 2}, std::tuple{38, L"ListIdUnitsTime", 1},
          std::tuple{34, L"ListIdUnitsLoad", 3}, std::tuple{24, L"Before", 9}}) {
        KvCoefficient coefficient;
        coefficient.setFormats(L"Before", L"Chosen", 9);
        coefficient.setUnitsForKind(kind);
        EXPECT_EQ(coefficient.getFormatListId(), list) << kind;
        EXPECT_EQ(coefficient.getFormatDecimals(), decimals) << kind;
        EXPECT_EQ(coefficient.getCurrentFormatId(), kind == 24 ? L"Chosen" : L"") << kind;
    }

    PushTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    // The built-in scope does not survive the call: a count of 0 leaves no scopes at all, and 1
    // leaves only the begin scope.
    for (const std::int32_t count : {0, 1, 2}) {
        KvCoefficient coefficient;
        coefficient.addFixedOffsetScopes(35, count);
        ASSERT_EQ(coefficient.scopeCount(), count);
        for (std::int32_t index = 0; index < count; ++index) {
            const KvScopePtr scope = coefficient.getScope(index);
            EXPECT_EQ(scope->key().text(), index == 0 ? L"BeginAtFixedOfs" : L"EndAtFixedOfs");
            // The begin scope starts at step 1 and the end scope at the context's last step, 6.
            // Their offsets start undefined at 1e12 and take the text type 35 from the call.
            EXPECT_EQ(scope->field().toWideString(), index == 0 ? L"1" : L"6");
            EXPECT_EQ(scope->connectCode(), L"KbAt");
            EXPECT_EQ(scope->fromOffset()->key().text(), index == 0 ? L"Ofs1" : L"Ofs2");
            EXPECT_EQ(scope->fromOffset()->toWideString(), L"1000000000000.0");
            EXPECT_EQ(scope->fromOffset()->textType(), 35);
            EXPECT_EQ(scope->fromOffset()->maxLen(), 6);
        }
    }
}

TEST_F(KvCoefficientTest, LoadDirectionAndRenamedReferences) {
    const KvCoefficientPtr coefficient = MakeRate();
    // The first three kinds are ones that the load direction rewrites; 4 is there to show that
    // other kinds are left alone.
    for (const std::int32_t kind : {1, 21, 22, 4})
        coefficient->addTolerance(
            MakeCounted<CoefficientField>(L"Tol", L"1", 1, ZendalDataNumber4(6), kind, 0));
    // Starts at 9 so that the 0 expected without a test is visibly written by the call. In that
    // case the tolerance kinds stay as they were.
    std::int32_t loadType = 9;
    std::int32_t toleranceKind = 0;
    coefficient->applyLoadDirection(loadType, toleranceKind);
    EXPECT_EQ(loadType, 0) << "no test";
    EXPECT_EQ(coefficient->getTolerance(0)->textType(), 1);

    PushTest test;
    ZendalInstanceSeam<CoefficientTestContext>::Scoped useTest(&test);
    coefficient->applyLoadDirection(loadType, toleranceKind);
    EXPECT_EQ(loadType, 2);
    EXPECT_EQ(coefficient->getLoadType(), 2);
    EXPECT_EQ(toleranceKind, 22);
    for (std::int32_t index = 0; index < 4; ++index) {
        // Kinds 1, 21 and 22 all end as 22, and 4 stays 4. The load type 2 below reaches all four
        // tolerances, whatever their kind.
        EXPECT_EQ(coefficient->getTolerance(index)->textType(), index < 3 ? 22 : 4) << index;
        EXPECT_EQ(coefficient->getTolerance(index)->coefficientLoadType(), 2) << index;
    }

    coefficient->addScope(MakeCounted<KvScope>(L"BeginAtFixedOfs", L"Peak", 1, 4, 8));
    coefficient->addScope(MakeCounted<KvScope>(L"EndAtFixedOfs", L"Peaks", 1, 4, 8));
    coefficient->setSlopeId(L"Peak");
    coefficient->setSlopeId2(L"Slope");
    // Only a whole text that equals the old name is renamed: "Peak" becomes "Top" in the scope and
    // in the first slope id, but "Peaks" and "Slope" stay.
    coefficient->renameReference(L"Peak", L"Top");
    EXPECT_EQ(coefficient->getScope(0)->field().toWideString(), L"0");
    EXPECT_EQ(coefficient->getScope(1)->field().toWideString(), L"Top");
    EXPECT_EQ(coefficient->getScope(2)->field().toWideString(), L"Peaks");
    EXPECT_EQ(coefficient->getSlopeId() + L"," + coefficient->getSlopeId2(), L"Top,Slope");
}

TEST_F(KvCoefficientTest, ValidateChecksOnlyClassesWithLimits) {
    struct Case {
        const wchar_t* value;
        bool unsetAllowed;
        bool valid;
    };
    // An empty text and 1e12 both count as unset and fail, unless the class allows unset values,
    // as the last case does.
    for (const Case& c : {Case{L"1", false, true}, Case{L"1000", false, true}, Case{L"0", false, false},
                          Case{L"1001", false, false}, Case{L"", false, false},
                          Case{L"1000000000000.0", false, false}, Case{L"", true, true}}) {
        Limited limited(c.unsetAllowed);
        // The text goes straight into the field, so nothing but validate() judges it. validate()
        // also stores its answer, which isValid() then returns, so it has to be called first.
        limited.valueHolder()->fromWideString(c.value);
        EXPECT_EQ(limited.validate(), c.valid) << c.value;
        EXPECT_EQ(limited.isValid(), c.valid) << c.value;
    }
    Limited choice;
    // Control type 5 marks a choice, for which the limits are skipped: 5000 passes although the
    // upper limit is 1000.
    choice.valueHolder()->setControlType(5);
    choice.valueHolder()->fromWideString(L"5000");
    EXPECT_TRUE(choice.validate()) << "a choice is not range-checked";
    const KvCoefficientPtr plain = MakeRate(L"");
    EXPECT_TRUE(plain->validate()) << "without limits every value is valid";

    // With the built-in scope present isValidFromScopes() answers true in spite of the flag;
    // without scopes it answers false. The flag is set again in between so that the second check
    // does not depend on what the first one left behind.
    plain->setIsValid(false);
    EXPECT_TRUE(plain->isValidFromScopes());
    plain->clearScopes();
    plain->setIsValid(false);
    EXPECT_FALSE(plain->isValidFromScopes());
    EXPECT_FALSE(plain->isValidWithTolerances());
}
