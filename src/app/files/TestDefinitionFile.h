#pragma once

#include "KvRun.h"
#include "KvTest.h"

#include <memory>
#include <string>

class NimbralOSFileForWriting;
class XMLElement;

// The test definition file ".vnttestdef" (UTF-16LE with the byte-order mark, one element a line, CR LF,
// not enciphered): "<vantrelTest>", the header, the test's body (KvTest::writeXml) and
// "</vantrelTest>". Templates have the same layout. Saves go through the whole-file writer, so a failed
// write keeps the old file. GUI thread only, except loadRun.

// Saves the test under a name with its extension in the tests folder, a full path, or (empty name) a
// path the operator chooses; true also when the operator cancels. False, nothing written, for a test
// opened for review, a target that is an archive (".vntarchive", any case), a name that would leave the
// tests folder, an existing file without `overwrite`, or a failed write (the main log says which).
bool SaveCurrentTest(const KvTestPtr& test, const std::wstring& fileName, bool overwrite);
// The same content to the full path, without a dialog or an existence check; an empty path writes
// nothing. False (main log) only when the write failed.
bool SaveTestCopy(const KvTestPtr& test, const std::wstring& path);
// At quit: a running test is stopped first, its run stored as a stop stores it; then, in the test
// editor, the current test is released unsaved; otherwise a current test with a file path is saved over
// its file.
void SaveCurrentTestOnQuit();

// A test name without extension (or empty: the open dialog) in the tests folder. Empty on any failure;
// an exception is logged ("EXCEPTION: loadTest") and shown in the "Load Error" box.
KvTestPtr loadTest(const std::wstring& fileName);
// A template file's path as given (or empty: the open dialog); "EXCEPTION: loadTemplate" and its box.
KvTestPtr loadTemplate(const std::wstring& fileName);
// A run's stored samples from the runs (templates) folder; empty when the file is missing or holds no
// readable sample. A file damaged after some samples gives a run of those (the main log names it).
KvRunPtr loadRun(const std::wstring& testName, const std::wstring& batchName, std::int32_t runNo);
KvRunPtr loadRunFromTemplates(const std::wstring& testName, const std::wstring& batchName, std::int32_t runNo);

// What the archive and the run workers share with the test file.
namespace TestDefinitionFile {

constexpr const wchar_t* kRunDataExtension = L".vntrundata";
constexpr const wchar_t* kRunCoefficientsExtension = L".vntcoefs";

// "<vantrelTest>", the header lines with the escaped date, the body with all runs and "</vantrelTest>",
// each line ended by CR LF. False when the body failed or the file reports a failed write.
bool writeTestElement(KvTest& test, const SmartCountedPtr<NimbralOSFileForWriting>& file);
// A new test with `path` as its file path from the "vantrelTest" element: its first child is the
// header, which must hold "fileVersion"; the element after the header begins the body. Empty when
// either is missing or the body is refused.
KvTestPtr readTestElement(XMLElement* testElement, const std::wstring& path);
// The tree of a parsed document, or null unless the document was complete.
std::unique_ptr<XMLElement> parseFile(const std::wstring& path);
// Begins with "/" or holds two backslashes: a path of its own, not a name in a folder.
bool isFullPath(const std::wstring& name);
// The base path (no extension) of a run's files in the runs folder (templates folder), mapped into the
// data folder; empty when the names would leave the folder.
std::wstring runBasePath(const std::wstring& testName, const std::wstring& batchName, std::int32_t runNo,
                         bool templates = false);
// How much of a run's sample file was read.
enum class RunSamplesRead { kNothing, kPart, kWhole };
// Reads the sample file at `path` into the run's samples. A file damaged after some samples keeps those
// (kPart); one that cannot be opened or holds no readable sample gives kNothing. The main log names a
// damaged file.
RunSamplesRead readRunSampleFile(KvRun& run, const std::wstring& path);
// The same for base path + ".vntrundata".
RunSamplesRead readRunSamples(KvRun& run, const std::wstring& basePath);

} // namespace TestDefinitionFile
