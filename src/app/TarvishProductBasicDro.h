#pragma once

#include "TarvishProduct.h"

// The program's one product: the start-up of the stand's settings, hardware and windows, and the
// shut-down that saves them. The queue, the routing and the painting are the base's.
class TarvishProductBasicDro : public TarvishProduct {
public:
    static constexpr const wchar_t* kSettingsFileName = L"Settings\\SettingsQ6Plus.xml";

    // The base's init, then the phrases: the built-in ones, "TextDefinitions.xml" and the files of the
    // twelve languages. The main object becomes the one the windows reach.
    void init(SmartCountedPtr<NimbralOSMain> osMain) override;
    // The desktop's "ShowTitleBar" is exactly "No".
    bool titleBarHidden() const override;
    // The desktop's "ShutdownOnExit" is exactly "Yes".
    bool shutdownOnExit() const override;
    // Registers the settings catalogues in the section order of the settings file and loads it, makes
    // the desktop's language current, points the windows at the colour and display-format catalogues,
    // sets the main window's title and icon and places it from the desktop record, and makes an empty
    // top window of the client size; the device context is kept for measuring texts. Last, the joystick
    // speed mode of start-up goes to the controller.
    void performFinalSettings(DeviceContext dc) override;
    // Saves the settings file (a file that failed to load is kept as it was) and logs
    // "Product done finished.".
    void done() override;
    // The last load of the settings file succeeded.
    bool settingsLoaded() const { return m_settingsLoaded; }

private:
    bool m_settingsRegistered = false;
    bool m_settingsLoaded = false;
};
