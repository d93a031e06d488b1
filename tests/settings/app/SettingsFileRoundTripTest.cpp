/*
 * Saves the application's settings sections together and checks that a load and a second save give
 * the same text. The sections are passed to the save in one fixed order, which is also the order
 * they take in the file. Fresh objects do the loading, so changed values found in them must come
 * from the file. A second test shows that the stored records take the place of the fixed ones that
 * the constructors make.
 */
#include "AppSettingsSections.h"
#include "SecurityTestSupport.h"
#include "SettingsFileFixture.h"

#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The section tags in file order. They must follow the arguments of SaveAll, so a section added or
// moved there has to be added or moved here too.
const std::vector<std::wstring> kSectionOrder = {
    L"systemOptionManager", L"securityManager",          L"displayModeManager",
    L"soundManager",        L"warningMessageManager",    L"contactInfoSettingsManager",
    L"colorManager",        L"printoutsSettingsManager", L"userInterfaceManager",
    L"fileManager3",        L"applicationManager",       L"cfr11SettingsManager2"};

class SettingsFileRoundTrip : public SettingsFileTest {
protected:
    static bool SaveAll(AppSettingsSections& s) {
        return Save(s.systemOptions, s.users, s.displayModes, s.sounds, s.warnings, s.contacts, s.colours,
                    s.printouts, s.userInterface, s.files, s.application, s.recordKeeping);
    }
    static bool LoadAll(AppSettingsSections& s) {
        return Load(s.systemOptions, s.users, s.displayModes, s.sounds, s.warnings, s.contacts, s.colours,
                    s.printouts, s.userInterface, s.files, s.application, s.recordKeeping);
    }

    // The file text with the moment of the save taken out.
    std::wstring savedTextWithoutTime() const {
        // Cuts from the opening tag up to the closing one, which stays in the text. Without a
        // proper pair of tags the text is returned whole.
        std::wstring text = settingsFileText();
        const std::size_t start = text.find(L"<last-saved>");
        const std::size_t end = text.find(L"</last-saved>");
        if (start == std::wstring::npos || end == std::wstring::npos || end < start)
            return text;
        return text.erase(start, end - start);
    }

    // New accounts take "DateEntered" from the stored clock, so it has to stand still before a
    // test makes its sections.
    FixedClockAndCheapHashes m_fixed;
};

TEST_F(SettingsFileRoundTrip, EverySectionSavesLoadsAndSavesAgainUnchanged) {
    std::wstring first;
    {
        AppSettingsSections stored;
        stored.changeValues();
        ASSERT_TRUE(SaveAll(stored));
        first = savedTextWithoutTime();
    }
    std::size_t place = 0;
    for (const std::wstring& section : kSectionOrder) {
        // Searching on from the last place found makes a wrong order fail like a missing section.
        // The version line belongs to the pattern so that an element that merely shares the name
        // does not match.
        const std::size_t found = first.find(L"<" + section + L">\r\n<moduleVersion>", place);
        ASSERT_NE(found, std::wstring::npos) << Vantrel::Text::ToUtf8(section) << " missing or out of order";
        place = found;
    }

    // changeValues is not called on these, so the values checked below were read from the file.
    // Several hold <, > or &, which must survive the escaping.
    AppSettingsSections loaded;
    ASSERT_TRUE(LoadAll(loaded));
    EXPECT_TRUE(loaded.systemOptions.record(L"SODigitalZoom")->isOn());
    EXPECT_EQ(loaded.displayModes.at(2)->fieldText(L"DisplayModesDimensions"), L"12 x 4 <mm> & \"more\"");
    ASSERT_EQ(loaded.contacts.count(), 6);
    EXPECT_EQ(loaded.contacts.record(L"UserOEM")->fieldText(L"ContactName"), L"OEM <service>");
    EXPECT_EQ(loaded.users.record(L"User2")->fieldText(L"AccountEnabled"), L"Yes");
    EXPECT_EQ(loaded.colours.at(0)->fieldText(L"ColorR"), L"12");
    EXPECT_EQ(loaded.application.at(0)->fieldText(L"CurMag-zodi"), L"changed & stored");
    EXPECT_EQ(loaded.userInterface.at(0)->fieldText(L"Kept"), L"changed < stored");

    ASSERT_TRUE(SaveAll(loaded));
    EXPECT_EQ(savedTextWithoutTime(), first);
}

// Loading replaces the fixed records of a section by the stored ones.
TEST_F(SettingsFileRoundTrip, StoredSectionsReplaceTheFixedRecords) {
    {
        SystemOptionManager options;
        // Takes out two of the fixed records so that the file holds fewer than a new manager has.
        options.removeKey(L"SOImageArchive");
        options.removeKey(L"SOMagnifications");
        QuorbitDisplayModeManager modes;
        modes.clear();
        modes.addRecord(new QuorbitDisplayMode(L"DisplayModeWide"));
        ASSERT_TRUE(Save(options, modes));
    }
    // These start with their full fixed records again. A count of 1 after the load shows that the
    // rest were removed, not merged with the stored one.
    SystemOptionManager options;
    QuorbitDisplayModeManager modes;
    ASSERT_TRUE(Load(options, modes));
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.at(0)->fieldText(L"SystemOptionName"), L"Digital Zoom");
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0)->recordKey(), ZendalDataGuid(L"DisplayModeWide"));
    EXPECT_FALSE(modes.containsKey(L"DisplayModeNo1"));
}

} // namespace
