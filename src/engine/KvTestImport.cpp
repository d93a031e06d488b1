/*
 * Turns files on disk into runs of a test. For delimited text, control goes from the file chooser
 * to importRunFromCsv, which reads and decodes the whole file, cuts it into lines and has
 * ParseRawDataLine fill one sample per line. The finished run then gets its results, comment and
 * number as it is saved. importRunFiles is the separate way in for a binary sample file with an
 * XML coefficient file beside it. The text path works through the test's current run, so that run
 * must be set before the closing computations.
 */
#include "BaseException.h"
#include "ImportReaders.h"
#include "KvTest.h"
#include "MainLog.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RunExportServices.h"
#include "SampleMaker.h"
#include "StepListHost.h"
#include "WideTextFormat.h"
#include "XMLElement.h"
#include "XMLFileParser.h"
#include "ZendalOSServices.h"
#include "ZendalNumberConversion.h"
#include "ZendiTextConversion.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>

namespace {

constexpr std::int32_t kChosenFilesCapacity = 8192;
// 2147483648 bytes. The shift is done in std::size_t because 1 << 31 does not fit a 32-bit int.
constexpr std::size_t kMaxImportBytes = std::size_t(1) << 31;

// Keeps empty parts, so positions stay true to the columns: "a", tab, tab, "b" gives three parts.
// Even an empty text gives one empty part, which is why callers may use front() on the result.
std::vector<std::wstring> SplitAt(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return parts;
        start = end + 1;
    }
}

// The "C" locale's white space, at which a wide text stream ends a field.
bool IsFieldBreak(wchar_t c) {
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// The fields of a line as the wide text stream reads them: split at tabs and blanks, empties dropped.
std::vector<std::wstring> Fields(const std::wstring& line) {
    std::vector<std::wstring> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsFieldBreak(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !IsFieldBreak(line[at]))
            ++at;
        // False only when the line ends in blanks and the skip above ran to the end. Since empties
        // are dropped, an empty cell moves every later field one place forward.
        if (at > start)
            fields.emplace_back(line, start, at - start);
    }
    return fields;
}

// Reads the line's fields in order; a missing field ends the reading.
class FieldCursor {
public:
    explicit FieldCursor(std::vector<std::wstring> fields) : m_fields(std::move(fields)) {}

    // The field is used up even when it is no number, and value then keeps what it held. Text
    // after leading digits is ignored: "12abc" reads as 12.
    bool integer(std::int32_t& value) {
        if (m_next >= m_fields.size())
            return false;
        wchar_t* end = nullptr;
        const std::wstring& field = m_fields[m_next++];
        const long long read = std::wcstoll(field.c_str(), &end, 10);
        if (end == field.c_str())
            return false;
        // Without the clamp the narrowing would wrap; 3000000000 becomes 2147483647.
        value = static_cast<std::int32_t>(std::clamp<long long>(read, INT32_MIN, INT32_MAX));
        return true;
    }
    // A number and, with `withUnit`, the unit after it when there is one.
    bool value(float& read, bool withUnit) {
        // Running out of fields is the one way to get false here. ParseRawDataLine relies on that
        // to tell the two column layouts apart.
        if (m_next >= m_fields.size())
            return false;
        const std::wstring& number = m_fields[m_next++];
        // The next field is taken as the unit without looking at it, so with withUnit numbers and
        // units must strictly alternate.
        const bool hasUnit = withUnit && m_next < m_fields.size();
        const std::wstring* const unit = hasUnit ? &m_fields[m_next++] : nullptr;
        if (ReadPlainImportValue(number, unit, read))
            return true;
        // Second attempt, when the direct read declines. The line break is white space to the
        // stream, so number and unit stay two separate fields.
        std::wstring pair = number;
        if (unit)
            pair += L"\n" + *unit;
        std::wistringstream stream(pair);
        read = ReadImportValue(stream, hasUnit);
        return true;
    }

private:
    std::vector<std::wstring> m_fields;
    std::size_t m_next = 0;
};

// The whole file, through the operating-system layer as every file the program opens by its stored
// path; nothing when it cannot be opened or read, or is longer than an import takes.
std::optional<std::string> ReadImportFile(const std::wstring& path) {
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    if (!osMain)
        return std::nullopt;
    const SmartCountedPtr<NimbralOSFileForReading> file = osMain->newFileForReading(path, false, false);
    if (!file || file->error() != 0)
        return std::nullopt;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        // Zero or less ends the loop both at the end of the file and on a failure. The error()
        // check after the loop tells the two apart, so a file cut short by a read error is not
        // imported in part.
        const int read = file->read(chunk, sizeof chunk, sizeof chunk);
        if (read <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(read));
        // Tested after each chunk, so a file of exactly the limit still passes and memory goes at
        // most one chunk beyond it.
        if (bytes.size() > kMaxImportBytes)
            return std::nullopt;
    }
    if (file->error() != 0)
        return std::nullopt;
    return bytes;
}

