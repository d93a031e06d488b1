/*
 * Compares a dozen fixed catalogues with a table of what they should contain right after
 * construction. A table row names a maker function; when a test calls it, the manager is built,
 * copied into a plain Catalogue and discarded. The fixture registers a German phrase for each
 * expected key and installs a security manager beforehand, since some record names come from
 * phrases and the contact list depends on the current user. One test then checks element names,
 * key order, field layout and, where the row says so, the translated names.
 */
#include "TestPhrases.h"
#include "CasePrinting.h"

#include "ContactInfoManager.h"
#include "QuorbitDirectionManager.h"
#include "QuorbitDisplayModeManager.h"
#include "QuorbitGeneFilterManager.h"
#include "QuorbitOutputActiveManager.h"
#include "QuorbitOutputBehaviorManager.h"
#include "QuorbitOutputStartupManager.h"
#include "QuorbitReadmeFilterManager.h"
#include "QuorbitRegistrationManager.h"
#include "SystemOptionManager.h"
#include "ZendalHelpIndexManager.h"
#include "ZendalHelpManager.h"
#include "ZendalSecurityManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// key, controlType, maxLen, textType, coefficientLoadType, listId
using FieldLayout = std::tuple<std::wstring, int, int, int, int, std::wstring>;

// A fixed catalogue as its users see it: element names, its records' "cId" and record keys in list
// order, how each record's fields begin, and the value of each record's shown-name field.
struct Catalogue {
    // Plain copies throughout, because the manager they come from no longer exists when the test
    // looks at them.
    std::wstring managerElement;
    std::wstring recordElement;
    std::vector<std::wstring> ids;
    std::vector<std::wstring> recordKeys;
    std::vector<std::vector<FieldLayout>> layouts;
    std::vector<std::wstring> names;
};

// Visits the records in list order and adds one element to ids, recordKeys and layouts for each,
// so an index means the same record in all three. With a null nameField the names stay empty.
template <class Manager> Catalogue Describe(Manager& manager, const wchar_t* nameField) {
    Catalogue catalogue{manager.elementName(), {}, {}, {}, {}, {}};
    for (int i = 0; i < manager.size(); ++i) {
        auto& record = *manager.at(i);
        // Overwritten with every record, so the last one decides; a manager without records leaves
        // it empty, which fails the comparison.
        catalogue.recordElement = record.elementName();
        catalogue.ids.push_back(record.fieldText(L"cId"));
        catalogue.recordKeys.push_back(record.recordKey().toWideString());
        catalogue.layouts.emplace_back();
        for (int f = 0; f < record.size(); ++f) {
            const SettingsFieldPtr field = record.at(f);
            catalogue.layouts.back().emplace_back(
                field->key().toWideString(), field->controlType(), field->maxLen(), field->textType(),
                field->coefficientLoadType(), field->listId().toWideString());
        }
        if (nameField)
            catalogue.names.push_back(record.fieldText(nameField));
    }
    return catalogue;
}

// Returns a function instead of a finished Catalogue: the table is built before any phrase exists,
// and the manager must not be made until the fixture has added them. The lambda keeps only the
// pointer, so nameField must outlive it, as a string literal does.
template <class Manager> std::function<Catalogue()> Make(const wchar_t* nameField = nullptr) {
    return [nameField] {
        Manager manager;
        return Describe(manager, nameField);
    };
}

// Defined ahead of the table, which copies it. Objects at namespace scope in one source file are
// initialised from top to bottom, so moving it below would put an unfinished value into the rows.
const FieldLayout kIdField{L"cId", 0, 0, 0, 0, L""};
// The layout shared by the plain choice lists: the key, then a name with control type 1, a maximum
// length of 500 and text type 10.
const std::vector<FieldLayout> kChoiceFields{kIdField, {L"cName", 1, 500, 10, 0, L""}};

struct ExpectedCatalogue {
    // Becomes the suffix of the test name, so it has to be unique in the table and free of blanks
    // and punctuation.
    const char* name;
    std::function<Catalogue()> make;
    const wchar_t* managerElement;
    const wchar_t* recordElement;
    std::vector<std::wstring> keys;
    // Every record begins with these fields; with `exactFields` it holds no others.
    std::vector<FieldLayout> fields;
    // Switched off for a catalogue whose records may continue after the listed fields; then only
    // the beginning is compared.
    bool exactFields = true;
    // The field that holds the phrase of the record key, if any.
    bool namedByPhrase = false;
};
// Picked up by GoogleTest through the argument type, so that a failing row is printed in the form
// PrintCase gives it.
void PrintTo(const ExpectedCatalogue& c, std::ostream* out) {
    PrintCase(c, out);
}

