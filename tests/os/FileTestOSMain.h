#pragma once

#include "NimbralOSDataServices.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "ReadWholeFile.h"
#include "TempDataFolder.h"

#include <fstream>
#include <sstream>
#include <string>

// A date-time value that always shows the same moment, so saved files do not depend on the clock.
class FixedDateTime : public NimbralOSDateTime {
public:
    std::wstring toDisplayText() const override { return L"9:08:07 6/5/2024"; }
};

// An OS main object whose files are the real ones and whose clock stands still.
class FileTestOSMain : public NimbralOSMain {
public:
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

// A fresh data folder, the file services installed and the main object above in place.
class FileServicesTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        m_previousServices = &ZendalOSServices::installed();
        ZendalOSServices::install(servicesToInstall());
        m_use = std::make_unique<OSMainAccess::Scoped>(SmartCountedPtr<NimbralOSMain>(new FileTestOSMain));
    }
    void TearDown() override {
        m_use.reset();
        ZendalOSServices::install(nullptr);
        TempDataFolder::TearDown();
    }
    virtual ZendalOSServices* servicesToInstall() { return &m_services; }

    std::wstring dataPath(const std::string& relative) const {
        return std::wstring(dataDir().begin(), dataDir().end()) + L"/" +
               std::wstring(relative.begin(), relative.end());
    }

    NimbralOSDataServices m_services;
    ZendalOSServices* m_previousServices = nullptr;
    std::unique_ptr<OSMainAccess::Scoped> m_use;
};

// The file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    Vantrel::Platform::ReadWholeFile(path, bytes);
    return bytes;
}
