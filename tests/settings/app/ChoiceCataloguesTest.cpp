/*
 * Exercises the record managers behind choice lists and option pages: names taken from phrases,
 * record keys, sorting, on/off options and the date stamp of a registration. Where names matter, a
 * test adds its phrases first and builds the manager afterwards, because a name is fetched while
 * its record is made and is not looked up again. Results are read back by position through at() or
 * by key through record(). The registration tests also put an operating system object in place
 * through OSMainAccess, so that the stamped time is one the test has picked.
 */
#include "TestPhrases.h"

#include "BaseException.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "QuorbitDirectionManager.h"
#include "QuorbitDisplayModeManager.h"
#include "QuorbitOutputActiveManager.h"
#include "QuorbitReadmeFilterManager.h"
#include "QuorbitRegistrationManager.h"
#include "SimpleListManager.h"
#include "SystemOptionManager.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Walks the list by position, so the result shows the order the manager presents at the moment of
// the call.
template <class Manager> std::vector<std::wstring> Names(Manager& manager) {
    std::vector<std::wstring> names;
    for (int i = 0; i < manager.size(); ++i)
        names.push_back(manager.at(i)->fieldText(L"cName"));
    return names;
}

// Same walk as Names(), but through recordKey(), which lets a test check the order without
// depending on any phrase.
template <class Manager> std::vector<std::wstring> Keys(Manager& manager) {
    std::vector<std::wstring> keys;
    for (int i = 0; i < manager.size(); ++i)
        keys.push_back(manager.at(i)->recordKey().toWideString());
    return keys;
}

TEST(ChoiceNames, ComeFromTheCurrentLanguageElseTheDefaultElseTextNotFoundAndStayAsMade) {
    TestPhrases phrases;
    phrases.addGerman(L"Incoming", L"Eingehend");
    phrases.addEnglish(L"Incoming", L"Incoming in English");
    phrases.addEnglish(L"Outgoing", L"Outgoing in English");
    // Built only after the phrases are in place. "Incoming" exists in both languages and gives the
    // German text; "Outgoing" has no German phrase and falls back to the English one.
    QuorbitDirectionManager directions;
    EXPECT_EQ(Names(directions), (std::vector<std::wstring>{L"Eingehend", L"Outgoing in English"}));

    // No phrase was added for either of these keys in either language, so both names end up as the
    // placeholder text.
    QuorbitOutputActiveManager lineStates;
    EXPECT_EQ(Names(lineStates), (std::vector<std::wstring>{L"Text Not Found", L"Text Not Found"}));

    // Switching the language leaves the existing records alone: the old list still says
    // "Eingehend", while a manager made after the switch picks up the English phrase.
    phrases.texts().setCurrentLanguage(L"en");
    EXPECT_EQ(directions.at(0)->fieldText(L"cName"), L"Eingehend");
    EXPECT_EQ(QuorbitDirectionManager().at(0)->fieldText(L"cName"), L"Incoming in English");
}

TEST(ChoiceRecords, AreKeyedByTheirFirstField) {
    TestPhrases phrases;
    QuorbitDirection direction(L"Incoming");
    // The key follows the present content of "cId", not the constructor argument, so overwriting
    // the field re-keys the record.
    direction.setFieldText(L"cId", L"Outgoing");
    EXPECT_EQ(direction.recordKey(), ZendalDataGuid(L"Outgoing"));
    // A default-constructed record has no first field to take a key from, hence the exception
    // instead of an empty key.
    QuorbitDirection empty;
    EXPECT_THROW(empty.recordKey(), BaseException);
}