// Builds the 24 topic keys, three for each of eight topics. The suffix changes fastest, so the
// list begins with "HelpIdMeasurePoint-P", "-C" and "-Q" before the first line topic;
// "HelpIdMeasureSlot-C" ends up at index 5 * 3 + 1 = 16. The order counts, as the test compares it
// with the list order.
std::vector<std::wstring> HelpTopicKeys() {
    std::vector<std::wstring> keys;
    for (const wchar_t* id :
         {L"HelpIdMeasurePoint", L"HelpIdMeasureLine", L"HelpIdMeasureCircle", L"HelpIdMeasureArc",
          L"HelpIdMeasureDistance", L"HelpIdMeasureSlot", L"HelpIdMeasureAngle", L"HelpIdMeasureFeatures"})
        for (const wchar_t* suffix : {L"-P", L"-C", L"-Q"})
            keys.push_back(std::wstring(id) + suffix);
    return keys;
}

// The values are positional. The two flags at the end may be left out, which means an exact layout
// and no check of names. A row that sets namedByPhrase must also write exactFields before it and
// pass the name field to Make, or there would be no names to compare. The order of the keys is the
// order the constructor has to produce: the help index starts with "HelpIdMeasureFeatures",
// whereas the help topics end with it.
const ExpectedCatalogue kCatalogues[] = {
    {"SystemOptions",
     Make<SystemOptionManager>(),
     L"systemOptionManager",
     L"systemOption",
     {L"SODigitalZoom", L"SOImageArchive", L"SOMagnifications"},
     {kIdField,
      {L"SystemOptionName", 1, 16, 0, 0, L""},
      {L"SystemOptionEnabled", 5, 0, 0, 0, L"FF26557B-8383-4E66-B422-656FFDD7EAEB"}}},
    {"DisplayModes",
     Make<QuorbitDisplayModeManager>(L"DisplayModesName"),
     L"displayModeManager",
     L"displayMode",
     {L"DisplayModeNo1", L"DisplayModeNo2", L"DisplayModeNo3", L"DisplayModeNo4", L"DisplayModeNo5",
      L"DisplayModeNo6", L"DisplayModeNo7", L"DisplayModeNo8"},
     {kIdField, {L"DisplayModesName", 1, 8, 10, 0, L""}, {L"DisplayModesDimensions", 1, 40, 0, 0, L""}},
     true,
     true},
    {"LineStates",
     Make<QuorbitOutputActiveManager>(L"cName"),
     L"QuorbitOutputActiveManager",
     L"QuorbitOutputActive",
     {L"OutputActiveLow", L"OutputActiveHigh"},
     kChoiceFields,
     true,
     true},
    {"OutputBehaviour",
     Make<QuorbitOutputBehaviorManager>(L"cName"),
     L"QuorbitOutputBehaviorManager",
     L"QuorbitOutputBehavior",
     {L"ButtonPressTypeLevel", L"ButtonPressTypeToggle"},
     kChoiceFields,
     true,
     true},
    {"OutputStartup",
     Make<QuorbitOutputStartupManager>(L"cName"),
     L"QuorbitOutputStartupManager",
     L"QuorbitOutputStartup",
     {L"OutputStartupLow", L"OutputStartupHigh", L"OutputStartupLast"},
     kChoiceFields,
     true,
     true},
    {"ReleaseNoteFilters",
     Make<QuorbitReadmeFilterManager>(L"cName"),
     L"QuorbitReadmeFilterManager",
     L"QuorbitReadmeFilter",
     {L"ReadmeFilterAll", L"ReadmeFilterFixed", L"ReadmeFilterChanged", L"ReadmeFilterImproved",
      L"ReadmeFilterAdded", L"ReadmeFilterRemoved", L"ReadmeFilterKnownProblems", L"ReadmeFilterOpenRequests",
      L"ReadmeFilterDenied"},
     kChoiceFields,
     true,
     true},
    {"FeatureCategories",
     Make<QuorbitGeneFilterManager>(L"cName"),
     L"QuorbitGeneFilterManager",
     L"QuorbitGeneFilter",
     {L"Genes2DMeasurement", L"GenesAlignments", L"GenesBasicDro", L"GenesCustomization", L"GenesProgramming",
      L"GenesGeneral"},
     kChoiceFields,
     true,
     true},
    {"Directions",
     Make<QuorbitDirectionManager>(L"cName"),
     L"QuorbitDirectionManager",
     L"QuorbitDirection",
     {L"Incoming", L"Outgoing"},
     kChoiceFields,
     true,
     true},
    {"ContactInformation",
     Make<ContactInfoManager>(),
     L"contactInfoSettingsManager",
     L"contactInfoSettings",
     {L"UserFactory", L"UserSubsidary", L"UserOEM", L"UserDistributor", L"UserAdministrator"},
     {kIdField,
      {L"ContactName", 16, 25, 0, 0, L""},
      {L"ContactAddress1", 16, 30, 0, 0, L""},
      {L"ContactAddress2", 16, 30, 0, 0, L""},
      {L"ContactAddress3", 16, 30, 0, 0, L""},
      {L"ContactPhone", 16, 20, 0, 0, L""},
      {L"ContactEmail", 16, 30, 0, 0, L""},
      {L"ContactWebsite", 16, 30, 0, 0, L""}}},
    {"OwnerRegistration",
     Make<QuorbitRegistrationManager>(L"RegCat"),
     L"registrationManager",
     L"registration",
     {L"Registration"},
     {kIdField,
      {L"RegCat", 0, 0, 0, 0, L""},
      {L"RegInfo", 6, 0, 0, 0, L""},
      {L"RegName", 1, 20, 0, 0, L""},
      {L"RegComp", 1, 20, 0, 0, L""},
      {L"RegPhone", 1, 15, 0, 0, L""},
      {L"RegWebsite", 1, 20, 0, 0, L""},
      {L"RegEmail", 1, 20, 0, 0, L""},
      {L"RegDateEntered", 0, 0, 0, 0, L""}},
     true,
     true},
    {"HelpIndex",
     Make<ZendalHelpIndexManager>(),
     L"helpIndexManager",
     L"zendalHelpIndex",
     {L"HelpIdMeasureFeatures", L"HelpIdMeasurePoint", L"HelpIdMeasureLine", L"HelpIdMeasureCircle",
      L"HelpIdMeasureArc", L"HelpIdMeasureDistance", L"HelpIdMeasureSlot", L"HelpIdMeasureAngle"},
     {kIdField, {L"HelpOptions", 0, 0, 0, 0, L""}}},
    {"HelpTopics",
     Make<ZendalHelpManager>(),
     L"helpManager",
     L"zendalHelp",
     HelpTopicKeys(),
     {kIdField,
      {L"HelpOptions", 0, 0, 0, 0, L""},
      {L"HelpType", 0, 0, 0, 0, L""},
      {L"NextId", 0, 0, 0, 0, L""}},
     false},
};

