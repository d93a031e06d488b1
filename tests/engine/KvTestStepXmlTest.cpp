/*
 * Checks how a test step is stored as XML and read back, both for exact bytes and for incomplete
 * or unexpected input. A step writes its scalars, its section bits and its two coefficient lists,
 * then gives a hook the chance to add elements before the closing tag; reading follows the same
 * order and ends in a matching hook. Each coefficient is stored as a pair, a class name followed
 * by the coefficient's own element, and the reader uses the name to create the object. The fixture
 * turns steps and coefficients into bytes, which the tests compare or parse again.
 */
#include "EngineTestSupport.h"
#include "KvCollectDataCoefficient.h"
#include "KvCountDiscoveredCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvTargetLoadCoefficient.h"
#include "KvTestStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A step of the base form, with hooks whose answers the test chooses.
class FormStep : public KvTestStep {
public:
    // A fixed name, which is not written into the step element: the expected bytes below hold no
    // class name for the step.
    std::wstring className() const override { return L"KvTellStep"; }
    // The answer is independent of what was written, so a test can make the hook fail without
    // having it write anything.
    bool writeExtraXml(const File& file) override {
        if (writesExtra)
            file->writeWide(L"<extra></extra>\r\n");
        return extraWriteAnswer;
    }
    bool readExtraXml(XMLElement* element) override {
        // The reader is called even when nothing follows the lists, and then receives null; the
        // marker text tells that apart from not being called, which leaves extraSeen empty.
        extraSeen = element ? element->name() : L"(none)";
        return extraReadAnswer;
    }
    bool writesExtra = false;
    bool extraWriteAnswer = true;
    bool extraReadAnswer = true;
    std::wstring extraSeen;
};

// Reduces a list to its class names in stored order, so that two lists can be compared by kind and
// position without comparing pointers.
std::vector<std::wstring> ClassNames(const KvTestStep::CoefficientList& list) {
    std::vector<std::wstring> names;
    for (const KvCoefficientPtr& coefficient : list)
        names.push_back(coefficient->className());
    return names;
}

class StepXmlTest : public RunFileTest {
protected:
    // Also checks the answer of writeXml(); pass false when the step is expected to stop early,
    // and the bytes written up to then are still returned.
    std::string write(KvTestStep& step, bool expected = true) {
        return writeFile([&](const auto& file) { EXPECT_EQ(step.writeXml(file), expected); });
    }
    // Builds the stored pair independently of the step: the class name line first, then whatever
    // the coefficient writes for itself.
    std::string coefficientBytes(const KvCoefficientPtr& coefficient) {
        return Utf16Bytes(L"<coefficientType>" + coefficient->className() + L"</coefficientType>\r\n") +
               writeFile([&](const auto& file) { EXPECT_TRUE(coefficient->writeXml(file)); });
    }
};

