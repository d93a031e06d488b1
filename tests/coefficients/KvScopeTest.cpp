/*
 * Checks how a scope combines its step or anchor field with up to two offsets and their connect
 * codes, and how it is saved. The helpers build a scope by filling the from offset first, then the
 * code of bound 0, and a further setNextOffset call supplies the to offset. The first group of
 * tests drives a scope through that state and asks for bound types, channels, units and run
 * limits. The file tests write a scope to bytes, compare them with fixed text, and read them into
 * a fresh scope that must match field by field.
 */
#include "KvScope.h"
#include "CoefficientTestSupport.h"
#include "DefaultDisplayFormatSource.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Control type 1 and length 6 are fixed here because the golden text spells them out for both
// offsets, so changing either one breaks the byte comparison.
CoefficientFieldPtr Offset(const wchar_t* key, const wchar_t* text, std::int32_t textType) {
    return MakeCounted<CoefficientField>(key, text, 1, ZendalDataNumber4(6), textType, 0);
}

// A null fromText leaves the from slot empty, so the next setNextOffset on the result would fill
// from and not to. An empty string is different: the offset then exists but holds no number.
KvScope AnchoredScope(const wchar_t* fromText, const wchar_t* code) {
    KvScope scope(L"BeginAtFixedOfs", L"Peak", 1, 4, 8);
    if (fromText)
        scope.setNextOffset(Offset(L"Ofs1", fromText, 2));
    scope.setBoundText(0, code);
    return scope;
}

// Both pointers may be null, which counts as equal. ASSERT_EQ leaves just this helper, which is
// enough to keep the lines below from dereferencing a null when one side is missing.
void ExpectFieldsEqual(const CoefficientField* read, const CoefficientField* written) {
    ASSERT_EQ(read == nullptr, written == nullptr);
    if (!read)
        return;
    EXPECT_EQ(read->key(), written->key());
    EXPECT_EQ(read->toWideString(), written->toWideString());
    EXPECT_EQ(read->controlType(), written->controlType());
    EXPECT_EQ(read->maxLen(), written->maxLen());
    EXPECT_EQ(read->textType(), written->textType());
}

void ExpectScopesEqual(const KvScope& read, const KvScope& written) {
    ExpectFieldsEqual(&read.field(), &written.field());
    ExpectFieldsEqual(read.fromOffset().get(), written.fromOffset().get());
    ExpectFieldsEqual(read.toOffset().get(), written.toOffset().get());
    EXPECT_EQ(read.connectCode(), written.connectCode());
    EXPECT_EQ(read.connectCode2(), written.connectCode2());
}

using KvScopeFileTest = CoefficientFileTest;

} // namespace

TEST(KvScopeTest, BoundTypeFromOffsetAndConnectCode) {
    struct Case {
        const wchar_t* fromText; // null: no from offset
        const wchar_t* code;
        std::int32_t boundType;
    };
    // The offset is looked at before the code: 1000000000000.0 stands for an unset number, so
    // KbAdd beside it still gives kBoundNoOffset. With a real offset the code is matched by exact
    // case, and an empty or unknown code, such as kbadd, falls back to kBoundAt.
    for (const Case& c : {Case{nullptr, L"KbAdd", KvScope::kBoundNoOffset},
                          Case{L"1000000000000.0", L"KbAdd", KvScope::kBoundNoOffset},
                          Case{L"5", L"KbSubtract", KvScope::kBoundSubtract},
                          Case{L"5", L"KbAdd", KvScope::kBoundAdd}, Case{L"5", L"KbAt", KvScope::kBoundAt},
                          Case{L"5", L"", KvScope::kBoundAt}, Case{L"5", L"kbadd", KvScope::kBoundAt}}) {
        EXPECT_EQ(AnchoredScope(c.fromText, c.code).boundType(), c.boundType)
            << (c.fromText ? c.fromText : L"(none)") << " " << c.code;
    }
}

