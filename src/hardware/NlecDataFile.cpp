/*
 * Converts the error-correction grid between its text file and an NLECMath object. Read loads a
 * limited number of bytes and passes them to Parse, which goes through the lines in a fixed order:
 * title, version, comments, unit, seven header lines, then two lines for each point. Comments are
 * applied to the channel and calibration records as they are met, before the sizes and points are
 * examined, so parsing does more than build a grid. A refused file yields the empty grid and an
 * outcome that tells why. Format lays out the same sequence, in millimetres.
 */
#include "NlecDataFile.h"

#include "AsciiParser.h"
#include "DataFolder.h"
#include "MainLog.h"
#include "NLECCalManager.h"
#include "NimbralOSXPFileForReading.h"
#include "NimbralOSXPFileForWriting.h"
#include "QuorbitChannelManager.h"
#include "ZendalDataUnicodeString.h"
#include "ZendiXMLEscape.h"
#include "ZendiTextConversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

using Vantrel::Transforms::NLECMath;

namespace NlecDataFile {

namespace {

constexpr std::string_view kFirstLine = "NLEC Data File";
constexpr std::string_view kVersion = "0.91";
constexpr std::string_view kMillimetres = "MM";
constexpr double kInch = 25.4;
constexpr std::int64_t kReferenceOffsetBase = 9980000;

// The lines of the copy, split in place; the copy must outlive them.
std::vector<std::string_view> NonEmptyLines(std::string& text) {
    // Parse calls front() on these views, so it relies on none of them being empty.
    std::vector<std::string_view> lines;
    AsciiParser<char> parser(text.data(), text.size());
    while (const char* line = parser.nextLine())
        lines.emplace_back(line);
    return lines;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\v' ||
                             text.front() == '\f'))
        text.remove_prefix(1);
}

