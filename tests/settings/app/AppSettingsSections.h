#pragma once

#include "ApplicationManager.h"
#include "Cfr11SettingsManager.h"
#include "ColorManager.h"
#include "ContactInfoManager.h"
#include "PrintoutsManager.h"
#include "QuorbitDisplayModeManager.h"
#include "QuorbitFileManager.h"
#include "QuorbitSoundManager.h"
#include "QuorbitWarningMessageManager.h"
#include "SystemOptionManager.h"
#include "UserInterfaceManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSecurityManager.h"

// A fresh catalogue of every settings-file section of this folder, in the order of the file. The
// stand's sections (desktops, error correction, display formats, deflection) stand between them in the
// program's file; a test above this folder registers them in their places.
struct AppSettingsSections {
    SystemOptionManager systemOptions;
    ZendalSecurityManager users;
    QuorbitDisplayModeManager displayModes;
    QuorbitSoundManager sounds;
    QuorbitWarningMessageManager warnings;
    ContactInfoManager contacts;
    ColorManager colours;
    PrintoutsManager printouts;
    UserInterfaceManager userInterface;
    QuorbitFileManager files;
    ApplicationManager application;
    Cfr11SettingsManager recordKeeping;
    // The contact window asks who is logged in.
    ZendalInstanceSeam<ZendalSecurityManager>::Scoped useUsers{&users};

    // A value changed in several sections, with text that the file has to escape, so that a section the
    // load skipped shows.
    void changeValues() {
        systemOptions.record(L"SODigitalZoom")->setFieldText(L"SystemOptionEnabled", L"Yes");
        displayModes.at(2)->setFieldText(L"DisplayModesDimensions", L"12 x 4 <mm> & \"more\"");
        contacts.record(L"UserOEM")->setFieldText(L"ContactName", L"OEM <service>");
        contacts.addRecord(new ContactInfoSettings(L"Service"));
        users.record(L"User2")->setFieldText(L"AccountEnabled", L"Yes");
        colours.at(0)->setFieldText(L"ColorR", L"12");
        application.at(0)->setFieldText(L"CurMag-zodi", L"changed & stored");
        userInterface.at(0)->addField(L"Kept", L"changed < stored", 1);
    }
};
