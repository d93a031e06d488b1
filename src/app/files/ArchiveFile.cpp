/*
 * Saves the current test with the samples of its runs to one XML file and loads such a file back
 * as the current test. Writing builds a checked path, then puts out the test element and one
 * stream per run. Reading pulls tokens from a single tokenizer shared by the helpers, so each must
 * stop exactly at its closing tag for the next to start in the right place. Streams belong to runs
 * by position alone, which makes their order part of the format. The whole file is parsed before
 * openArchive changes the current test; after that, samples are filled in and results computed run
 * by run.
 */
#include "ArchiveFile.h"

#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "LayoutCodes.h"
#include "LoadErrorBox.h"
#include "MainLog.h"
#include "NimbralOSXPDateTime.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "OSMainAccess.h"
#include "QuorbitFileManager.h"
#include "StreamMessageStoredForms.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "TestManager.h"
#include "WideTextFormat.h"
#include "XMLElement.h"
#include "XMLFileParser.h"
#include "ZendiTextConversion.h"
#include "ZendiXML.h"

#include <ctime>
#include <memory>
#include <utility>

namespace {

constexpr const wchar_t* kArchiveExtension = L".vntarchive";
// The stamped name is formatted into 512 UTF-16 units with its terminating zero.
constexpr std::size_t kStampedNameCapacity = 512;
// Upper limit on the update passes openArchive gives one run, so a run that keeps asking for
// results cannot hold up the load for ever.
constexpr int kMaxUpdatesPerRun = 20;

// Prefers the clock behind OSMainAccess. When the object is missing or of another type, the
// dynamic_cast gives null and the C library's clock is used.
std::time_t NowSeconds() {
    const SmartCountedPtr<NimbralOSDateTime> now = OSMainAccess::current()->newDateTime();
    if (const auto* seconds = dynamic_cast<const NimbralOSXPDateTime*>(now.get()))
        return static_cast<std::time_t>(seconds->seconds());
    return std::time(nullptr);
}

// localtime_r counts years from 1900 and months from 0, hence the two corrections. A test "Beam"
// at 7:08:09 on 5 March 2024 gives "Beam_2024_03_05_07_08_09"; the zero padding makes names of one
// test sort by time.
std::wstring StampedName(const std::wstring& testName) {
    const std::time_t seconds = NowSeconds();
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return FormatWideText(L"%ls_%04d_%02d_%02d_%02d_%02d_%02d", testName.c_str(), local.tm_year + 1900,
                          local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// Every part between separators is a plain name (so no "..", no absolute path, no empty part).
bool IsPlainFolderChain(const std::wstring& folders) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folders.find_first_of(L"\\/", start);
        if (!IsPlainFileName(folders.substr(start, end == std::wstring::npos ? end : end - start)))
            return false;
        if (end == std::wstring::npos)
            return true;
        // After a trailing separator this equals the length, where substr still returns an empty
        // part and does not throw. "Sub\" is therefore checked as "Sub" and then "".
        start = end + 1;
    }
}

// The reader's tokens, one at a time: the archive is read in one pass, never as a whole tree.
class ArchiveTokenizer {
public:
    explicit ArchiveTokenizer(const SmartCountedPtr<NimbralOSFileForReading>& file) : m_parser(file) {}