// As "%lf": blanks, then a finite decimal; the rest of the text stays.
bool ScanDouble(std::string_view& text, double& value) {
    SkipBlanks(text);
    // from_chars does not accept a leading plus sign, which "%lf" does.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", so the finite test is needed to keep them out of the
    // grid.
    if (error != std::errc() || !std::isfinite(value))
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// As "%d", refusing a number beyond 32 bits instead of wrapping it.
bool ScanInt(std::string_view& text, std::int32_t& value) {
    SkipBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The wider type lets a number such as 2147483648 be read and then refused by the range test.
    std::int64_t wide = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
    if (error != std::errc() || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(wide);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The view is a copy, so the caller's line stays whole while the first scan moves this one on to
// the second number. Text after the second number is ignored, and the first output may be set even
// when the result is false.
bool ScanPair(std::string_view text, double& first, double& second) {
    return ScanDouble(text, first) && ScanDouble(text, second);
}

// A decimal point ends an integer: "3.5 4" yields 3, then fails on ".5 4".
bool ScanPair(std::string_view text, std::int32_t& first, std::int32_t& second) {
    return ScanInt(text, first) && ScanInt(text, second);
}

enum class CommentKind { Date, Serial, Resolution, ResolutionIsMm, Reversed, ReferenceOffset };

// The channel is counted from 0; -1 marks the entries that go to the calibration record instead.
struct CommentPrefix {
    std::string_view prefix;
    CommentKind kind;
    std::int32_t channel;
};

// Tried in this order; the first found anywhere in the line is applied.
constexpr CommentPrefix kCommentPrefixes[] = {
    {"// Created On ", CommentKind::Date, -1},
    {"// Serial Number = ", CommentKind::Serial, -1},
    {"// X Encoder Resolution = ", CommentKind::Resolution, 0},
    {"// X Resolution Is MM = ", CommentKind::ResolutionIsMm, 0},
    {"// X Reversed = ", CommentKind::Reversed, 0},
    {"// X Reference Offset = ", CommentKind::ReferenceOffset, 0},
    {"// Y Encoder Resolution = ", CommentKind::Resolution, 1},
    {"// Y Resolution Is MM = ", CommentKind::ResolutionIsMm, 1},
    {"// Y Reversed = ", CommentKind::Reversed, 1},
    {"// Y Reference Offset = ", CommentKind::ReferenceOffset, 1},
    {"// Z Encoder Resolution = ", CommentKind::Resolution, 2},
    {"// Z Resolution Is MM = ", CommentKind::ResolutionIsMm, 2},
    {"// Z Reversed = ", CommentKind::Reversed, 2},
    {"// Z Reference Offset = ", CommentKind::ReferenceOffset, 2},
};

// A missing channel is logged, counted from 1, and skipped, so the rest of the file is still read.
void SetChannelField(std::int32_t channel, const wchar_t* key, const std::wstring& text) {
    const QuorbitChannelManager::RecordPtr record = QuorbitChannelManager::instance().channelAt(channel);
    if (!record) {
        WriteMainLog(L"Grid file comment for a channel the catalogue lacks: " + std::to_wstring(channel + 1));
        return;
    }
    record->atKey(ZendalDataGuid(key))->fromWideString(text);
}

// Writes to the first NLECCalSettings record; the date and serial texts of the grid object are not
// touched by Parse.
void SetCalibrationField(const wchar_t* key, std::string_view text) {
    NLECCalManager::instance().firstRecord("NLECCalSettings")->atKey(ZendalDataGuid(key))->fromWideString(
        Vantrel::Text::FromUtf8(text));
}

// A comment whose number does not scan is skipped.
void ApplyComment(std::string_view line) {
    // The return after the switch ends the search, so one line sets at most one field, even when
    // its number did not scan. A line without a known prefix has no effect.
    for (const CommentPrefix& entry : kCommentPrefixes) {
        const std::size_t found = line.find(entry.prefix);
        if (found == std::string_view::npos)
            continue;
        std::string_view value = line.substr(found + entry.prefix.size());
        double decimal = 0.0;
        std::int32_t integer = 0;
        switch (entry.kind) {
        case CommentKind::Date:
            SetCalibrationField(L"NLECCalDate", value);
            break;
        case CommentKind::Serial:
            SetCalibrationField(L"NLECCalSerialNumber", value);
            break;
        case CommentKind::Resolution:
            if (ScanDouble(value, decimal)) {
                // The number is turned into text by the data class, so the stored form does not
                // depend on how the file spelled it.
                ZendalDataUnicodeString text;
                text.setDouble(decimal);
                SetChannelField(entry.channel, L"ChannelResolution", text.toWideString());
            }
            break;
        case CommentKind::ResolutionIsMm:
            if (ScanInt(value, integer))
                SetChannelField(entry.channel, L"ChannelUnits", integer != 0 ? L"Distmm" : L"Distin");
            break;
        case CommentKind::Reversed:
            if (ScanInt(value, integer))
                SetChannelField(entry.channel, L"ChannelReversed", integer != 0 ? L"Yes" : L"No");
            break;
        // The record gets the base minus the file's number: 80000 is stored as 9900000. The
        // subtraction is done in 64 bits because a large negative offset would take the result
        // beyond 32.
        case CommentKind::ReferenceOffset:
            if (ScanInt(value, integer))
                SetChannelField(entry.channel, L"ChannelMachineOffset",
                                std::to_wstring(kReferenceOffsetBase - static_cast<std::int64_t>(integer)));
            break;
        }
        return;
    }
}

// Each failure gets a grid of its own, so a caller that changes the one it received affects no
// other result.
Result Empty(Outcome outcome) {
    return Result{SmartCountedPtr<NLECMath>(new NLECMath()), outcome};
}

// A full path stays as it is.
std::wstring SettingsPath(const std::wstring& fileName) {
    if (!fileName.empty() && fileName.front() == L'/')
        return fileName;
    // Without a settings folder the bare name is used, which the system resolves against the
    // working directory.
    const std::wstring folder = CommonDataFolderPath(L"Settings");
    return folder.empty() ? fileName : folder + L"/" + fileName;
}

std::string FormatDecimal(double value) {
    // Twelve decimals are written, so 1.5 becomes "1.500000000000". snprintf cuts a longer text to
    // fit the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%14.12lf", value);
    return text;
}

} // namespace

Result Parse(const std::string& bytes) {
    // The parser splits the text in place, so it works on a copy, which must live until the last
    // line has been used.
    std::string text = bytes;
    const std::vector<std::string_view> lines = NonEmptyLines(text);
    if (lines.empty() || lines[0] != kFirstLine)
        return Empty(Outcome::Damaged);
    // Index 1 holds the version, which is passed over without being compared. From index 2 on, a
    // line that starts with a slash counts as a comment.
    std::size_t unitLine = 2;
    while (unitLine < lines.size() && lines[unitLine].front() == '/')
        ApplyComment(lines[unitLine++]);
    // The unit, then seven header lines.
    if (unitLine + 7 >= lines.size())
        return Empty(Outcome::Damaged);
    // The match is exact, and any other unit text is taken as inches: a spacing of 0.5 then
    // becomes 12.7 mm.
    const double factor = lines[unitLine] == kMillimetres ? 1.0 : kInch;
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    double xSpacing = 0.0;
    double ySpacing = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    // Counted from the unit line, the sizes are at 3, the spacings at 5 and the offset at 7, each
    // with x first. The lines between them are not examined.
    if (!ScanPair(lines[unitLine + 3], nx, ny) || !ScanPair(lines[unitLine + 5], xSpacing, ySpacing) ||
        !ScanPair(lines[unitLine + 7], originX, originY))
        return Empty(Outcome::Damaged);
    // Two lines a point: a size beyond what the file holds is refused before anything is made for it.
    const std::size_t firstStation = unitLine + 8;
    // A 3 by 4 grid needs 24 lines. The product is formed in 64 bits, where twice the largest
    // 32-bit sizes still fits.
    if (nx < 2 || ny < 2 ||
        2 * static_cast<std::int64_t>(nx) * ny > static_cast<std::int64_t>(lines.size() - firstStation))
        return Empty(Outcome::Damaged);

    // The file gives x first, while the constructor takes y first. Origin indices of 0 make the
    // file's offset the position of the first point.
    SmartCountedPtr<NLECMath> grid(new NLECMath(ny, nx, 0, 0, ySpacing * factor, xSpacing * factor));
    if (grid->columnCount() != nx || grid->rowCount() != ny)
        return Empty(Outcome::Damaged);
    std::size_t line = firstStation;
    for (std::int32_t row = 0; row < ny; ++row) {
        for (std::int32_t column = 0; column < nx; ++column) {
            double errorX = 0.0;
            double errorY = 0.0;
            // Points are assigned by their order in the file, x running fastest; the station line
            // before each pair is skipped unread. The size test above keeps line + 1 within the
            // list.
            if (!ScanPair(lines[line + 1], errorX, errorY))
                return Empty(Outcome::Damaged);
            grid->setCorrection(row, column, Vector3D(errorX * factor, errorY * factor, 0.0));
            line += 2;
        }
    }
    // The offset is scaled by the same factor as spacings and errors, so the whole grid is in
    // millimetres.
    grid->setOrigin(Vector3D(originX * factor, originY * factor, 0.0));
    return Result{grid, Outcome::Read};
}

Result Read(const std::wstring& fileName) {
    const std::wstring path = SettingsPath(fileName);
    NimbralOSXPFileForReading file(path, true, true);
    if (file.error() != 0)
        return Empty(Outcome::Missing);
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(Vantrel::Text::ToUtf8(path), failed);
    // When the size cannot be found, up to the maximum is requested. A larger file is cut at the
    // maximum, and Parse then judges what was read.
    const std::size_t wanted = failed ? kMaximumBytes : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaximumBytes));
    // One read, so that the plain-text test sees the file's first bytes.
    std::string bytes(wanted, '\0');
    const int got = wanted == 0 ? 0 : file.read(bytes.data(), static_cast<int>(wanted), static_cast<int>(wanted));
    // Shrinks the buffer to what arrived, so that no zero padding reaches Parse. A failed or empty
    // read leaves no bytes, which Parse reports as damaged.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return Parse(bytes);
}

