#pragma once

#include "ZendalOSServices.h"

// The operating-system layer's side of what the data framework uses: files through the current OS
// main object, the date-time text, the INI file and the debug log.
class NimbralOSDataServices : public ZendalOSServices {
public:
    SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path, bool decipher,
                                                               bool detectPlain) override;
    bool isOpen(NimbralOSFileForReading& file) override;
    std::int32_t read(NimbralOSFileForReading& file, void* buffer, std::int32_t bufferSize,
                      std::int32_t count) override;
    std::wstring lastWriteDateText(NimbralOSFileForReading& file) override;

    SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path, bool encipher,
                                                               bool append) override;
    bool writeWide(NimbralOSFileForWriting& file, const std::wstring& text) override;
    bool writeWideEscaped(NimbralOSFileForWriting& file, const std::wstring& text) override;
    void writeWideLineEnd(NimbralOSFileForWriting& file) override;
    bool writeByteOrderMark(NimbralOSFileForWriting& file) override;
    void discard(NimbralOSFileForWriting& file) override;
    bool close(NimbralOSFileForWriting& file) override;
    std::int64_t closedSize(NimbralOSFileForWriting& file) override;

    std::wstring nowDisplayText() override;
    int readIniInt(const std::wstring& section, const std::wstring& key,
                   const std::wstring& defaultText) override;
    void writeDebugLog(const std::wstring& text) override;
    std::wstring languageFolderPath(const std::wstring& fileName) override;
};

// Installs the layer's services for the data framework; called when the shell starts.
void InstallDataServices();
