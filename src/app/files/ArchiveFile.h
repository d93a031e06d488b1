#pragma once

#include "KvTest.h"

#include <optional>
#include <string>
#include <vector>

// The archive ".vntarchive" in the exports folder: a test definition with the sample streams of all its
// runs, "<vantrelArchive>", the test element, one "<vantrelStream>" per run in run order and
// "</vantrelArchive>" (UTF-16LE with the byte-order mark, one element a line, CR LF). GUI thread only.

// Where WriteTestArchive puts an archive of that name (see there); nothing, with the cause in the main
// log, for a name or sub-folder that would leave the exports folder.
std::optional<std::wstring> TestArchivePath(const std::wstring& name);
// Writes the current test with its runs' streams through the whole-file writer. The name: empty gives
// "<test name>_<yyyy>_<mm>_<dd>_<hh>_<mm>_<ss>" of the local time; a name without a backslash is kept
// whole; "Sub\Name.txt" gives "Name" in the exports folder's sub-folder "Sub" (made when missing). A
// ".." or absolute sub-folder is refused. False (main log) without a current test or when the write
// failed.
bool WriteTestArchive(const std::wstring& name);
// Reads the whole archive, every stream included, before its test becomes the current test, which then
// keeps the archive's path; with `review` it is never saved over a file. A damaged or cut archive loads
// nothing, silently; one with fewer streams than runs, or whose reading raised, loads nothing and is
// shown in the "Load Error" box. The test list may refuse the test; then nothing is installed. After a
// load the live view "Zodi-LEView" is asked for. True when the test became current.
// What an archive holds: its test (its path the archive's) and the samples of each stream in order.
struct ArchiveContent {
    KvTestPtr test;
    std::vector<std::vector<StreamMessagePtr>> streams;
};
// Reads the archive in one pass; the streams are read as they come, without a tree. Nothing for a file
// that cannot be opened, is damaged or cut, lacks "fileVersion" or whose test body is refused.
std::optional<ArchiveContent> ReadArchive(const std::wstring& path);
bool openArchive(const std::wstring& path, bool review);
bool OpenArchiveForRestore(const std::wstring& path);
bool OpenArchiveForReview(const std::wstring& path);
