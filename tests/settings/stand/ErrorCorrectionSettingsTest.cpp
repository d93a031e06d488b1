/*
 * Checks the single record of error correction switches: its default fields, the strict reading of
 * the text Yes, and the way through the settings file. The first two tests work on objects in
 * memory only. The last one saves changed switches, loads them into a second manager, then edits
 * the saved text and loads again to see how a missing switch behaves. A switch that is absent
 * still lets the record load and throws only when it is read.
 */
#include "../app/SettingsFileFixture.h"

#include "BaseException.h"
#include "ErrorCorrectionManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr const wchar_t* kYesNoList = L"FF26557B-8383-4E66-B422-656FFDD7EAEB";

// Gives the tests that need a settings file a suite name of their own.
class ErrorCorrectionFileTest : public SettingsFileTest {};

} // namespace

TEST(ErrorCorrectionSettings, AFreshCatalogueHasEveryCorrectionOff) {
    ErrorCorrectionManager manager;
    ASSERT_EQ(manager.size(), 1);
    const ErrorCorrectionManager::RecordPtr settings = manager.at(0);
    EXPECT_EQ(manager.record(L"ErrorCorrectionsMenu").get(), settings.get());

    struct Expected {
        const wchar_t* key;
        const wchar_t* value;
        std::int32_t controlType;
    };
    // The rows stand in field order and are compared by position, so a moved field fails as well.
    // ErrCompCAA3 is the one switch that starts at Yes; it and the Q switch have control type 0,
    // the others 5.
    const Expected fields[] = {
        {L"cId", L"ErrorCorrectionsMenu", 0}, {L"ErrCompCAA3", L"Yes", 0},
        {L"ErrCompNLECXYEnabled", L"No", 5},  {L"ErrCompSLECXEnabled", L"No", 5},
        {L"ErrCompSLECYEnabled", L"No", 5},   {L"ErrCompSLECZEnabled", L"No", 5},
        {L"ErrCompSLECQEnabled", L"No", 0},   {L"SquarenessEnabled", L"No", 5},
    };
    ASSERT_EQ(settings->size(), 8);
    for (std::int32_t i = 0; i < 8; ++i) {
        const SettingsFieldPtr field = settings->at(i);
        EXPECT_EQ(field->key().toWideString(), fields[i].key);
        EXPECT_EQ(field->toWideString(), fields[i].value) << fields[i].key;
        EXPECT_EQ(field->controlType(), fields[i].controlType) << fields[i].key;
        // The identity field has no list to choose from; every other field offers the yes/no list.
        EXPECT_EQ(field->listId().toWideString(), i == 0 ? L"" : kYesNoList) << fields[i].key;
        EXPECT_EQ(field->maxLen(), 0) << fields[i].key;
        EXPECT_EQ(field->textType(), 0) << fields[i].key;
    }
    EXPECT_FALSE(settings->isSLECXEnabled());
    EXPECT_FALSE(settings->isSLECYEnabled());
    EXPECT_FALSE(settings->isSLECZEnabled());
    EXPECT_FALSE(settings->isSLECQEnabled());
}

TEST(ErrorCorrectionSettings, ASwitchIsOnOnlyForTheExactTextYes) {
    ErrorCorrectionSettings settings(L"ErrorCorrectionsMenu");
    // Pairs a switch's key with the query that must read it.
    struct Case {
        const wchar_t* key;
        bool (ErrorCorrectionSettings::*reader)();
    };
    const Case readers[] = {
        {L"ErrCompSLECXEnabled", &ErrorCorrectionSettings::isSLECXEnabled},
        {L"ErrCompSLECYEnabled", &ErrorCorrectionSettings::isSLECYEnabled},
        {L"ErrCompSLECZEnabled", &ErrorCorrectionSettings::isSLECZEnabled},
        {L"ErrCompSLECQEnabled", &ErrorCorrectionSettings::isSLECQEnabled},
    };
    for (const Case& c : readers) {
        // Other case, a leading blank, a number and an empty text all read as off.
        for (const wchar_t* text : {L"yes", L"YES", L" Yes", L"1", L""}) {
            settings.setFieldText(c.key, text);
            EXPECT_FALSE((settings.*c.reader)()) << c.key << " " << text;
        }
        settings.setFieldText(c.key, L"Yes");
        EXPECT_TRUE((settings.*c.reader)()) << c.key;
        // Each reader reads its own switch.
        for (const Case& other : readers) {
            // Compares addresses, not texts. Both keys come from the same table, so a row's
            // pointer equals only its own.
            if (other.key != c.key) {
                EXPECT_FALSE((settings.*other.reader)()) << c.key << " " << other.key;
            }
        }
        // Switched off again, because the next round expects the other three readers to be false.
        settings.setFieldText(c.key, L"No");
    }
}

TEST_F(ErrorCorrectionFileTest, SwitchesPersistAndAMissingOneIsAnErrorWhenRead) {
    ErrorCorrectionManager manager;
    manager.at(0)->setFieldText(L"ErrCompSLECZEnabled", L"Yes");
    manager.at(0)->setFieldText(L"SquarenessEnabled", L"Yes");
    ASSERT_TRUE(Save(manager));
    const std::wstring saved = settingsFileText();
    EXPECT_NE(saved.find(L"<errorCorrectionManager>"), std::wstring::npos);
    EXPECT_NE(saved.find(L"<errorCorrectionSettings>"), std::wstring::npos);

    ErrorCorrectionManager loaded;
    ASSERT_TRUE(Load(loaded));
    // The two switches set before saving come back as Yes, and the untouched ErrCompCAA3 keeps its
    // default.
    EXPECT_TRUE(loaded.at(0)->isSLECZEnabled());
    EXPECT_TRUE(loaded.at(0)->fieldEquals(L"SquarenessEnabled", L"Yes"));
    EXPECT_EQ(loaded.at(0)->fieldText(L"ErrCompCAA3"), L"Yes");

    // A stored section without the Q switch loads without it.
    std::wstring old = saved;
    const std::size_t start = old.find(L"<ErrCompSLECQEnabled>");
    const std::wstring endTag = L"</ErrCompSLECQEnabled>";
    ASSERT_NE(start, std::wstring::npos);
    // Cuts from the start of the opening tag to the end of the closing tag. The length is the end
    // position less start, so the text around the element stays as it was.
    old.erase(start, old.find(endTag, start) + endTag.size() - start);
    writeSettingsFileText(old);
    // Loads into the manager that already holds the Q switch. The field is gone afterwards, so the
    // stored record replaces the old one and is not merged into it.
    ASSERT_TRUE(Load(loaded));
    EXPECT_FALSE(loaded.at(0)->holdsField(L"ErrCompSLECQEnabled"));
    EXPECT_TRUE(loaded.at(0)->isSLECZEnabled());
    // A missing switch is an error and not the same as off, and the failed read also leaves an
    // entry in the main log.
    EXPECT_THROW(loaded.at(0)->isSLECQEnabled(), BaseException);
    EXPECT_NE(mainLogText().find(L"(ZendalDataUnicodeStringByCoalition)"), std::wstring::npos);
}