// UTF-16LE after a byte-order mark FF FE, else UTF-8.
std::wstring DecodeImportText(const std::string& bytes) {
    // The casts matter where char is signed, since 0xFF would otherwise compare as -1. The mark is
    // skipped and an odd last byte dropped: of 7 bytes, 5 follow the mark and 4 are decoded,
    // making two code units.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return Vantrel::Text::FromUtf16LeBytes(std::string_view(bytes).substr(2, (bytes.size() - 2) & ~std::size_t(1)));
    return Vantrel::Text::FromUtf8(bytes);
}

// A raw-data export's header line: whether it is one, and whether its rows hold a pair after "xtm".
bool IsExportHeader(const std::wstring& line, bool& extraPair) {
    // extraPair is written only for a recognised header; otherwise the caller's value stands.
    const std::vector<std::wstring> cells = SplitAt(line, L'\t');
    if (cells.empty() || cells.front() != L"step")
        return false;
    const auto xtm = std::find(cells.begin(), cells.end(), L"xtm");
    const auto used = std::find(cells.begin(), cells.end(), L"distance used");
    // Each quantity takes two cells, value and unit. With "xtm" at 10 and "distance used" at 14,
    // the distance of 4 leaves room for one more pair at 12 and 13; without that pair the distance
    // is 2.
    extraPair = xtm != cells.end() && used != cells.end() && used - xtm == 4;
    return true;
}

} // namespace

// Fills the sample column by column and returns false at the first required column that is
// missing. The sample may then be half filled, so the caller must not use it.
bool ParseRawDataLine(const std::wstring& line, const StreamMessagePtr& sample, bool extraPair) {
    std::wstring text = line;
    // Commas count as separators only in a line without tabs; in a tabbed line they stay part of
    // the cell.
    if (!text.empty() && text.find(L'\t') == std::wstring::npos)
        std::replace(text.begin(), text.end(), L',', L'\t');
    if (extraPair) {
        // Cells 12 and 13 (from 0) hold the mass or second extensometer and its unit.
        std::vector<std::wstring> cells = SplitAt(text, L'\t');
        // Removing the pair brings the later cells back to the places they have in a file without
        // it. The cells are then joined with tabs again, because Fields cuts the text afresh.
        if (cells.size() > 13)
            cells.erase(cells.begin() + 12, cells.begin() + 14);
        text.clear();
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += (i ? L"\t" : L"") + cells[i];
    }
    StreamMessage& s = *sample.operator->();
    s.m_mv = 2;
    s.m_cc = 1;
    FieldCursor fields(Fields(text));
    float time = 0;
    if (!fields.integer(s.m_sn) || !fields.value(time, false))
        return false;
    // 1.2345 in the file is stored as 1234; the rest is cut off, not rounded.
    s.m_ts = Vantrel::Data::TruncateToward0<std::int32_t>(time * 1000.0f);
    float column7 = 0;
    float column8 = 0;
    // The || chain also fixes the reading order, one number and unit per call. Columns 7 and 8 are
    // held back because their meaning depends on whether a ninth follows.
    if (!fields.value(s.m_wl, true) || !fields.value(s.m_l, true) || !fields.value(s.m_wd, true) ||
        !fields.value(s.m_d, true) || !fields.value(column7, true) || !fields.value(column8, true))
        return false;
    if (!fields.value(s.m_v, true)) {
        // The eight-column layout: velocity and status where the extensometer and distance used stand.
        s.m_e1 = 0;
        // This layout has no distance used of its own, so the plain distance serves for both.
        s.m_fd = s.m_d;
        s.m_v = column7;
        s.m_s = Vantrel::Data::TruncateToward0<std::int32_t>(column8);
        return true;
    }
    s.m_e1 = column7;
    s.m_fd = column8;
    // A missing or unreadable status counts as 0 and does not reject the line.
    if (!fields.integer(s.m_s))
        s.m_s = 0;
    return true;
}

// Reads the digits between the last underscore and the next dot: "Part_12.raw" gives 12, and
// "Part_12" does too. A path without an underscore gives 1.
std::int32_t RunNumberFromDataPath(const std::wstring& dataPath) {
    const std::size_t underscore = dataPath.rfind(L'_');
    if (underscore == std::wstring::npos)
        return 1;
    const std::size_t dot = dataPath.find(L'.', underscore);
    std::int32_t number = 0;
    ScanWideInt32(dataPath.substr(underscore + 1, dot == std::wstring::npos ? std::wstring::npos : dot - underscore - 1),
                  number);
    return number;
}

