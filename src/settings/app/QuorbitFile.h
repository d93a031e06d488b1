#pragma once

#include "SettingsRecord.h"

#include <string>

// The folder of one category of stored files: "FMFolderName" is a name inside the data folder or a
// full path chosen by the operator. The record of "FMBackups" also keeps "LastBackup".
class QuorbitFile : public SettingsRecord {
public:
    // No fields: the record the settings file is read into.
    QuorbitFile() = default;
    QuorbitFile(const ZendalDataGuid& key, const std::wstring& folderName);

    std::wstring elementName() const override { return L"file"; }
};