TEST(KvScopeTest, ChannelAndUnitByOffsetKind) {
    // Declared before the Scoped that points to it, so it is destroyed after it.
    DefaultDisplayFormatSource formats;
    formats.setItemText(L"DistanceFlag", L"Distin");
    ZendalInstanceSeam<DisplayFormatSource>::Scoped useFormats(&formats);
    struct Case {
        std::int32_t textType;
        std::int32_t channel; // 99: left as it was
        const wchar_t* unit;
    };
    // Kinds 8 and 17 have no channel: getBoundValue still succeeds and returns the number, but
    // leaves the caller's 99 alone. The unit for kinds 2 and 33 follows the DistanceFlag item set
    // above, so another item text there would change those two rows.
    for (const Case& c : {Case{2, 1, L"Distin"}, Case{33, 1, L"Distin"}, Case{1, 2, L"LoadN"},
                          Case{23, 2, L"LoadN"}, Case{34, 2, L"LoadN"}, Case{3, 3, L"TimeSDotS"},
                          Case{4, 5, L"StressMPa"}, Case{5, 6, L"StrainPercent"}, Case{35, 7, L"MassG"},
                          Case{8, 99, L"ScopeCycles"}, Case{17, 99, L"AreaMM2"}}) {
        KvScope scope(L"BeginAtFixedOfs", L"Peak", 1, 4, 8);
        // The comma is deliberate: 2,5 has to be read as 2.5, the same as with a decimal point.
        scope.setNextOffset(Offset(L"Ofs1", L"2,5", c.textType));
        scope.setBoundText(1, L"AreaMM2");
        double value = 0.0;
        std::int32_t channel = 99;
        EXPECT_TRUE(scope.getBoundValue(value, channel)) << c.textType;
        EXPECT_EQ(value, 2.5);
        EXPECT_EQ(channel, c.channel) << c.textType;
        EXPECT_EQ(scope.boundUnitsId(0), c.unit) << c.textType;
        EXPECT_EQ(scope.boundUnitsId(1), L"") << "no to offset";
    }

    // The three failing calls share this 7.0, so the last check proves that a missing offset, an
    // empty one and an unset number each leave the output value untouched.
    double value = 7.0;
    std::int32_t channel = 0;
    EXPECT_FALSE(KvScope(L"ForStepNo", L"3", 1, 4, 8).getBoundValue(value, channel));
    EXPECT_FALSE(AnchoredScope(L"", L"KbAt").getBoundValue(value, channel));
    EXPECT_FALSE(AnchoredScope(L"1000000000000.000000000000", L"KbAt").getBoundValue(value, channel));
    EXPECT_EQ(value, 7.0);
}

TEST(KvScopeTest, BoundKindFromUnitGroup) {
    // The to offset starts with kind 2, so the Distmm row shows that the kind is kept, while the
    // other rows show a real change, for example LoadN turning 2 into 1.
    for (const auto& [unit, textType] :
         {std::pair{L"TimeSDotS", 3}, std::pair{L"Distmm", 2}, std::pair{L"LoadN", 1},
          std::pair{L"StressMPa", 4}, std::pair{L"StrainPercent", 5}, std::pair{L"MassG", 35},
          std::pair{L"ScopeCycles", 8}}) {
        KvScope scope = AnchoredScope(L"1", L"KbAt");
        scope.setNextOffset(Offset(L"Ofs2", L"1", 2));
        scope.setBoundKindFromUnit(1, unit);
        EXPECT_EQ(scope.toOffset()->textType(), textType) << unit;
        EXPECT_EQ(scope.fromOffset()->textType(), 2) << "the other offset keeps its kind";
    }
    // Without an offset there is nothing to change, and the call must not create one.
    KvScope bare(L"ForStepNo", L"1", 1, 4, 8);
    bare.setBoundKindFromUnit(0, L"LoadN");
    EXPECT_FALSE(bare.fromOffset());
}

TEST(KvScopeTest, OffsetFieldsByBound) {
    KvScope scope = AnchoredScope(L"1", L"KbAt");
    scope.setNextOffset(Offset(L"Ofs2", L"1", 2));
    EXPECT_EQ(scope.offsetField(0), scope.fromOffset());
    EXPECT_EQ(scope.offsetField(1), scope.toOffset());
    ASSERT_TRUE(scope.offsetField(1));
    // Indexes outside 0 and 1 give a null field and make setBoundKindFromUnit do nothing. This
    // differs from clearBound, where -1 means both bounds.
    for (const std::int32_t bound : {-1, 2}) {
        EXPECT_FALSE(scope.offsetField(bound)) << bound;
        scope.setBoundKindFromUnit(bound, L"LoadN");
    }
    EXPECT_EQ(scope.toOffset()->textType(), 2) << "a bound past the two changes neither offset";
    EXPECT_EQ(scope.fromOffset()->textType(), 2);
}