TEST_F(StepXmlTest, StepIsWrittenToTheByteAndReadsBackWhole) {
    FormStep step;
    step.addCoefficient(MakeCounted<KvCollectDataCoefficient>(), 0);
    const KvCoefficientPtr load = MakeCounted<KvTargetLoadCoefficient>();
    load->setValueText(L"125.5");
    step.addCoefficient(load, 0);
    const KvCoefficientPtr batch = MakeCounted<KvMaterialBatchCoefficient>();
    // Contains characters that XML reserves. In the file < and & are escaped while > stays as it
    // is, and reading must give the original text back.
    batch->setValueText(L"L<7>&");
    step.addCoefficient(batch, 0);
    step.addOutputCoefficient(MakeCounted<KvCountDiscoveredCoefficient>(), 0);
    step.setStepNo(3);
    step.setIndentLevel(2);
    step.m_nonFatalException = true;
    step.setSectionExpandedBits({true, false});

    const std::string bytes = write(step);
    std::string expected = Utf16Bytes(
        Lines({L"<step>", L"<stepNo>3</stepNo>", L"<indentLevel>2</indentLevel>",
               L"<nonFatalException>1</nonFatalException>", L"<sectionExpanded>", L"<expanded>1</expanded>",
               L"<expanded>0</expanded>", L"</sectionExpanded>", L"<inputCoefficients>"}));
    for (const KvCoefficientPtr& coefficient : step.inputCoefficients())
        expected += coefficientBytes(coefficient);
    expected += Utf16Bytes(Lines({L"</inputCoefficients>", L"<outputCoefficients>"})) +
                coefficientBytes(step.outputCoefficients()[0]) +
                Utf16Bytes(Lines({L"</outputCoefficients>", L"</step>"}));
    // The whole output is compared, so a change in element order, line ends or number format fails
    // here, even one that the reader would accept.
    EXPECT_EQ(bytes, expected);
    EXPECT_NE(bytes.find(Utf16Bytes(L"L&lt;7>&amp;")), std::string::npos) << "values are escaped";

    FormStep back;
    // The reading step starts with a coefficient of its own, as a freshly made step may. Had the
    // stored list been appended, there would be four inputs and not three.
    back.addCoefficient(MakeCounted<KvTargetLoadCoefficient>(), 0);
    ASSERT_TRUE(back.readAttributes(parse(bytes)));
    EXPECT_EQ(back.stepNumber(), 3);
    EXPECT_EQ(back.indentLevel(), 2);
    EXPECT_TRUE(back.m_nonFatalException);
    EXPECT_EQ(back.sectionExpandedBits(), (std::vector<bool>{true, false}));
    EXPECT_EQ(ClassNames(back.inputCoefficients()), ClassNames(step.inputCoefficients()))
        << "the stored coefficients replace the made ones";
    EXPECT_EQ(ClassNames(back.outputCoefficients()), ClassNames(step.outputCoefficients()));
    // Index 2 is the batch coefficient, third in the order in which the inputs were added.
    EXPECT_EQ(back.inputCoefficients()[2]->valueHolder()->toWideString(), L"L<7>&");
    EXPECT_EQ(back.extraSeen, L"(none)");
    // Writing the step that was read must give the same bytes, which also covers values that the
    // checks above do not name.
    EXPECT_EQ(write(back), bytes);

    // An untouched step still writes every element, with empty lists and the number -1.
    FormStep empty;
    EXPECT_EQ(write(empty),
              Utf16Bytes(Lines({L"<step>", L"<stepNo>-1</stepNo>", L"<indentLevel>0</indentLevel>",
                                L"<nonFatalException>0</nonFatalException>", L"<sectionExpanded>",
                                L"</sectionExpanded>", L"<inputCoefficients>", L"</inputCoefficients>",
                                L"<outputCoefficients>", L"</outputCoefficients>", L"</step>"})));
}

// The hook's elements stand between the output list and the closing tag. Its answer becomes the
// answer of the whole read or write, so a failing hook makes the step report failure.
TEST_F(StepXmlTest, ExtraElementsFollowTheListsAndAFailingHookLeavesTheStepOpen) {
    FormStep step;
    step.writesExtra = true;
    const std::string bytes = write(step);
    EXPECT_NE(bytes.find(Utf16Bytes(L"</outputCoefficients>\r\n<extra></extra>\r\n</step>")),
              std::string::npos);
    FormStep back;
    EXPECT_TRUE(back.readAttributes(parse(bytes)));
    EXPECT_EQ(back.extraSeen, L"extra");
    back.extraReadAnswer = false;
    EXPECT_FALSE(back.readAttributes(parse(bytes))) << "the step answers what its extra reader answers";

    step.extraWriteAnswer = false;
    // The write stops at the failing hook, so the closing tag is never reached and the bytes do
    // not form a complete element.
    const std::string cut = write(step, false);
    EXPECT_EQ(cut.find(Utf16Bytes(L"</step>")), std::string::npos);
}