    // Replaces the current token, so text() and tag() must be read, or copied, before the next
    // call. The text of a token is what stood before its tag.
    bool next() { return m_parser.nextToken(m_token); }
    std::u16string_view text() const { return m_token.text; }
    std::u16string_view tag() const { return m_token.tag; }

private:
    XMLFileParser m_parser;
    ZendiXMLToken m_token;
};

// The tokens of the test element, from its opening tag to its closing one, as a document of their own.
std::unique_ptr<XMLElement> ReadTestElement(ArchiveTokenizer& tokens) {
    // The rebuilt document starts with a byte-order mark, as an archive file does.
    std::u16string document(1, u'\xFEFF');
    int depth = 0;
    do {
        if (!tokens.next())
            return {};
        const std::u16string_view tag = tokens.tag();
        document += tokens.text();
        document += u'<';
        document += tag;
        document += u'>';
        // Counts open elements: a closing tag takes one off, a self-closing one leaves the count,
        // any other adds one. For <A><B/></A> the depth goes 1, 1, 0 and the loop ends right after
        // </A>, with the next token still unread. If the file ends first, next() fails and nothing
        // is returned.
        if (!tag.empty() && tag.front() == u'/')
            --depth;
        else if (tag.empty() || tag.back() != u'/')
            ++depth;
    } while (depth > 0);
    ZendiXML reader(document.data(), static_cast<std::int32_t>(document.size()));
    std::unique_ptr<XMLElement> root(reader.restoreOrder(reader.parse()));
    // A tree may exist although the parse did not complete; the unique_ptr frees it on this
    // return.
    if (reader.status().result != ZendiXMLResult::Complete)
        return {};
    return root;
}

// One stream's elements, each a name, its text and the name closed, up to "</vantrelStream>".
bool ReadStream(ArchiveTokenizer& tokens, std::vector<StreamMessagePtr>& samples) {
    StreamMessageXmlReader reader;
    std::u16string name;
    for (;;) {
        if (!tokens.next())
            return false;
        if (tokens.tag() == u"/vantrelStream")
            break;
        // Copied, because the following next() overwrites the token while the name is still needed
        // for the comparison with the closing tag.
        name = tokens.tag();
        if (name.empty() || name.front() == u'/' || !tokens.next())
            return false;
        const std::u16string_view closing = tokens.tag();
        // For <Load>12</Load> the first token has the tag "Load", the second the text "12" and the
        // tag "/Load": five characters against four plus one, and equal after the slash. A nested
        // element fails here, as its tag is not the expected closing one.
        if (closing.size() != name.size() + 1 || closing.front() != u'/' || closing.substr(1) != name)
            return false;
        reader.element(name, tokens.text());
    }
    // Handed over only once the closing tag was met; on the failing paths the caller's vector is
    // left untouched.
    samples = reader.takeSamples();
    return true;
}

} // namespace

std::optional<std::wstring> TestArchivePath(const std::wstring& name) {
    QuorbitFileManager& files = QuorbitFileManager::instance();
    if (name.empty()) {
        const std::wstring stamped = StampedName(gKvTestPtr ? gKvTestPtr->testName() : std::wstring());
        // Measured in UTF-16 units because a wchar_t may hold a character that takes two of them.
        // The limit includes the terminating zero, so 511 units pass; the stamp uses 20, which
        // leaves 491 for the test name. The name must be checked as well, since a test may be
        // called something that is no valid file name.
        if (Vantrel::Text::ToUtf16(stamped).size() >= kStampedNameCapacity || !IsPlainFileName(stamped)) {
            WriteMainLog(L"No archive name can be made for the test: " + stamped);
            return std::nullopt;
        }
        return ToAppDataPath(ExportsFolderPath(files, stamped)) + kArchiveExtension;
    }
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        if (!IsPlainFileName(name)) {
            WriteMainLog(L"An archive is not written outside the exports folder: " + name);
            return std::nullopt;
        }
        return ToAppDataPath(ExportsFolderPath(files, name)) + kArchiveExtension;
    }
    const std::wstring folder = name.substr(0, slash);
    std::wstring file = name.substr(slash + 1);
    // Only the last extension is cut: "Sub\Load.v2.txt" becomes "Load.v2". This applies to names
    // with a folder; a bare "Load.txt" keeps its ending and gets the archive's added after it.
    const std::size_t dot = file.rfind(L'.');
    if (dot != std::wstring::npos)
        file.erase(dot);
    if (!IsPlainFolderChain(folder) || !IsPlainFileName(file)) {
        WriteMainLog(L"An archive is not written outside the exports folder: " + name);
        return std::nullopt;
    }
    return ExportFilePath(folder, file) + kArchiveExtension;
}

