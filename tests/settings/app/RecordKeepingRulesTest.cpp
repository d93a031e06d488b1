/*
 * Checks the two record-keeping rules, whether deleting a run removes it and whether only the last
 * run may be deleted, through the static getters the program asks. Those getters read the one
 * shared catalogue, so each test first puts its own in that place through a Scoped seam. The tests
 * cover the defaults, the exact texts that switch a rule, a missing record or field, and a save
 * and load.
 */
#include "RecordFieldTable.h"
#include "SettingsFileFixture.h"

#include "BaseException.h"
#include "Cfr11SettingsManager.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A fresh rules catalogue in place of the one instance.
class RecordKeepingRules : public ::testing::Test {
protected:
    // Looked up anew on each call, so it still gives the current record after a test has cleared
    // and refilled the catalogue.
    Cfr11SettingsManager::RecordPtr rules() { return m_rules.at(0); }

    Cfr11SettingsManager m_rules;

private:
    // Declared after m_rules and so destroyed before it; the seam never points to a catalogue that
    // is gone.
    ZendalInstanceSeam<Cfr11SettingsManager>::Scoped m_use{&m_rules};
};

TEST_F(RecordKeepingRules, DefaultsRemoveDeletedRunsAndLetAnyRunBeDeleted) {
    EXPECT_EQ(m_rules.elementName(), L"cfr11SettingsManager2");
    ASSERT_EQ(m_rules.size(), 1);
    EXPECT_EQ(rules()->elementName(), L"cfr11Settings");
    EXPECT_TRUE(m_rules.containsKey(L"Cfr11Settings-zodi"));
    EXPECT_EQ(FieldRows(*rules()),
              (std::vector<FieldRow>{
                  {L"cId", L"Cfr11Settings-zodi", 0, L"", 0, 0},
                  {L"DeleteRunOrMarkDeleted", L"DOMDelete", 5, L"ListDOM", 0, 0},
                  {L"AllowDeleteOnlyLastRun", L"No", 5, L"FF26557B-8383-4E66-B422-656FFDD7EAEB", 0, 0}}));
    EXPECT_TRUE(Cfr11SettingsManager::isDeleteRunChosen());
    EXPECT_FALSE(Cfr11SettingsManager::isAllowDeleteOnlyLastRun());
}

struct RuleCase {
    const wchar_t* field;
    const wchar_t* value;
    bool deleteRunChosen;
    bool onlyLastRun;
};

// Each rule holds for its one exact text only.
TEST_F(RecordKeepingRules, EachRuleHoldsOnlyForItsExactText) {
    // Each case sets one field and leaves the other at its default: the first four keep the
    // last-run rule off, the last three keep deletion on.
    const RuleCase cases[] = {
        {L"DeleteRunOrMarkDeleted", L"DOMMark", false, false},
        {L"DeleteRunOrMarkDeleted", L"domdelete", false, false},
        {L"DeleteRunOrMarkDeleted", L"DOMDelete ", false, false},
        {L"DeleteRunOrMarkDeleted", L"", false, false},
        {L"AllowDeleteOnlyLastRun", L"Yes", true, true},
        {L"AllowDeleteOnlyLastRun", L"yes", true, false},
        {L"AllowDeleteOnlyLastRun", L"YES", true, false},
    };
    for (const RuleCase& rule : cases) {
        // A new record for each case, so that no text set by the case before is left in it.
        m_rules.clear();
        m_rules.addRecord(new Cfr11Settings());
        rules()->setFieldText(rule.field, rule.value);
        const std::string label = testing::PrintToString(std::wstring(rule.field)) + " = " +
                                  testing::PrintToString(std::wstring(rule.value));
        EXPECT_EQ(Cfr11SettingsManager::isDeleteRunChosen(), rule.deleteRunChosen) << label;
        EXPECT_EQ(Cfr11SettingsManager::isAllowDeleteOnlyLastRun(), rule.onlyLastRun) << label;
    }
}

TEST_F(RecordKeepingRules, AnEmptyCatalogueOrAMissingFieldThrows) {
    const std::function<bool()> getters[] = {Cfr11SettingsManager::isDeleteRunChosen,
                                             Cfr11SettingsManager::isAllowDeleteOnlyLastRun};
    // First the record is there without its fields, then the record itself is gone. Both throw
    // instead of falling back to a default answer.
    rules()->removeKey(L"DeleteRunOrMarkDeleted");
    rules()->removeKey(L"AllowDeleteOnlyLastRun");
    for (const auto& getter : getters)
        EXPECT_THROW(getter(), BaseException);
    m_rules.clear();
    for (const auto& getter : getters) {
        try {
            getter();
            ADD_FAILURE() << "no exception";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.message(), "operator->() NULL PTR");
        }
    }
}

class RecordKeepingFile : public SettingsFileTest {};

TEST_F(RecordKeepingFile, StoredRulesReadBackAndAFileWithoutTheSectionKeepsTheDefaults) {
    {
        Cfr11SettingsManager stored;
        stored.at(0)->setFieldText(L"DeleteRunOrMarkDeleted", L"DOMMark");
        stored.at(0)->setFieldText(L"AllowDeleteOnlyLastRun", L"Yes");
        ASSERT_TRUE(Save(stored));
    }
    Cfr11SettingsManager loaded;
    // This fixture puts no catalogue in place itself, so without the seam the getters would not
    // see the one just loaded.
    ZendalInstanceSeam<Cfr11SettingsManager>::Scoped use(&loaded);
    ASSERT_TRUE(Load(loaded));
    EXPECT_FALSE(Cfr11SettingsManager::isDeleteRunChosen());
    EXPECT_TRUE(Cfr11SettingsManager::isAllowDeleteOnlyLastRun());

    // A valid file with no sections in it. The load still succeeds, and the getters answer with
    // the defaults.
    writeSettingsFileText(SettingsFileAround(L""));
    Cfr11SettingsManager fresh;
    // Takes the place of the first seam and is undone before it, as the later local is destroyed
    // first.
    ZendalInstanceSeam<Cfr11SettingsManager>::Scoped useFresh(&fresh);
    ASSERT_TRUE(Load(fresh));
    EXPECT_TRUE(Cfr11SettingsManager::isDeleteRunChosen());
    EXPECT_FALSE(Cfr11SettingsManager::isAllowDeleteOnlyLastRun());
}

} // namespace