// Reading is tolerant: each of these elements is accepted, and the table shows what the step holds
// afterwards. A missing stepNo or indentLevel keeps the old value, but a missing nonFatalException
// reads as false and missing section bits leave none.
TEST_F(StepXmlTest, ReadingTakesWhatTheElementHoldsAndKeepsTheRest) {
    const std::wstring target = L"<coefficientType>KvTargetLoadCoefficient</coefficientType>";
    const std::wstring collect = L"<coefficientType>KvCollectDataCoefficient</coefficientType>";
    // Real coefficients write the bodies, so the spliced elements keep to the form that the
    // coefficients themselves use.
    const std::wstring body = Vantrel::Text::FromUtf16LeBytes(
        writeFile([](const auto& file) { MakeCounted<KvTargetLoadCoefficient>()->writeXml(file); }));
    const std::wstring collectBody = Vantrel::Text::FromUtf16LeBytes(
        writeFile([](const auto& file) { MakeCounted<KvCollectDataCoefficient>()->writeXml(file); }));
    struct Case {
        const char* name;
        std::wstring element;
        std::int32_t stepNo;
        std::int32_t indentLevel;
        bool nonFatalException;
        std::vector<bool> bits;
        std::vector<std::wstring> inputs;
        std::vector<std::wstring> outputs;
    };
    // What the step held before reading. It survives only when the element has no input list at
    // all; a list that is present but empty clears it.
    const std::vector<std::wstring> made = {L"KvCollectDataCoefficient"};
    // A list ends at the first pair it cannot use, keeping those before it: in the first case the
    // third pair is valid but is not read, while the output list still is. The section bits behave
    // alike, so 1, 0, a foreign child and 1 give just {true, false}.
    const Case cases[] = {
        {"an unknown class in the second pair",
         L"<step><stepNo>4</stepNo><indentLevel>1</indentLevel><nonFatalException>0</nonFatalException>"
         L"<sectionExpanded></sectionExpanded><inputCoefficients>" +
             target + body + L"<coefficientType>KvNoSuchCoefficient</coefficientType>" + body + collect +
             collectBody + L"</inputCoefficients><outputCoefficients>" + collect + collectBody +
             L"</outputCoefficients></step>",
         4,
         1,
         false,
         {},
         {L"KvTargetLoadCoefficient"},
         {L"KvCollectDataCoefficient"}},
        {"an element other than a class name",
         L"<step><stepNo>4</stepNo><sectionExpanded></sectionExpanded><inputCoefficients>" + target + body +
             L"<coefficient></coefficient></inputCoefficients><outputCoefficients></outputCoefficients></"
             L"step>",
         4,
         7,
         false,
         {},
         {L"KvTargetLoadCoefficient"},
         {}},
        {"a class without its coefficient",
         L"<step><sectionExpanded></sectionExpanded><inputCoefficients>" + target +
             L"</inputCoefficients><outputCoefficients></outputCoefficients></step>",
         9,
         7,
         false,
         {},
         {},
         {}},
        {"a child of the bits that is not a bit ends them",
         L"<step><nonFatalException>1</nonFatalException><sectionExpanded><expanded>1</expanded>"
         L"<expanded>0</expanded><collapsed>1</collapsed><expanded>1</expanded></sectionExpanded>"
         L"<inputCoefficients></inputCoefficients><outputCoefficients></outputCoefficients></step>",
         9,
         7,
         true,
         {true, false},
         {},
         {}},
        {"a missing scalar and no lists",
         L"<step><stepNo>2</stepNo><nonFatalException>1</nonFatalException><sectionExpanded><expanded>1</"
         L"expanded>"
         L"</sectionExpanded></step>",
         2,
         7,
         true,
         {true},
         made,
         {}},
        {"no section bits",
         L"<step><inputCoefficients>" + target + body + L"</inputCoefficients></step>",
         9,
         7,
         false,
         {},
         {L"KvTargetLoadCoefficient"},
         {}},
    };
    for (const Case& entry : cases) {
        // Adds the case name to any failure in this pass, since the checks themselves print only
        // values.
        SCOPED_TRACE(entry.name);
        FormStep step;
        step.addCoefficient(MakeCounted<KvCollectDataCoefficient>(), 0);
        // The seeds 9, 7, true and three false bits differ from what a new step holds, so the
        // table can tell a kept value from one that was set back to its default.
        step.setStepNo(9);
        step.setIndentLevel(7);
        step.m_nonFatalException = true;
        step.setSectionExpandedBits({false, false, false});
        EXPECT_TRUE(step.readAttributes(parse(Utf16Bytes(entry.element))));
        EXPECT_EQ(step.stepNumber(), entry.stepNo);
        EXPECT_EQ(step.indentLevel(), entry.indentLevel);
        EXPECT_EQ(step.m_nonFatalException, entry.nonFatalException);
        EXPECT_EQ(step.sectionExpandedBits(), entry.bits);
        EXPECT_EQ(ClassNames(step.inputCoefficients()), entry.inputs);
        EXPECT_EQ(ClassNames(step.outputCoefficients()), entry.outputs);
    }

    FormStep step;
    // Failure is kept for input that is no step at all: a null element, or one whose name is not
    // step.
    EXPECT_FALSE(step.readAttributes(nullptr));
    EXPECT_FALSE(step.readAttributes(parse(Utf16Bytes(L"<stepType>KvTellStep</stepType>"))));
}

} // namespace
