/*
 * Builds the record of one file category from its key and folder name. The full path starts empty,
 * and both texts share the same length and editor settings.
 */
#include "QuorbitFile.h"

namespace {
constexpr std::int32_t kEditControl = 1;
constexpr std::int32_t kPathLength = 256;
constexpr std::int32_t kFileNameEditor = 11;
} // namespace

QuorbitFile::QuorbitFile(const ZendalDataGuid& key, const std::wstring& folderName) {
    addField(L"cId", key.toWideString(), 0);
    addField(L"FMFolderName", folderName, kEditControl, kPathLength, kFileNameEditor, 0);
    addField(L"FMFullPath", L"", kEditControl, kPathLength, kFileNameEditor, 0);
}