TEST(ReleaseNoteFilters, KeepConstructorOrderUntilSortedThenFollowTheirTranslatedNames) {
    TestPhrases phrases;
    const std::vector<std::wstring> keys = {
        L"ReadmeFilterAll",           L"ReadmeFilterFixed",        L"ReadmeFilterChanged",
        L"ReadmeFilterImproved",      L"ReadmeFilterAdded",        L"ReadmeFilterRemoved",
        L"ReadmeFilterKnownProblems", L"ReadmeFilterOpenRequests", L"ReadmeFilterDenied"};
    // Names in the reverse order of the keys; "a" sorts after "Z" by UTF-16 units.
    const std::vector<std::wstring> names = {L"i", L"h", L"g", L"f", L"e", L"d", L"c", L"B", L"A"};
    // Pairs by index: "ReadmeFilterAll" gets "i" and "ReadmeFilterDenied" gets "A". Sorting by
    // name must therefore turn the key order exactly around, with "A" and "B" ahead of "c".
    for (std::size_t i = 0; i < keys.size(); ++i)
        phrases.addGerman(keys[i], names[i]);
    QuorbitReadmeFilterManager filters;
    EXPECT_EQ(Keys(filters), keys);

    // Asking twice must have the same effect as asking once; a flag that toggled would leave the
    // list unsorted here.
    filters.flagForSorting();
    filters.flagForSorting();
    EXPECT_TRUE(filters.keepSorted());
    EXPECT_EQ(Keys(filters), std::vector<std::wstring>(keys.rbegin(), keys.rend()));
    ASSERT_EQ(filters.count(), 9);
    // Lookup by key has to survive the reordering: this record moved from first to last place and
    // is still found with its own name.
    EXPECT_EQ(filters.record(L"ReadmeFilterAll")->fieldText(L"cName"), L"i");
}

TEST(SimpleLists, HoldAnIdAndAShownNameAndStartEmpty) {
    TestPhrases phrases;
    phrases.addGerman(L"ThemeFlat", L"Flach");
    SimpleListManager list;
    EXPECT_EQ(list.elementName(), L"simpleListManager");
    EXPECT_EQ(list.size(), 0);
    list.addRecord(new SimpleList(L"ThemeFlat"));
    list.addRecord(new SimpleList(L"NoPhrase"));
    list.addRecord(new SimpleList(L"Row3", L"third row"));
    // Switched before the names are read. "ThemeFlat" has no English phrase, so a late lookup
    // would no longer give "Flach". The third record got its name from the caller and needs no
    // phrase.
    phrases.texts().setCurrentLanguage(L"en");

    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0)->elementName(), L"simpleList");
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"Flach", L"Text Not Found", L"third row"}));
    EXPECT_EQ(list.atKey(L"Row3")->fieldText(L"cId"), L"Row3");
    for (int f = 0; f < 2; ++f) {
        const SettingsFieldPtr field = list.at(0)->at(f);
        EXPECT_EQ(field->key().toWideString(), f == 0 ? L"cId" : L"cName");
        EXPECT_EQ(field->controlType(), 0);
        EXPECT_EQ(field->maxLen(), 0);
        EXPECT_EQ(field->textType(), 0);
    }
}

TEST(SystemOptions, StartOffAndAreOnOnlyForExactlyYes) {
    SystemOptionManager options;
    for (int i = 0; i < options.size(); ++i)
        EXPECT_FALSE(options.at(i)->isOn());
    EXPECT_EQ(options.at(1)->fieldText(L"SystemOptionName"), L"Image Archive");

    // One record is reused for all cases, so a "Yes" followed by other texts also shows that the
    // on state is not remembered. The comparison is exact: other letter case or a trailing blank
    // counts as off.
    const SystemOptionManager::RecordPtr zoom = options.record(L"SODigitalZoom");
    const std::pair<const wchar_t*, bool> cases[] = {{L"Yes", true},   {L"yes", false}, {L"YES", false},
                                                     {L"Yes ", false}, {L"No", false},  {L"", false}};
    for (const auto& [text, on] : cases) {
        zoom->setFieldText(L"SystemOptionEnabled", text);
        EXPECT_EQ(zoom->isOn(), on) << '"' << Vantrel::Text::ToUtf8(text) << '"';
    }
}

