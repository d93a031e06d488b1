/*
 * Checks a coefficient that stands in front of a list of wrapped entries. While the list is empty
 * it answers from its own fields; once entries are added, the questions tested here go to the
 * entry at the tool index. Writing is split: sensitivity, the read-only flag and the axis type
 * reach the whole list, while a label goes to the indexed entry. The fixture keeps its own
 * pointers to the wrapped entries, so a test can write through the tool and look at each entry
 * directly, and computing leaves its trace in a shared list of labels.
 */
#include "VisualToolCoefficients.h"

#include "BaseException.h"
#include "KvTest.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its computing.
class CountedResult : public KvCoefficient {
public:
    // The log is borrowed, so the vector must outlive any compute call on this result.
    CountedResult(const std::wstring& label, std::vector<std::wstring>* log) : m_log(log) { setLabel(label); }
    void computeResult(const ZendalDataGuid&, const CoefficientSampleList&) override { m_log->push_back(label()); }
    std::vector<std::wstring>* m_log;
};

class ToolCoefficientTest : public ::testing::Test {
protected:
    // Gives every entry its own numbers so that an answer tells which entry it came from: E0 has
    // sensitivity 10.0 and 2 rows, E1 has 20.0 and 3 rows. The tool and m_entries hold the same
    // objects, not copies.
    void wrap(int count) {
        for (int i = 0; i < count; ++i) {
            auto entry = MakeCounted<CountedResult>(L"E" + std::to_wstring(i), &m_computed);
            entry->setSensitivity(10.0 * (i + 1));
            entry->setMarkupTextHeightRows(i + 2);
            m_entries.push_back(entry);
            m_tool.addToolCoefficient(entry);
        }
    }

    VisualToolCoefficients m_tool;
    std::vector<KvCoefficientPtr> m_entries;
    std::vector<std::wstring> m_computed;
};

TEST_F(ToolCoefficientTest, ANewToolCoefficientIsAnUnsetPlainCoefficient) {
    EXPECT_EQ(m_tool.scopeCount(), 0);
    EXPECT_EQ(m_tool.toleranceCount(), 0);
    EXPECT_EQ(m_tool.toolIndex(), 0);
    EXPECT_EQ(m_tool.toolCoefficientCount(), 0);
    // The holder already has a text that reads as a number, yet hasNumericValue() below is false,
    // so the text alone does not show that a value was set.
    EXPECT_EQ(m_tool.valueHolder()->toWideString(), L"1000000000000.0");
    EXPECT_EQ(m_tool.valueHolder()->key().text(), L"CoefVisualTool");
    EXPECT_EQ(m_tool.getCoefficientId().text(), L"CoefVisualTool");
    EXPECT_EQ(m_tool.fullNameKeyText(), L"CoefVisualToolFullName");
    EXPECT_EQ(m_tool.className(), L"VisualToolCoefficients");
    EXPECT_TRUE(m_tool.isToolResult());
    EXPECT_TRUE(m_tool.hasAlgorithmSection());
    EXPECT_FALSE(m_tool.isListedInResults()) << "fixed no, where a plain coefficient says yes";
    EXPECT_FALSE(m_tool.hasNumericValue());
    EXPECT_FALSE(m_tool.isSelectableEntry());
    // Asking for an entry outside the list gives an empty pointer and does not throw, unlike the
    // forwarded questions.
    EXPECT_FALSE(m_tool.toolCoefficientAt(0));
}

TEST_F(ToolCoefficientTest, UnwrappedAnswersItsOwnFieldsThenTheWrappedOnes) {
    // The tool's own 7 is written before wrapping; afterwards the entry's 2 rows hide it.
    m_tool.setMarkupTextHeightRows(7);
    EXPECT_EQ(m_tool.getMarkupTextHeightRows(), 7);
    wrap(1);
    EXPECT_EQ(m_tool.getMarkupTextHeightRows(), 2);
    EXPECT_EQ(m_tool.label(), L"E0");
    EXPECT_TRUE(m_tool.isListedInResults());
    EXPECT_FALSE(m_tool.isToolResult()) << "now the entry's answer";
}

