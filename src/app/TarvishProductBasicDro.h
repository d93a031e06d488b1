#pragma once

#include "TarvishProduct.h"

#include <string>

// The program's one product: the start-up of the stand's settings, hardware and windows, and the
// shut-down that saves them. The queue, the routing and the painting are the base's.
class TarvishProductBasicDro : public TarvishProduct {
public:
    static constexpr const wchar_t* kSettingsFileName = L"Settings\\SettingsQ6Plus.xml";

    // The base's init, then the phrases (loadPhrases). The main object becomes the one the windows reach.
    void init(SmartCountedPtr<NimbralOSMain> osMain) override;
    // The phrases: the built-in ones, "TextDefinitions.xml" and the files of the twelve languages. Also
    // for a program that makes the settings file: the built-in accounts take their names from them.
    static void loadPhrases();
    // The desktop's "ShowTitleBar" is exactly "No".
    bool titleBarHidden() const override;
    // The desktop's "ShutdownOnExit" is exactly "Yes".
    bool shutdownOnExit() const override;
    // Registers the settings catalogues in the section order of the settings file and loads it, makes
    // the desktop's language current, points the windows at the colour and display-format catalogues,
    // sets the main window's title and icon and places it from the desktop record, and makes an empty
    // top window (FormApplication) of the client size; the device context is kept for measuring texts.
    // Then the first screen's messages, the deflection of the attached cell, the stand started, the
    // random numbers seeded, the settings backup, the load cell selected, the height-mode button
    // normalised, "RunTest" six turns later, and [PeaksValleys] noiseFactor written back.
    void performFinalSettings(DeviceContext dc) override;
    // Saves the current test over its file (not from the test builder), stops the stand and the command
    // server, saves the settings file (a file that failed to load is kept as it was) and logs
    // "Product done finished.".
    void done() override;
    // The last load of the settings file succeeded; it failed because the file could not be opened.
    bool settingsLoaded() const { return m_settingsLoaded; }
    bool settingsFileMissing() const { return m_settingsFileMissing; }
    // After the first login of a run whose settings file did not load: "MeasuringFailed" with
    // "ErrS201_SettingsNotFound" (no file) or "ErrS200_SettingsNotCompatible"; never again in the run.
    // Before it, once, the notice of an English phrase file that is missing or cut.
    void postSettingsNoticeOnce();

private:
    // "StartupLogin" (no automatic login, or Shift held), "NewPasswordPrompt", or "StandardDesktop",
    // "Home", a failed settings load's "MeasuringFailed" and the start-up zero.
    void postFirstScreen();

    bool m_settingsRegistered = false;
    bool m_settingsLoaded = false;
    bool m_settingsFileMissing = false;
    bool m_settingsNoticeGiven = false;
    std::wstring m_phraseFileNotice;
};

// "EstablishStartupZero" when the first or second channel zeroes at start-up.
void PostStartupZeroIfConfigured();
// The tolerance report's column width ([ToleranceReport] ColumnWidth at start-up; 100 before).
int& ToleranceReportColumnWidth();