TEST(KvScopeTest, RunStartAndEndBounds) {
    struct Case {
        const wchar_t* text;
        const wchar_t* fromText; // null: no from offset
        const wchar_t* code;
        bool start, end;
    };
    // A run limit needs a from offset that exists but holds no number; a null offset or a real one
    // such as 4 gives neither limit. Texts 0 and 1 then mark the start and 3 the end. The code
    // matters as well: with text 1 and KbAdd, the unset number is still a start, but an empty text
    // is not.
    for (const Case& c :
         {Case{L"1", L"1000000000000.0", L"KbAt", true, false}, Case{L"0", L"", L"KbAt", true, false},
          Case{L"3", L"1000000000000.0", L"KbAt", false, true},
          Case{L"Peak", L"1000000000000.0", L"KbAt", false, false},
          Case{L"1", L"1000000000000.0", L"KbAdd", true, false}, Case{L"1", L"", L"KbAdd", false, false},
          Case{L"1", L"4", L"KbAt", false, false}, Case{L"1", nullptr, L"KbAt", false, false}}) {
        KvScope scope(L"BeginAtFixedOfs", c.text, 1, 4, 8);
        if (c.fromText)
            scope.setNextOffset(Offset(L"Ofs1", c.fromText, 2));
        scope.setBoundText(0, c.code);
        SCOPED_TRACE(std::wstring(c.text) + L" " + (c.fromText ? c.fromText : L"(none)") + L" " + c.code);
        EXPECT_EQ(scope.isRunStartBound(), c.start);
        EXPECT_EQ(scope.isRunEndBound(), c.end);
    }
}

TEST(KvScopeTest, StepNumbersAnchorsAndClearing) {
    KvScope step(L"ForStepNo", L"3", 1, 4, 8);
    EXPECT_EQ(step.stepNumber(), 3);
    EXPECT_TRUE(step.hasStepNoAlone());
    EXPECT_FALSE(step.switchAtToAdd());
    // The text is 3, but kind 2 in place of 8 makes stepNumber answer 1.
    EXPECT_EQ(KvScope(L"ForStepNo", L"3", 1, 4, 2).stepNumber(), 1) << "not a step-number field";
    EXPECT_FALSE(KvScope(L"ForStepNo", L"1000000000000.0", 1, 4, 8).switchAtToAdd());
    EXPECT_FALSE(KvScope(L"ForStepNo", L"", 1, 4, 8).hasStepNoAlone());

    KvScope anchored = AnchoredScope(L"5", L"KbAt");
    // Switching turns at into add and resets the offset, here from 5 to 0. The answer is also true
    // for the subtract scope below, whose offset stays 5, so true does not mean that something was
    // switched.
    EXPECT_TRUE(anchored.switchAtToAdd());
    EXPECT_EQ(anchored.connectCode(), L"KbAdd");
    EXPECT_EQ(anchored.fromOffset()->toDouble(), 0.0);
    EXPECT_EQ(anchored.boundType(), KvScope::kBoundAdd);
    KvScope subtract = AnchoredScope(L"5", L"KbSubtract");
    EXPECT_TRUE(subtract.switchAtToAdd());
    EXPECT_EQ(subtract.fromOffset()->toDouble(), 5.0) << "only at becomes add";

    anchored.setNextOffset(Offset(L"Ofs2", L"6", 2));
    anchored.setBoundText(1, L"KbAdd");
    // Index 2 clears nothing, 1 drops the to offset with its code, and -1 drops both bounds. Once
    // 1 has emptied the to slot, the next setNextOffset fills it again.
    anchored.clearBound(2);
    EXPECT_TRUE(anchored.fromOffset() && anchored.toOffset());
    anchored.clearBound(1);
    EXPECT_TRUE(anchored.fromOffset());
    EXPECT_FALSE(anchored.toOffset());
    EXPECT_EQ(anchored.connectCode2(), L"");
    anchored.setNextOffset(Offset(L"Ofs2", L"6", 2));
    anchored.clearBound(-1);
    EXPECT_FALSE(anchored.fromOffset() || anchored.toOffset());
    EXPECT_EQ(anchored.connectCode(), L"");

    KvScope copy;
    KvScope source = AnchoredScope(L"5", L"KbAt");
    copy.copyFrom(source);
    ExpectScopesEqual(copy, source);
    EXPECT_NE(copy.fromOffset().get(), source.fromOffset().get()) << "offsets are copied, not shared";
}