bool KvTest::importRunFromCsv(const std::wstring& path) {
    const std::optional<std::string> bytes = ReadImportFile(path);
    if (!bytes) {
        WriteMainLog(L"Import CSV: cannot read " + path);
        return false;
    }
    // Made only once the file has been read, so an unreadable file leaves the current run as it
    // was.
    const KvRunPtr run = MakeCounted<KvRun>();
    setCurrentRun(run);
    // The parser works on this buffer and lines holds bare pointers, so text and parser must both
    // stay in place until the sample loop is done.
    std::wstring text = DecodeImportText(*bytes);
    AsciiParser<wchar_t> parser(text.data(), text.size());
    std::vector<const wchar_t*> lines;
    while (const wchar_t* line = parser.nextLine())
        lines.push_back(line);
    bool extraPair = false;
    if (!lines.empty() && IsExportHeader(lines.front(), extraPair))
        lines.erase(lines.begin());
    LogDebugText(FormatWideText(L"Import CSV number of samples: %d\n", static_cast<int>(lines.size())));
    m_collect = false;
    for (const wchar_t* line : lines) {
        const StreamMessagePtr sample = MakeSample(StreamMessage{.m_mv = 0});
        // One bad line gives up the whole file before saveRun is reached and before a run number
        // is taken.
        if (!ParseRawDataLine(line, sample, extraPair))
            return false;
        run->addSample(sample);
        // Such a sample is logged but stays in the run.
        if (sample->m_s != 0)
            LogDebugText(
                FormatWideText(L"non zero status.  Step: %d status: %d\n", sample->m_sn, sample->m_s));
    }
    m_stopped = true;
    setRunning(false);
    computeRunResults(run, false);
    if (const KvCoefficientPtr comment = run->findCoefficientById(L"CoefComment"))
        comment->setValueText(L"Test run from file.");
    saveRun(takeNextRunNo());
    flagAllRunsChanged();
    computeDataStepOnRun(run->runId(), std::as_const(*run).samples());
    if (KvTestStep* dataStep = findDataStep(); dataStep && dataStep->dataCoefficients())
        for (const KvCoefficientPtr& result : *dataStep->dataCoefficients())
            result->setRevisionNo(result->getRevisionNo() + 1);
    m_graphsDirty = true;
    // At most 20 turns, and updateRuns is no longer called once the run stops asking for results.
    // The flag is cleared afterwards in either case.
    for (int turn = 0; turn < 20; ++turn)
        if (run->needsResults())
            updateRuns();
    run->setNeedsResults(false);
    return true;
}

void KvTest::importCsvRun() {
    RunExportServices& services = RunExportServices::current();
    std::wstring chosen;
    if (!services.chooseRunFiles(chosen, kChosenFilesCapacity, services.exportsFolderPath(L"")))
        return;
    // One chosen file comes as a full path; several come as the folder followed by the names,
    // separated by null characters. "/data", "a.csv", "b.csv" becomes "/data/a.csv" and
    // "/data/b.csv".
    const std::vector<std::wstring> entries = SplitAt(chosen, L'\0');
    std::vector<std::wstring> paths;
    if (entries.front().find(L".csv") != std::wstring::npos) {
        paths.push_back(entries.front());
    } else {
        // Starts at 1 because entry 0 is the folder, and stops at the first empty entry, which
        // marks the end of the names.
        for (std::size_t i = 1; i < entries.size() && !entries[i].empty(); ++i)
            paths.push_back(entries.front() + L"/" + entries[i]);
    }
    // Done only after the chooser returns with files, so cancelling keeps the selection.
    services.deselectAllRuns(*this);
    bool imported = false;
    // The import stands left of the ||, so each file is tried even after one has succeeded. One
    // success is enough for the steps below.
    for (const std::wstring& path : paths)
        imported = importRunFromCsv(path) || imported;
    if (imported && m_currentRun) {
        m_currentRun->setSelected(1);
        services.runsImported(*this);
        rebuildShownRuns();
    }
    // Needed even when nothing was imported, because the selection was already cleared above.
    StepListHost::current().refreshDesktopParts();
}

// The samples are required, the coefficients optional: without a readable coefficient file the run
// goes on with what readBinary gave it. A standard exception on the way is logged and does not
// reach the caller.
void KvTest::importRunFiles(const std::wstring& dataPath, const std::wstring& coefficientPath) {
    if (dataPath.empty())
        return;
    try {
        const KvRunPtr run = MakeCounted<KvRun>();
        const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
        const SmartCountedPtr<NimbralOSFileForReading> data = osMain->newFileForReading(dataPath, false, false);
        if (!data || data->error() != 0)
            return;
        run->readBinary(data);
        const SmartCountedPtr<NimbralOSFileForReading> coefficients =
            osMain->newFileForReading(coefficientPath, false, false);
        if (coefficients && coefficients->error() == 0) {
            // The parser drops the byte-order mark itself.
            XMLFileParser parser(coefficients);
            XMLElement* const tree = parser.parse();
            // top owns the reordered tree and frees it at the end of this block, so readXml has to
            // run inside it.
            const std::unique_ptr<XMLElement> top(parser.restoreOrder(tree));
            if (top && top->firstChild())
                run->readXml(top->firstChild());
        }
        std::int64_t date = 0;
        std::error_code failed;
        // The error_code form reports failure instead of throwing, and date then stays 0. The file
        // clock's epoch is not fixed by the standard, hence the conversion to system time before
        // the seconds since 1970 are taken.
        const auto written = std::filesystem::last_write_time(
            std::filesystem::path(Vantrel::Text::ToUtf8(data->path())), failed);
        if (!failed)
            date = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::file_clock::to_sys(written).time_since_epoch())
                       .count();
        setRunDateTime(run, RunNumberFromDataPath(dataPath), date);
    } catch (const std::exception&) {
        WriteMainLog(L"EXCEPTION: importRawStreamMessage");
    }
}