// The run lookups' label comparison answers as label() does, unwrapped and for the entry at the index.
TEST_F(ToolCoefficientTest, TheLabelComparisonFollowsTheLabel) {
    m_tool.setLabel(L"Own");
    // Tries six label pairs in each state, and the text passed in names the state when one of them
    // fails.
    const auto answersAsTheLabel = [&](const char* where) {
        for (const std::wstring& first : {std::wstring(L"Own"), std::wstring(L"E0"), std::wstring(L"E1")})
            for (const std::wstring& second : {std::wstring(), std::wstring(L"E1")})
                EXPECT_EQ(m_tool.labelIsOneOf(first, second),
                          m_tool.label() == first || m_tool.label() == second)
                    << where << " " << Vantrel::Text::ToUtf8(first) << " " << Vantrel::Text::ToUtf8(second);
    };
    answersAsTheLabel("unwrapped");
    wrap(2);
    answersAsTheLabel("first entry");
    m_tool.setToolIndex(1);
    answersAsTheLabel("second entry");
}

TEST_F(ToolCoefficientTest, QuestionsGoToTheIndexSettingsToAllActionsToTheIndex) {
    wrap(2);
    m_tool.setToolIndex(1);
    EXPECT_EQ(m_tool.getSensitivity(), 20.0);
    // 55.0 replaces both 10.0 and 20.0, although the index selects the second entry.
    m_tool.setSensitivity(55.0);
    EXPECT_EQ(m_entries[0]->getSensitivity(), 55.0);
    EXPECT_EQ(m_entries[1]->getSensitivity(), 55.0);
    m_tool.setLabel(L"Renamed");
    EXPECT_EQ(m_entries[0]->label(), L"E0");
    EXPECT_EQ(m_entries[1]->label(), L"Renamed");
    EXPECT_EQ(m_tool.label(), L"Renamed");
    m_tool.setReadOnly(true);
    EXPECT_TRUE(m_entries[0]->isReadOnly());
    EXPECT_TRUE(m_entries[1]->isReadOnly());
    // The qualified name bypasses the forwarding override and reads the flag stored in the tool
    // itself.
    EXPECT_TRUE(m_tool.KvCoefficient::isReadOnly()) << "its own flag too";
}

TEST_F(ToolCoefficientTest, AnIndexOutsideTheListThrowsOnEveryForwardedQuestion) {
    wrap(2);
    // An index past the end is accepted here; the error appears at the next forwarded call.
    m_tool.setToolIndex(5);
    try {
        m_tool.getSensitivity();
        FAIL() << "the missing entry must throw";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    EXPECT_THROW(m_tool.setLabel(L"X"), BaseException);
    EXPECT_THROW(m_tool.isListedInResults(), BaseException);
    // The rename that threw left the last entry as it was.
    EXPECT_EQ(m_entries[1]->label(), L"E1");
}

TEST_F(ToolCoefficientTest, UnwrappedOrMultiByEntryCount) {
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, true}};
    for (const auto& [count, expected] : cases) {
        VisualToolCoefficients tool;
        for (int i = 0; i < count; ++i)
            tool.addToolCoefficient(MakeCounted<KvCoefficient>());
        EXPECT_EQ(tool.isUnwrappedOrMulti(), expected) << count;
    }
}

TEST_F(ToolCoefficientTest, ComputingComputesEveryEntryOnceInOrder) {
    wrap(3);
    // The index is still 0, so the three labels show that computing does not follow it.
    m_tool.compute(MakeCounted<ZendalDataGuid>(), MakeCounted<CoefficientSampleList>());
    EXPECT_EQ(m_computed, (std::vector<std::wstring>{L"E0", L"E1", L"E2"}));
}

TEST_F(ToolCoefficientTest, ACloneIsAPlainToolCoefficient) {
    // Overriding the class name makes it visible that clone() builds the base type, and the added
    // entry shows that the list is not carried over.
    struct NamedTool : VisualToolCoefficients {
        std::wstring className() const override { return L"BreakVisualToolCoefficients"; }
    } named;
    named.addToolCoefficient(MakeCounted<KvCoefficient>());
    const std::unique_ptr<KvCoefficient> copy(named.clone());
    EXPECT_EQ(copy->className(), L"VisualToolCoefficients");
    EXPECT_EQ(copy->toolCoefficientCount(), 0);
}

TEST_F(ToolCoefficientTest, AxisChangeReachesEveryEntry) {
    wrap(2);
    // The current test is a global that outlives the fixture, so it is emptied again at the end.
    // EXPECT checks do not leave the function, which keeps the reset reachable after a mismatch.
    gKvTestPtr = KvTestPtr(new KvTest);
    m_tool.setInputAxisType(4);
    EXPECT_EQ(m_entries[0]->getInputAxisType(), 4);
    EXPECT_EQ(m_entries[1]->getInputAxisType(), 4);
    gKvTestPtr.reset();
}

} // namespace
