/*
 * Checks the data an annotation keeps without any pointer or drawing: its pinned indents, its list
 * of coefficients, its state after construction and the sizes it takes from the ini file. Once
 * coefficients are added, the first of them answers for the annotation, while a write still
 * reaches the annotation and its coefficients alike. The ini sizes are cached outside the
 * annotation, so a test has to forget them before it can see a new file.
 */
#include "AnnotationTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Getter = double (ICoefficientOrVisualTool::*)() const;
using Setter = void (ICoefficientOrVisualTool::*)(double);

// Ties one indent's getter and setter to the annotation's own field, so that a single loop can
// compare the value seen through the interface with the one stored. A getter and setter from
// different rows would make the test compare unrelated indents.
struct IndentPair {
    const char* name;
    Getter get;
    Setter set;
    double GraphAnnotation::*own;
};

const IndentPair kIndents[] = {
    {"info box left", &ICoefficientOrVisualTool::getPinnedInfoBoxLeftIndentPercent,
     &ICoefficientOrVisualTool::setPinnedInfoBoxLeftIndentPercent, &GraphAnnotation::m_pinnedInfoBoxLeftIndentPercent},
    {"info box top", &ICoefficientOrVisualTool::getPinnedInfoBoxTopIndentPercent,
     &ICoefficientOrVisualTool::setPinnedInfoBoxTopIndentPercent, &GraphAnnotation::m_pinnedInfoBoxTopIndentPercent},
    {"text box left", &ICoefficientOrVisualTool::getPinnedTextBoxLeftIndentPercent,
     &ICoefficientOrVisualTool::setPinnedTextBoxLeftIndentPercent, &GraphAnnotation::m_pinnedTextBoxLeftIndentPercent},
    {"text box top", &ICoefficientOrVisualTool::getPinnedTextBoxTopIndentPercent,
     &ICoefficientOrVisualTool::setPinnedTextBoxTopIndentPercent, &GraphAnnotation::m_pinnedTextBoxTopIndentPercent},
};

} // namespace

TEST_F(AnnotationTest, IndentsAreTheAnnotationsOwnUntilItHasCoefficientsThenTheFirstCoefficients) {
    for (const IndentPair& pair : kIndents) {
        SCOPED_TRACE(pair.name);
        TestAnnotation annotation;
        ICoefficientOrVisualTool& asInterface = annotation;
        (asInterface.*pair.set)(0.25);
        EXPECT_EQ((asInterface.*pair.get)(), 0.25);
        EXPECT_EQ(annotation.getStepNo(), 0);

        const KvCoefficientPtr first = Coefficient(L"A", true);
        const KvCoefficientPtr second = Coefficient(L"B", true);
        first->setStepNo(4);
        annotation.addCoefficient(first);
        annotation.addCoefficient(second);
        // The 0.25 set before is still the annotation's own, but the first coefficient was never
        // given an indent and answers with its 0.0.
        EXPECT_EQ((asInterface.*pair.get)(), 0.0) << "the first coefficient's, not the own value";
        EXPECT_EQ(annotation.getStepNo(), 4);

        (asInterface.*pair.set)(0.75);
        // A write goes to the own field and to both coefficients, not just to the first one that
        // reads are taken from.
        EXPECT_EQ(annotation.*pair.own, 0.75);
        EXPECT_EQ((*first.*pair.get)(), 0.75);
        EXPECT_EQ((*second.*pair.get)(), 0.75);
        (*first.*pair.set)(0.1);
        // The value is read from the coefficient at each call: a change made directly on it shows
        // through the annotation at once.
        EXPECT_EQ((asInterface.*pair.get)(), 0.1);
    }
}