TEST(DisplayModes, HoldEightModesWithEmptyDimensionsAndNoNinth) {
    TestPhrases phrases;
    QuorbitDisplayModeManager modes;
    ASSERT_EQ(modes.count(), 8);
    for (int i = 0; i < modes.count(); ++i) {
        EXPECT_EQ(modes.at(i)->fieldText(L"DisplayModesDimensions"), L"");
        EXPECT_EQ(modes.at(i)->fieldText(L"DisplayModesName"), L"Text Not Found");
    }
    EXPECT_FALSE(modes.containsKey(L"DisplayModeNo9"));
}

// A clock whose display text the test moves on.
class SteppingOSMain : public NimbralOSMain {
public:
    class StoppedDateTime : public NimbralOSDateTime {
    public:
        // Keeps its own copy of the text, so a later change of m_now does not alter a date-time
        // already handed out.
        explicit StoppedDateTime(std::wstring text) : m_text(std::move(text)) {}
        std::wstring toDisplayText() const override { return m_text; }

    private:
        std::wstring m_text;
    };

    // Makes a new object from m_now on each call, which is how a second stamp can see a later
    // time.
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new StoppedDateTime(m_now));
    }
    std::wstring m_now = L"10:00:00 1/2/2024";
};

TEST(OwnerRegistration, StartsEmptyAndStampsTheMomentOfEachCommit) {
    TestPhrases phrases;
    phrases.addGerman(L"Registration", L"Registrierung");
    phrases.addGerman(L"RegInfo", L"Bitte ausfüllen");
    QuorbitRegistrationManager registrations;
    ASSERT_EQ(registrations.count(), 1);
    const QuorbitRegistrationManager::RecordPtr record = registrations.record(L"Registration");
    EXPECT_EQ(record->fieldText(L"RegCat"), L"Registrierung");
    EXPECT_EQ(record->fieldText(L"RegInfo"), L"Bitte ausfüllen");
    for (const wchar_t* key :
         {L"RegName", L"RegComp", L"RegPhone", L"RegWebsite", L"RegEmail", L"RegDateEntered"})
        EXPECT_EQ(record->fieldText(key), L"") << Vantrel::Text::ToUtf8(key);

    // Held by its derived type so that m_now stays reachable; the pointer given to Scoped shares
    // the same object.
    SmartCountedPtr<SteppingOSMain> osMain(new SteppingOSMain);
    const OSMainAccess::Scoped useMain{SmartCountedPtr<NimbralOSMain>(osMain)};
    record->stampDateEntered();
    EXPECT_EQ(record->fieldText(L"RegDateEntered"), L"10:00:00 1/2/2024");
    osMain->m_now = L"11:30:00 1/2/2024";
    // The second stamp replaces the first in the same field instead of being ignored because a
    // date is already there.
    record->stampDateEntered();
    EXPECT_EQ(record->fieldText(L"RegDateEntered"), L"11:30:00 1/2/2024");
}

TEST(OwnerRegistration, StampingWithoutTheOperatingSystemLayerOrTheFieldThrows) {
    TestPhrases phrases;
    QuorbitRegistration record(L"Registration");
    {
        // The record made above does have its date field, so the only thing lacking inside this
        // block is the operating system object.
        const OSMainAccess::Scoped noMain{SmartCountedPtr<NimbralOSMain>()};
        EXPECT_THROW(record.stampDateEntered(), BaseException);
    }
    const OSMainAccess::Scoped useMain{SmartCountedPtr<NimbralOSMain>(new SteppingOSMain)};
    // Now the reverse: the operating system object is there, but a default-constructed record has
    // no "RegDateEntered" field to write to.
    QuorbitRegistration loaded;
    EXPECT_THROW(loaded.stampDateEntered(), BaseException);
}

} // namespace
