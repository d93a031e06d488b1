/*
 * Checks adding, editing and deleting in the extensometer catalogue. New and edit work on a
 * scratch list: a begin call fills its one record, the test changes that record, and the commit
 * call copies it into the catalogue. The scratch list is reached as an instance, so the fixture
 * puts m_scratch in its place. The text Yes in Enabled marks the record that edit and delete act
 * on, and without such a record delete changes nothing.
 */
#include "DeflectionTestSupport.h"

#include "ExtensometerManager.h"
#include "NewExtensometerManager.h"
#include "OSMainAccess.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The fields that an edit copies in both directions. Enabled and cId are left out, as they are
// treated differently.
const wchar_t* const kSix[] = {L"ExtensometerName",          L"ExtensometerDuzeLength",
                               L"ExtensometerTensionVolts",   L"ExtensometerTensionDistance",
                               L"ExtensometerCompressionVolts", L"ExtensometerCompressionDistance"};

// The catalogue and its scratch list on their own, with GUIDs from a counter.
class ExtensometerCatalogue : public ::testing::Test {
protected:
    SmartCountedPtr<CountingGuidOSMain> m_osMain{new CountingGuidOSMain};
    // Members are built in declaration order, so the GUID counter is in place before the two
    // lists. The scratch list needs that order kept, since it starts with a record that has a key.
    OSMainAccess::Scoped m_useMain{m_osMain};
    NewExtensometerManager m_scratch;
    ExtensometerManager m_list;
    ZendalInstanceSeam<NewExtensometerManager>::Scoped m_useScratch{&m_scratch};

    // Name and "Enabled" of every record, in list order.
    std::vector<std::wstring> state() {
        std::vector<std::wstring> rows;
        for (int index = 0; index < m_list.count(); ++index)
            rows.push_back(m_list.at(index)->fieldText(L"ExtensometerName") + L":" +
                           m_list.at(index)->fieldText(L"Enabled"));
        return rows;
    }
    // Runs the whole add sequence. The new record is enabled and the one before it is switched
    // off, so after several calls only the last is enabled.
    void addNamed(const std::wstring& name) {
        m_list.beginNewExtensometer();
        m_scratch.at(0)->setFieldText(L"ExtensometerName", name);
        m_list.commitNewExtensometer();
    }
};

TEST_F(ExtensometerCatalogue, CommandsOnTheEmptyStartingListChangeNothing) {
    // The key identifies the scratch record: if a command replaced it, the key would differ even
    // though the count stayed 1.
    const std::wstring scratchKey = m_scratch.at(0)->fieldText(L"cId");
    struct Case {
        const char* name;
        std::function<void(ExtensometerManager&)> run;
    };
    const Case cases[] = {
        {"edit", [](ExtensometerManager& list) { list.beginEditExtensometer(); }},
        {"delete", [](ExtensometerManager& list) { list.deleteEnabledExtensometer(); }},
        {"closed edit", [](ExtensometerManager& list) { list.commitEditExtensometer(); }},
    };
    for (const Case& c : cases) {
        c.run(m_list);
        EXPECT_EQ(m_list.count(), 0) << c.name;
        ASSERT_EQ(m_scratch.count(), 1) << c.name;
        EXPECT_EQ(m_scratch.at(0)->fieldText(L"cId"), scratchKey) << c.name;
    }
    EXPECT_EQ(m_list.elementName(), L"extensometerManager");
}

