/*
 * Runs the same two tests over four choice list managers, each holding four choices. A table row
 * supplies the expected texts and a function that builds the manager and copies its content into a
 * plain ChoiceList, which the tests then compare. The fixture installs a text manager with German
 * phrases for the row's keys before that function runs, since the shown names are taken from it.
 */
#include "PartViewHeightManager.h"
#include "CasePrinting.h"
#include "LeftCenterRightNoManager.h"
#include "TopBottomNoManager.h"
#include "UIHeightManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhrase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What one choice list looks like to the choice button: its keys and shown names, in order.
struct ChoiceList {
    // Held as copies, not as pointers to records, so the description outlives the manager it was
    // taken from.
    std::wstring managerElement;
    std::wstring recordElement;
    std::wstring listId;
    std::vector<std::wstring> keys;
    std::vector<std::wstring> names;
    std::vector<std::wstring> recordKeys;
    // key, controlType, maxLen, textType and coefficientLoadType of every field of every record
    std::vector<std::vector<std::tuple<std::wstring, int, int, int, int>>> fields;
    std::int32_t moduleVersion = 0;
};

// Flattens a manager into values. It reads at(0) before the loop, so the manager must hold at
// least one record; the remaining lists then grow in step, one entry for each record.
template <class Manager> ChoiceList Describe(Manager& manager) {
    ChoiceList list{manager.elementName(), manager.at(0)->elementName(), Manager::kListId, {}, {}, {}, {},
                    manager.moduleVersion()};
    for (int i = 0; i < manager.size(); ++i) {
        auto& record = *manager.at(i);
        list.keys.push_back(record.fieldText(L"cId"));
        list.names.push_back(record.fieldText(L"cName"));
        list.recordKeys.push_back(record.recordKey().toWideString());
        // Opens an empty row for this record, which the inner loop fills through back().
        list.fields.emplace_back();
        for (int f = 0; f < record.size(); ++f) {
            const SettingsFieldPtr field = record.at(f);
            list.fields.back().emplace_back(field->key().toWideString(), field->controlType(),
                                            field->maxLen(), field->textType(), field->coefficientLoadType());
        }
    }
    return list;
}

// One row of the test table. The rows are created when the tests are registered, before any
// fixture exists, so the manager is not stored but made on demand by a function.
struct Expected {
    // Also serves as the suffix of the generated test name, so it must be unique among the rows
    // and consist of characters allowed there, without blanks or hyphens.
    const char* name;
    std::function<ChoiceList()> make;
    const wchar_t* managerElement;
    const wchar_t* recordElement;
    const wchar_t* listId;
    std::vector<std::wstring> keys;
};
// GoogleTest finds this overload by argument type and uses it to show the row in its output.
void PrintTo(const Expected& c, std::ostream* out) {
    PrintCase(c, out);
}

class ChoiceListManagers : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override {
        // Names that sort in the opposite order of the keys, so a sorted list would show.
        const wchar_t* const names[] = {L"z", L"y", L"x", L"w"};
        // The list has to be filled and made current before make() is called, or the names would
        // not be these phrases.
        SmartCountedPtr<ZendiTextLanguagePhraseList> german(
            new ZendiTextLanguagePhraseList(L"de", L"Deutsch"));
        // The key's index also picks its name, so a row may have at most four keys. The first key
        // becomes "Wahl z" and the fourth "Wahl w".
        for (std::size_t i = 0; i < GetParam().keys.size(); ++i)
            german->addPhrase(SmartCountedPtr<ZendiTextPhrase>(
                new ZendiTextPhrase(GetParam().keys[i], std::wstring(L"Wahl ") + names[i], L"")));
        m_texts.addLanguageList(german);
        m_texts.setCurrentLanguage(L"de");
    }

    // Must stay ahead of m_useTexts, which takes its address. Members are destroyed in reverse, so
    // the seam lets go of the text manager before it disappears.
    ZendiTextManager m_texts;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_useTexts{&m_texts};
};

TEST_P(ChoiceListManagers, HoldTheirFourChoicesInOrderNamedInTheCurrentLanguage) {
    const Expected& expected = GetParam();
    const ChoiceList list = expected.make();
    EXPECT_EQ(list.managerElement, expected.managerElement);
    EXPECT_EQ(list.recordElement, expected.recordElement);
    EXPECT_EQ(list.listId, expected.listId);
    EXPECT_EQ(list.keys, expected.keys);
    EXPECT_EQ(list.moduleVersion, 3);
    // The names run backwards through the alphabet. Sorting by name would put "Wahl w" first and
    // break both this comparison and the one of the keys.
    EXPECT_EQ(list.names, (std::vector<std::wstring>{L"Wahl z", L"Wahl y", L"Wahl x", L"Wahl w"}));
}

TEST_P(ChoiceListManagers, EachChoiceIsAHiddenKeyAndAnIdentifierName) {
    const ChoiceList list = GetParam().make();
    // Ties the lookup key to the "cId" field: both were read separately, the one through
    // recordKey(), the other as field text.
    EXPECT_EQ(list.recordKeys, list.keys);
    using Field = std::tuple<std::wstring, int, int, int, int>;
    // In the order of the tuple, "cName" has control type 1, a maximum length of 15 and text type
    // 10, while "cId" has zero throughout. Comparing whole vectors also catches an additional
    // field or a changed order.
    for (const auto& fields : list.fields)
        EXPECT_EQ(fields, (std::vector<Field>{{L"cId", 0, 0, 0, 0}, {L"cName", 1, 15, 10, 0}}));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ChoiceListManagers,
    ::testing::Values(
        Expected{"TopBottomNo",
                 [] {
                     // Local to the call: the manager is gone when the lambda returns, and the
                     // test works on the copied description.
                     TopBottomNoManager manager;
                     return Describe(manager);
                 },
                 L"topBottomNoManager",
                 L"topBottomNo",
                 L"ListIdTopBottomNo",
                 {L"PrintTop", L"PrintBottom", L"PrintWaterMark", L"PrintNo"}},
        Expected{"PartViewHeight",
                 [] {
                     PartViewHeightManager manager;
                     return Describe(manager);
                 },
                 L"partViewHeightManager",
                 L"partViewHeight",
                 L"ListIdPartViewHeight",
                 {L"PrintPartView25", L"PrintPartView50", L"PrintPartView75", L"PrintPartView100"}},
        Expected{"UIHeight",
                 [] {
                     UIHeightManager manager;
                     return Describe(manager);
                 },
                 L"uiHeightManager",
                 L"uiHeight",
                 L"ListIdUIHeight",
                 {L"UIHeightSmall", L"UIHeightMedium", L"UIHeightLarge", L"UIHeightVeryLarge"}},
        Expected{"LeftCenterRightNo",
                 [] {
                     LeftCenterRightNoManager manager;
                     return Describe(manager);
                 },
                 L"leftCenterRightNoManager",
                 L"leftCenterRightNo",
                 L"ListIdLeftCenterRightNo",
                 {L"PrintLeft", L"PrintCenter", L"PrintRight", L"PrintNo"}}),
    [](const ::testing::TestParamInfo<Expected>& info) { return info.param.name; });

} // namespace