bool WriteTestArchive(const std::wstring& name) {
    const KvTestPtr test = gKvTestPtr;
    if (!test)
        return false;
    const std::optional<std::wstring> path = TestArchivePath(name);
    if (!path)
        return false;
    const SmartCountedPtr<NimbralOSXPFileForWriting> file(new NimbralOSXPFileForWriting(*path, false, false));
    file->writeByteOrderMark();
    file->writeWideLine(L"<vantrelArchive>");
    bool written = TestDefinitionFile::writeTestElement(*test, file);
    for (const KvRunPtr& run : test->runs()) {
        file->writeWideLine(L"<vantrelStream>");
        // The write stands before "&& written" so that it runs for each run even after an earlier
        // failure, while one failure still keeps the result false.
        written = run->writeSamplesXml(file) && written;
        file->writeWideLine(L"</vantrelStream>");
    }
    file->writeWideLine(L"</vantrelArchive>");
    // A failed part discards the file, and close() is reached only when all parts were written.
    // Its result counts too, since a write can still fail at that point. Both failures end in the
    // log line below.
    if (!written) {
        file->discard();
    } else if (file->close()) {
        return true;
    }
    WriteMainLog(L"The archive was not written: " + *path);
    return false;
}

std::optional<ArchiveContent> ReadArchive(const std::wstring& path) {
    const SmartCountedPtr<NimbralOSFileForReading> file(new NimbralOSXPFileForReading(path, false, false));
    if (file->error() != 0)
        return std::nullopt;
    const auto tokens = std::make_unique<ArchiveTokenizer>(file);
    if (!tokens->next() || tokens->tag() != u"vantrelArchive")
        return std::nullopt;
    const std::unique_ptr<XMLElement> testElement = ReadTestElement(*tokens);
    if (!testElement)
        return std::nullopt;
    ArchiveContent content;
    content.test = TestDefinitionFile::readTestElement(testElement.get(), path);
    if (!content.test)
        return std::nullopt;
    for (;;) {
        // A cut archive never reaches its closing tag: refused, not half read.
        if (!tokens->next())
            return std::nullopt;
        if (tokens->tag() == u"/vantrelArchive")
            return content;
        if (tokens->tag() != u"vantrelStream")
            return std::nullopt;
        // Added before it is read, so a stream without samples still takes its place and stream i
        // stays with run i.
        content.streams.emplace_back();
        if (!ReadStream(*tokens, content.streams.back()))
            return std::nullopt;
    }
}

bool openArchive(const std::wstring& path, bool review) {
    try {
        std::optional<ArchiveContent> content = ReadArchive(path);
        if (!content)
            return false;
        const KvTestPtr& test = content->test;
        std::vector<KvRunPtr>& runs = test->runs();
        // Checked before makeCurrentTest, so a mismatch leaves the current test alone. Three runs
        // with two streams are refused; with four streams the load goes on and the fourth is
        // ignored.
        if (content->streams.size() < runs.size()) {
            WriteMainLog(FormatWideText(L"Archive with %d runs holds %d streams: ", static_cast<int>(runs.size()),
                                        static_cast<int>(content->streams.size())) +
                         path);
            // Caught by the handler below, which shows the error box; the plain "return false"
            // paths show none.
            throw std::runtime_error("archive streams missing");
        }
        test->pruneDataViewColumns();
        test->setReview(review);
        // The test must be accepted before samples are added and results computed; a refusal ends
        // the load without a message from here.
        if (!TestManager::instance().makeCurrentTest(test))
            return false;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const KvRunPtr run = runs[i];
            std::vector<StreamMessagePtr>& samples = content->streams[i];
            run->samples().insert(run->samples().end(), samples.begin(), samples.end());
            test->flagAllRunsChanged();
            // std::as_const selects the const overload of samples(), so the computation gets a
            // read-only view.
            test->computeDataStepOnRun(run->runId(), std::as_const(*run).samples());
            test->rebuildShownRuns();
            // Stops as soon as the run needs no more results. After the last allowed pass the flag
            // is cleared below in any case, so a run may go on with what has been computed so far.
            for (int update = 0; update < kMaxUpdatesPerRun && run->needsResults(); ++update)
                test->updateRuns();
            run->setNeedsResults(false);
        }
        TarvishProduct::instance().postMessage(ZendalDataGuid(L"Zodi-LEView"), LayoutCode::kEvent, {}, {}, {},
                                               {}, {});
        return true;
    } catch (...) {
        WriteMainLog(L"EXCEPTION: openArchive");
        LoadErrorBox::instance().show(L"Could not Open Archive : \"" + path + L"\". Delete or restore Archive file.");
        return false;
    }
}

bool OpenArchiveForRestore(const std::wstring& path) {
    return openArchive(path, false);
}

bool OpenArchiveForReview(const std::wstring& path) {
    return openArchive(path, true);
}
