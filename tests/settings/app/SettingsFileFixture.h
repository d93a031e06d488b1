#pragma once

#include "MainLog.h"
#include "NimbralOSDataServices.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "TempDataFolder.h"
#include "XteaFileCipher.h"
#include "ZendalOSServices.h"
#include "ZendalSettingsManager.h"
#include "ZendiTextConversion.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// Real files, and a clock that stands still so that a saved file does not depend on the time.
class SettingsFileOSMain : public NimbralOSMain {
public:
    class FixedDateTime : public NimbralOSDateTime {
    public:
        std::wstring toDisplayText() const override { return L"9:08:07 6/5/2024"; }
    };

    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool detectPlain) override {
        return SmartCountedPtr<NimbralOSFileForReading>(
            new NimbralOSXPFileForReading(path, decipher, detectPlain));
    }
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override {
        return SmartCountedPtr<NimbralOSFileForWriting>(
            new NimbralOSXPFileForWriting(path, encipher, append));
    }
    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        return SmartCountedPtr<NimbralOSDateTime>(new FixedDateTime);
    }
};

// A fresh data folder with its "Settings" folder, the operating-system services the settings file
// needs, and helpers to save and load a settings file of chosen sections.
class SettingsFileTest : public TempDataFolder {
protected:
    static inline const std::wstring kSettingsName = L"Settings\\SettingsQ6Plus.xml";

    void SetUp() override {
        TempDataFolder::SetUp();
        std::filesystem::create_directories(dataDir() + "/Settings");
        InstallDataServices();
        InstallMainLog();
        // A line repeated within a second is held back; a line of the previous test must not hide ours.
        FlushMainLog();
        m_useMain =
            std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(new SettingsFileOSMain));
    }
    void TearDown() override {
        m_useMain.reset();
        TempDataFolder::TearDown();
    }

    template <class... Sections> static bool Save(Sections&... sections) {
        ZendalSettingsManager settings;
        (settings.append(&sections), ...);
        return settings.save(kSettingsName);
    }
    template <class... Sections> static bool Load(Sections&... sections) {
        ZendalSettingsManager settings;
        (settings.append(&sections), ...);
        return settings.load(kSettingsName);
    }

    std::string settingsFileBytes() const { return readDataFile("Settings/SettingsQ6Plus.xml"); }

    // The settings file deciphered, as text (after the byte-order mark).
    std::wstring settingsFileText() const {
        std::string bytes = settingsFileBytes();
        XteaDecipherBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), FileCipherKey());
        std::wstring text = Vantrel::Text::FromUtf16LeBytes(bytes);
        if (!text.empty() && text.front() == L'\uFEFF')
            text.erase(0, 1);
        return text;
    }

    // Writes the text as the settings file, enciphered as the program writes it.
    void writeSettingsFileText(const std::wstring& text) const {
        NimbralOSXPFileForWriting file(Vantrel::Text::FromUtf8(dataDir() + "/Settings/SettingsQ6Plus.xml"),
                                       true, false);
        file.writeByteOrderMark();
        file.writeWide(text);
        ASSERT_TRUE(file.close());
    }

    // The main log as text.
    std::wstring mainLogText() const {
        const std::string bytes = readDataFile("mainlog.txt");
        return Vantrel::Text::FromUtf16LeBytes(bytes);
    }

private:
    std::unique_ptr<OSMainAccess::Scoped> m_useMain;
};
