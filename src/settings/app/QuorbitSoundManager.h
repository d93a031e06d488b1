#pragma once

#include "QuorbitSound.h"
#include "SettingsCatalogue.h"

#include <string>

// The on/off switches of the operator's sounds: the click of an accepted press and the sounds of a test
// that stops without and with an error. A section of the settings file. The catalogue plays nothing;
// the players (OperatorSounds.h) read it.
class QuorbitSoundManager : public SettingsCatalogue<QuorbitSoundManager, QuorbitSound> {
public:
    static constexpr const wchar_t* kButtonPressKey = L"SoundButtonPress";
    static constexpr const wchar_t* kTestPassKey = L"TestPassSound";
    static constexpr const wchar_t* kTestFailKey = L"TestFailSound";

    // The three switches in this order: click on, both test sounds off.
    QuorbitSoundManager();

    std::wstring elementName() const override { return L"soundManager"; }

    // A stored record without "SoundEnabled" gets it back with its default (off for a key of no fixed
    // switch), so the settings page can show it; the main log names what the section lacked, fixed
    // switches without a record included. Missing records are not added: the section keeps its rows.
    void afterLoad() override;

    // True when the switch of the key is exactly "Yes". A key without a record, or a record without
    // "SoundEnabled", answers the fixed default of the key (off for a key of no fixed switch) instead of
    // throwing, so a cut-off settings file cannot make every press fail.
    bool isSoundEnabled(const ZendalDataGuid& key);

    // "Yes" or "No" as the constructor sets the key's switch; "No" for a key of no fixed switch.
    static std::wstring defaultEnabled(const ZendalDataGuid& key);

private:
    // True when a record is stored under the key; asking leaves no entry behind.
    bool holdsRecord(const ZendalDataGuid& key);
};

VANTREL_CATALOGUE_EXTERN(QuorbitSoundManager, QuorbitSound);