// The order of these lines must match the positions Parse counts from the unit line, so a line
// added here needs the same change there. The channel comments that Parse understands are not
// written.
std::string Format(const NLECMath& grid) {
    double ySpacing = 0.0;
    double xSpacing = 0.0;
    grid.spacing(ySpacing, xSpacing);
    std::string text;
    const auto line = [&text](const std::string& content) { text += content + "\r\n"; };
    line(std::string(kFirstLine));
    line(std::string(kVersion));
    // The operator typed these: the five XML special characters go as their entities.
    const auto escaped = [](const std::wstring& value) {
        std::wstring text;
        AppendEscaped(text, value);
        return Vantrel::Text::ToUtf8(text);
    };
    line("// Created On " + escaped(grid.dateText()));
    line("// Serial Number = " + escaped(grid.serialText()));
    line(std::string(kMillimetres));
    line("ON");
    line("Number of Grid Points (x, y):");
    // Sizes and spacings go out with x first, although the grid's spacing() hands back y first.
    line(std::to_string(grid.columnCount()) + " " + std::to_string(grid.rowCount()));
    line("Grid Block Size (x, y):");
    line(FormatDecimal(xSpacing) + " " + FormatDecimal(ySpacing));
    line("Offset:");
    line(FormatDecimal(grid.origin().x()) + " " + FormatDecimal(grid.origin().y()));
    for (std::int32_t row = 0; row < grid.rowCount(); ++row) {
        for (std::int32_t column = 0; column < grid.columnCount(); ++column) {
            const Vector3D correction = grid.correctionAt(row, column);
            // Station numbers count from 1 with the column first: row 0, column 2 is written as
            // "Station (3, 1)".
            line("Station (" + std::to_string(column + 1) + ", " + std::to_string(row + 1) + ")");
            line(FormatDecimal(correction.x()) + " " + FormatDecimal(correction.y()));
        }
    }
    return text;
}

} // namespace NlecDataFile

// The outcome is dropped here; a caller that must tell a missing file from a damaged one needs
// Read.
SmartCountedPtr<NLECMath> ReadNlecDataFile(const std::wstring& fileName) {
    return NlecDataFile::Read(fileName).grid;
}

bool WriteNlecDataFile(const NLECMath& grid, const std::wstring& fileName, bool fullPath) {
    const std::wstring path = fullPath ? fileName : NlecDataFile::SettingsPath(fileName);
    // The text is complete before the file is opened, so formatting never happens with a file half
    // written.
    const std::string text = NlecDataFile::Format(grid);
    NimbralOSXPFileForWriting file(path, true, false);
    // A close that fails counts as not written. After a failed write, close is not called here.
    const bool written = file.writeBytes(text.data(), static_cast<int>(text.size())) && file.close();
    if (!written)
        WriteMainLog(L"The error-correction grid file was not written: " + path);
    return written;
}