class FixedCatalogues : public ::testing::TestWithParam<ExpectedCatalogue> {
protected:
    // Runs before the test calls make(), so the phrases are there when the records fetch their
    // names. "Incoming", for example, will be shown as "de Incoming".
    void SetUp() override {
        for (const std::wstring& key : GetParam().keys)
            m_phrases.addGerman(key, L"de " + key);
    }

    TestPhrases m_phrases;
    // The contact window asks who is logged in.
    ZendalSecurityManager m_users;
    // Declared after m_users because it takes its address, and therefore also released before it.
    // No user is set, so the contact list shows all five of its records.
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped m_useUsers{&m_users};
};

TEST_P(FixedCatalogues, ListTheirKeysInConstructorOrderWithTheirFieldLayout) {
    const ExpectedCatalogue& expected = GetParam();
    // The manager is created here, not when the table was set up.
    const Catalogue catalogue = expected.make();
    EXPECT_EQ(catalogue.managerElement, expected.managerElement);
    EXPECT_EQ(catalogue.recordElement, expected.recordElement);
    // The "cId" texts and the record keys are compared separately with the same list, so a key
    // taken from some other field would be noticed.
    EXPECT_EQ(catalogue.ids, expected.keys);
    EXPECT_EQ(catalogue.recordKeys, expected.keys);
    for (std::size_t i = 0; i < catalogue.layouts.size(); ++i) {
        // Names the record in a failure message. The index is valid because Describe() extends ids
        // and layouts together.
        SCOPED_TRACE(catalogue.ids[i]);
        const std::vector<FieldLayout>& layout = catalogue.layouts[i];
        if (expected.exactFields) {
            EXPECT_EQ(layout, expected.fields);
            continue;
        }
        // Must end the test when the record has too few fields: the range below would otherwise
        // reach beyond the end of the layout.
        ASSERT_GE(layout.size(), expected.fields.size());
        EXPECT_EQ(std::vector<FieldLayout>(layout.begin(), layout.begin() + expected.fields.size()),
                  expected.fields);
    }
    // For catalogues named some other way, or not at all, the remaining comparison has no meaning.
    if (!expected.namedByPhrase)
        return;
    std::vector<std::wstring> phrases;
    // Rebuilds the texts that SetUp() registered, in key order, so a name attached to the wrong
    // record fails as well.
    for (const std::wstring& key : expected.keys)
        phrases.push_back(L"de " + key);
    EXPECT_EQ(catalogue.names, phrases);
}

// Creates one test for each table row.
INSTANTIATE_TEST_SUITE_P(All, FixedCatalogues, ::testing::ValuesIn(kCatalogues),
                         [](const ::testing::TestParamInfo<ExpectedCatalogue>& info) {
                             return info.param.name;
                         });

} // namespace