// The search looks at three places from the given index and does not wrap round: from 3 it sees 3,
// 4 and 5, so a coefficient shown at 0 is not found. The count looks at the first five only, which
// is why the one at index 5 can be found by the search and still be counted as 0.
TEST_F(AnnotationTest, GraphCoefficientsAreTheOnesShownOnTheGraph) {
    struct Case {
        const char* name;
        std::vector<bool> onGraph;
        std::int32_t from;
        std::int32_t expected; // -1: empty
        std::int32_t shown;
    };
    const Case cases[] = {
        {"the fifth of No No No No Yes from 3", {false, false, false, false, true}, 3, 4, 1},
        {"none of the three from 0", {false, false, false, false, true}, 0, -1, 1},
        {"3 and 4 not shown, 5 missing", {true, false, false, false, false}, 3, -1, 1},
        {"the next shown", {false, true, true}, 0, 1, 2},
        {"a shown one past the first five does not count", {false, false, false, false, false, true}, 3, 5, 0},
        {"empty list", {}, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAnnotation annotation;
        // The coefficients all have the same name, so the found one is told by its address against
        // this list.
        std::vector<KvCoefficientPtr> made;
        for (bool shown : c.onGraph) {
            made.push_back(Coefficient(L"C", shown));
            annotation.addCoefficient(made.back());
        }
        const KvCoefficientPtr found = annotation.graphCoefficientFrom(c.from);
        if (c.expected < 0)
            EXPECT_FALSE(found);
        else
            EXPECT_EQ(found.get(), made[static_cast<std::size_t>(c.expected)].get());
        EXPECT_EQ(annotation.shownCoefficientCount(), c.shown);
        EXPECT_FALSE(annotation.coefficientAt(annotation.coefficientCount()));
        EXPECT_FALSE(annotation.coefficientAt(-1));
    }
}

// The first position goes to both the point and the start, the second to the end only. A new timer
// is expired without being started; the two are asked separately because a label must not appear
// merely from construction.
TEST_F(AnnotationTest, ConstructionTakesThePositionsAndStartsWithRunOutTimers) {
    CurvePosition first;
    first.anchor = 6;
    first.sampleIndex = 3;
    first.xChannel = L"DroD";
    CurvePosition second;
    second.anchor = 5;
    second.yChannel = L"DroL";
    GraphAnnotation annotation({1.0, 2.0, 3.0, 4.0}, first, second);
    EXPECT_EQ(annotation.m_pointPosition, first);
    EXPECT_EQ(annotation.m_startPosition, first);
    EXPECT_EQ(annotation.m_endPosition, second);
    EXPECT_EQ(annotation.m_bounds, GraphAnnotation::Rect(1.0, 2.0, 3.0, 4.0));
    for (const GraphAnnotation::Timer* timer :
         {&annotation.m_startLabelTimer, &annotation.m_endLabelTimer, &annotation.m_pointLabelTimer}) {
        EXPECT_TRUE(timer->isExpired());
        EXPECT_FALSE(timer->isStarted());
    }
    EXPECT_FALSE(annotation.hasCoefficientWithKey(L""));
    const KvCoefficientPtr grouped = Coefficient(L"G", true);
    grouped->setGroupId(L"{ab-12}");
    annotation.addCoefficient(grouped);
    EXPECT_TRUE(annotation.hasCoefficientWithKey(L"{ab-12}"));
    // Keys are compared with their case, so the upper-case form is a different key.
    EXPECT_FALSE(annotation.hasCoefficientWithKey(L"{AB-12}"));
}

TEST_F(AnnotationTest, BoxWidthAndFontSizeAreReadOnceFromTheIni) {
    struct Case {
        const char* name;
        const wchar_t* boxWidth; // null: not in the file
        const wchar_t* fontSize;
        int halfWidth;
        int size;
    };
    const Case cases[] = {
        {"defaults", nullptr, nullptr, 70, 20},
        {"odd width truncates", L"141", L"24", 70, 24},
        {"not numbers take the defaults", L"wide", L"big", 70, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the sizes of the previous case would be kept and the new file not read.
        ForgetGraphAnnotationSettings();
        WriteIniString(IniFileName, L"Graph", L"BoxWidth", c.boxWidth ? c.boxWidth : L"");
        WriteIniString(IniFileName, L"Graph", L"FontSize", c.fontSize ? c.fontSize : L"");
        // Writing an empty value still leaves the key in the file; removing the file makes the
        // values truly absent.
        if (!c.boxWidth)
            std::filesystem::remove(dataDir() + "/Settings/Vantrel.ini");
        EXPECT_EQ(AnnotationBoxHalfWidth(), c.halfWidth);
        EXPECT_EQ(GraphFontSize(), c.size);
        EXPECT_EQ(GraphFontSizeSetting(), c.size);
        // Labels are 4 smaller than the graph font: 24 gives 20, and after SetGraphFontSize(31)
        // they are 27.
        EXPECT_EQ(GraphLabelFontSize(), c.size - 4);
    }
    WriteIniString(IniFileName, L"Graph", L"BoxWidth", L"300");
    // A fresh read of 300 would give 150.
    EXPECT_EQ(AnnotationBoxHalfWidth(), 70) << "kept from the first read";
    SetGraphFontSize(31);
    EXPECT_EQ(GraphFontSize(), 31);
    EXPECT_EQ(GraphLabelFontSize(), 27);
    EXPECT_EQ(GraphFontSizeSetting(), 20) << "the setting stays for the restore";
}
