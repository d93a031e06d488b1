/*
 * Checks the catalogue of warning messages: what a fresh one holds, and how its switches and its
 * order pass through the settings file. A fresh manager fills itself with the messages, while
 * loading a file replaces that content. kMessageKeys is the shared yardstick for the first two
 * tests, and RecordKeys turns a manager into a list that can be compared with it.
 */
#include "RecordFieldTable.h"
#include "SettingsFileFixture.h"

#include "QuorbitWarningMessageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The order counts as much as the spelling: it is compared with the records by position and with
// the sequence in the saved file. Two keys begin with Msg502 and two with Msg503, so only the
// whole text tells messages apart.
const std::vector<std::wstring> kMessageKeys = {
    L"ErrM001_MeasFail",
    L"ErrM002_WrongFeats",
    L"ErrM003_TooFewFeats",
    L"ErrM004_NoResult",
    L"ErrM005_TooManyFeats",
    L"ErrM006_ParaLines",
    L"ErrM007_PerpLines",
    L"ErrM100_TooFewPoints",
    L"ErrM101_AlreadyLeveled-zodi",
    L"ErrS200_SettingsNotCompatible",
    L"ErrS201_SettingsNotFound",
    L"ErrS220_PartFileNotCompatible",
    L"ErrS222_PartFileNotLoaded",
    L"ErrV300_MustNotBeBlank",
    L"ErrV301_DuplicateName",
    L"Msg500_ProgramPlaybackStarted",
    L"Msg501_ProgramPlaybackFinished",
    L"Msg502_ProgramPlaybackAborted",
    L"Msg502_ProgramPlaybackMoveToTargetPos",
    L"Msg503_ProgramPlaybackFireProbeWhenSatisified",
    L"Msg503_ProgramPlaybackResumed",
};

// Reads by position, so a wrong order or a duplicate shows up as well as a missing key.
std::vector<std::wstring> RecordKeys(QuorbitWarningMessageManager& messages) {
    std::vector<std::wstring> keys;
    for (int i = 0; i < messages.size(); ++i)
        keys.push_back(messages.at(i)->recordKey().toWideString());
    return keys;
}

TEST(WarningMessages, AFreshCatalogueHoldsThe21MessagesEnabledAndNotSuspended) {
    QuorbitWarningMessageManager messages;
    EXPECT_EQ(messages.elementName(), L"warningMessageManager");
    EXPECT_EQ(RecordKeys(messages), kMessageKeys);
    for (const std::wstring& key : kMessageKeys) {
        const QuorbitWarningMessageManager::RecordPtr message = messages.record(key);
        // ASSERT ends the test on a null pointer, because the lines below dereference it.
        ASSERT_NE(message.get(), nullptr) << testing::PrintToString(key);
        EXPECT_EQ(message->elementName(), L"message");
        EXPECT_EQ(FieldRows(*message), (std::vector<FieldRow>{{L"cId", key, 0, L"", 0, 0},
                                                              {L"MessageEnabled", L"Yes", 1, L"", 500, 0},
                                                              {L"MessageSuspended", L"No", 1, L"", 500, 0}}));
    }
}

class WarningMessagesFile : public SettingsFileTest {};

TEST_F(WarningMessagesFile, TheSwitchesAreSavedInOrderAndReadBack) {
    QuorbitWarningMessageManager stored;
    // Each of the two switches is moved away from its fresh value (enabled Yes, suspended No), so
    // a load that just kept the fresh values would fail below.
    stored.record(L"ErrV301_DuplicateName")->setFieldText(QuorbitWarningMessage::kEnabledKey, L"No");
    stored.record(L"Msg503_ProgramPlaybackResumed")
        ->setFieldText(QuorbitWarningMessage::kSuspendedKey, L"Yes");
    ASSERT_TRUE(Save(stored));

    const std::wstring section = SavedSection(settingsFileText(), L"warningMessageManager");
    std::size_t at = 0;
    for (const std::wstring& key : kMessageKeys) {
        // The search starts at the previous hit, so a key that stands before its predecessor in
        // the file is not found.
        const std::size_t found = section.find(L"<cId><data>" + key + L"</data>", at);
        ASSERT_NE(found, std::wstring::npos) << testing::PrintToString(key);
        at = found;
    }
    EXPECT_NE(section.find(L"<MessageEnabled><data>Yes</data>\r\n<controlType>1</controlType>\r\n"
                           L"<textType>0</textType>\r\n</MessageEnabled>"),
              std::wstring::npos);

    QuorbitWarningMessageManager loaded;
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(RecordKeys(loaded), kMessageKeys);
    EXPECT_EQ(loaded.record(L"ErrV301_DuplicateName")->fieldText(QuorbitWarningMessage::kEnabledKey), L"No");
    EXPECT_EQ(
        loaded.record(L"Msg503_ProgramPlaybackResumed")->fieldText(QuorbitWarningMessage::kSuspendedKey),
        L"Yes");
}

TEST_F(WarningMessagesFile, ASectionWithSomeMessagesLeavesOnlyThoseInFileOrder) {
    QuorbitWarningMessageManager stored;
    // A fresh manager already holds all messages, so it is emptied before two are added, in the
    // reverse of their usual order.
    stored.clear();
    for (const wchar_t* key : {L"Msg500_ProgramPlaybackStarted", L"ErrM001_MeasFail"})
        stored.addRecord(new QuorbitWarningMessage(ZendalDataGuid(key)));
    ASSERT_TRUE(Save(stored));

    // This manager also starts out full; finding just two keys after the load shows that the
    // file's list replaces the records and is not merged into them.
    QuorbitWarningMessageManager loaded;
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(RecordKeys(loaded),
              (std::vector<std::wstring>{L"Msg500_ProgramPlaybackStarted", L"ErrM001_MeasFail"}));
}

} // namespace