TEST_F(KvScopeFileTest, WritesGoldenBytesAndReadsBackEqual) {
    KvScope both = AnchoredScope(L"5", L"KbAt");
    both.setNextOffset(Offset(L"Ofs2", L"2.5", 3));
    both.setBoundText(1, L"KbSubtract");
    // Ofs1 has kind 2 and is written without a textType element, while Ofs2 with kind 3 has one.
    // The read-back comparison therefore also requires that a missing textType is read as 2.
    const std::wstring bothText =
        L"<scope>\r\n<stepNo>\r\n<BeginAtFixedOfs><data>Peak</data>\r\n<controlType>1</controlType>\r\n"
        L"<maxLen>4</maxLen>\r\n<textType>8</textType>\r\n</BeginAtFixedOfs>\r\n</stepNo>\r\n"
        L"<from>\r\n<Ofs1><data>5</data>\r\n<controlType>1</controlType>\r\n<maxLen>6</maxLen>\r\n"
        L"</Ofs1>\r\n</from>\r\n<to>\r\n<Ofs2><data>2.5</data>\r\n<controlType>1</controlType>\r\n"
        L"<maxLen>6</maxLen>\r\n<textType>3</textType>\r\n</Ofs2>\r\n</to>\r\n"
        L"<connectCode>KbAt</connectCode>\r\n<connectCode2>KbSubtract</connectCode2>\r\n</scope>\r\n";
    KvScope none(L"ForStepNo", L"0", 1, 4, 8);
    // Empty bounds still write their from and to elements, which the reader requires, but empty
    // connect codes are left out.
    const std::wstring noneText =
        L"<scope>\r\n<stepNo>\r\n<ForStepNo><data>0</data>\r\n"
        L"<controlType>1</controlType>\r\n<maxLen>4</maxLen>\r\n<textType>8</textType>\r\n"
        L"</ForStepNo>\r\n</stepNo>\r\n<from>\r\n</from>\r\n<to>\r\n</to>\r\n</scope>\r\n";

    for (const auto& [scope, golden] : {std::pair{&both, bothText}, std::pair{&none, noneText}}) {
        bool answer = false;
        // The init capture copies the pointer into the lambda, since before C++20 a structured
        // binding cannot be captured directly.
        const std::string bytes = writeFile([&answer, scope = scope](const auto& file) { answer = scope->writeXml(file); });
        EXPECT_TRUE(answer);
        EXPECT_EQ(bytes, Utf16Bytes(golden));
        KvScope read;
        ASSERT_TRUE(read.readXmlElement(parse(bytes)));
        ExpectScopesEqual(read, *scope);
    }
}

TEST_F(KvScopeFileTest, AnElementWithoutItsThreeChildrenIsNoScope) {
    const std::wstring cases[] = {
        L"<scope></scope>",
        L"<scope><stepNo><ForStepNo><data>4</data></ForStepNo></stepNo></scope>",
        L"<scope><stepNo><ForStepNo><data>4</data></ForStepNo></stepNo><from></from></scope>",
        L"<scope><stepNo></stepNo><from></from><to></to></scope>",
    };
    // The last text has all three children but no field inside stepNo, and it must fail too. Each
    // scope starts with 2, so a partly applied read would show up as another text.
    for (const std::wstring& text : cases) {
        KvScope scope(L"ForStepNo", L"2", 1, 4, 8);
        EXPECT_FALSE(scope.readXmlElement(parse(Utf16Bytes(text)))) << text;
        EXPECT_EQ(scope.field().toWideString(), L"2") << "nothing is taken";
    }
    EXPECT_FALSE(KvScope().readXmlElement(nullptr));

    // Only the second connect code, and a missing one keeps its text.
    KvScope scope = AnchoredScope(nullptr, L"KbAdd");
    ASSERT_TRUE(scope.readXmlElement(parse(
        Utf16Bytes(L"<scope><stepNo><ForStepNo><data>4</data></ForStepNo></stepNo><from></from><to></to>"
                   L"<connectCode2>LoadN</connectCode2></scope>"))));
    EXPECT_EQ(scope.connectCode(), L"KbAdd");
    EXPECT_EQ(scope.connectCode2(), L"LoadN");
    // The data is 4, but the missing textType is read as 2 and not 8, so stepNumber falls back to
    // 1.
    EXPECT_EQ(scope.stepNumber(), 1) << "a field read without textType is no step number";
}
