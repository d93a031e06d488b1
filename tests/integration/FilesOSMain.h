#pragma once

// The operating-system main object of the small writers that make files in a data folder without the
// program: plain files, the clock's time, made GUIDs numbered. Header only.

#include "NimbralOSMain.h"
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "WideTextFormat.h"

#include <string>

class FilesOSMain : public NimbralOSMain {
public:
    ZendalDataGuid newGuid() override { return ZendalDataGuid(FormatWideText(L"GUID-%d", ++m_made)); }
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool plain) override {
        return SmartCountedPtr<NimbralOSFileForReading>(new NimbralOSXPFileForReading(path, decipher, plain));
    }
    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override {
        return SmartCountedPtr<NimbralOSFileForWriting>(new NimbralOSXPFileForWriting(path, encipher, append));
    }

    SmartCountedPtr<NimbralOSDateTime> newDateTime() override {
        SmartCountedPtr<NimbralOSDateTime> now(new NimbralOSXPDateTime);
        now->setToNow();
        return now;
    }

private:
    int m_made = 0;
};