TEST_F(ExtensometerCatalogue, NewThenCommitAddsOneEnabledRecordAndASecondNewDisablesTheFirst) {
    m_list.beginNewExtensometer();
    ASSERT_EQ(m_scratch.count(), 1);
    EXPECT_EQ(m_scratch.at(0)->fieldText(L"ExtensometerName"), L"Ext 1");
    const std::wstring scratchKey = m_scratch.at(0)->fieldText(L"cId");
    m_scratch.at(0)->setFieldText(L"ExtensometerDuzeLength", L"25.4");
    m_list.commitNewExtensometer();
    ASSERT_EQ(state(), (std::vector<std::wstring>{L"Ext 1:Yes"}));
    const std::wstring key = m_list.at(0)->fieldText(L"cId");
    // The commit gives the added record a key of its own and does not take over the scratch
    // record's.
    EXPECT_NE(key, scratchKey);
    EXPECT_EQ(m_list.record(key).get(), m_list.at(0).get());
    EXPECT_EQ(m_list.at(0)->fieldText(L"ExtensometerDuzeLength"), L"25.4");

    addNamed(L"second");
    EXPECT_EQ(state(), (std::vector<std::wstring>{L"Ext 1:No", L"second:Yes"}));
    EXPECT_EQ(m_list.enabledIndex(), 1);
}

TEST_F(ExtensometerCatalogue, OnlyAnExactYesCountsAsEnabled) {
    addNamed(L"a");
    for (const wchar_t* text : {L"yes", L"Yes ", L"YES"}) {
        m_list.at(0)->setFieldText(L"Enabled", text);
        // -1 means that no record is enabled, and the delete that follows then leaves the list
        // alone.
        EXPECT_EQ(m_list.enabledIndex(), -1);
        m_list.deleteEnabledExtensometer();
        EXPECT_EQ(m_list.count(), 1);
    }
}

TEST_F(ExtensometerCatalogue, EditCopiesTheSixFieldsOutAndBackUnderTheSameKey) {
    addNamed(L"first");
    const std::wstring key = m_list.at(0)->fieldText(L"cId");
    // Starts at 1 because addNamed has already set the name at index 0. The values 1.5 to 5.5
    // differ, so two fields swapped in the copy would show.
    for (int field = 1; field < 6; ++field)
        m_list.at(0)->setFieldText(kSix[field], std::to_wstring(field) + L".5");

    m_list.beginEditExtensometer();
    ASSERT_EQ(m_scratch.count(), 1);
    // Points to the scratch record itself, so the changes made through it below are what the
    // commit reads.
    const SmartCountedPtr<Extensometer> copy = m_scratch.at(0);
    EXPECT_NE(copy->fieldText(L"cId"), key);
    EXPECT_EQ(copy->fieldText(L"Enabled"), L"Yes");
    for (const wchar_t* field : kSix)
        EXPECT_EQ(copy->fieldText(field), m_list.at(0)->fieldText(field));

    for (const wchar_t* field : kSix)
        copy->setFieldText(field, std::wstring(L"edited ") + field);
    // Set to No only to show that the commit leaves the catalogue record's own switch at Yes.
    copy->setFieldText(L"Enabled", L"No");
    m_list.commitEditExtensometer();
    ASSERT_EQ(m_list.count(), 1);
    EXPECT_EQ(m_list.at(0)->fieldText(L"cId"), key);
    EXPECT_EQ(m_list.at(0)->fieldText(L"Enabled"), L"Yes") << "the switch is not copied back";
    for (const wchar_t* field : kSix)
        EXPECT_EQ(m_list.at(0)->fieldText(field), std::wstring(L"edited ") + field);
}

TEST_F(ExtensometerCatalogue, DeleteRemovesTheFirstEnabledRecordAndKeepsTheOrder) {
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        addNamed(name);
    // Adding left only d enabled; now b is enabled too, ahead of it in the list. The first delete
    // takes b, the second takes d, and the third finds nothing enabled. Neither a nor c is
    // switched on to replace a deleted record.
    m_list.at(1)->setFieldText(L"Enabled", L"Yes");
    m_list.deleteEnabledExtensometer();
    EXPECT_EQ(state(), (std::vector<std::wstring>{L"a:No", L"c:No", L"d:Yes"}));
    m_list.deleteEnabledExtensometer();
    m_list.deleteEnabledExtensometer();
    EXPECT_EQ(state(), (std::vector<std::wstring>{L"a:No", L"c:No"}));
}

} // namespace
