/*
 * Checks reading and writing of the settings file by putting exact bytes on disk, calling the
 * readers or the writer, and comparing the values returned or the bytes left behind. The fixture
 * works in a temporary data folder, so the file, its folder and the main log start out absent and
 * are shared only by the steps within one test. Numeric parsing is driven by a table; lookup, kept
 * settings, writing, refused writes and two competing processes have tests of their own. Several
 * tests change process-wide state such as the locale, the data folder variable or a folder's mode,
 * and must put it back before they end.
 */
#include "IniSettings.h"
#include "CasePrinting.h"
#include "MainLog.h"
#include "DataFolder.h"
#include "FrameTurn.h"
#include "TempDataFolder.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using Vantrel::Text::FromUtf16LeBytes;
using Vantrel::Text::ToUtf16LeBytes;

namespace {

// Relative to the data folder. The tests write here directly and read through IniFileName, so both
// must lead to the same file.
const std::string kIniPath = "Settings/Vantrel.ini";

class IniSettingsTest : public TempDataFolder {
protected:
    void writeIni(const std::string& bytes) const { writeDataFile(kIniPath, bytes); }
    std::string iniBytes() const { return readDataFile(kIniPath); }
    std::wstring mainLog() const { return FromUtf16LeBytes(readDataFile("mainlog.txt")); }
    // The default is a marker that no test stores as a value, which lets a test tell an absent key
    // from a key with an empty value.
    std::wstring read(const std::wstring& section, const std::wstring& key) const {
        return ReadIniString(IniFileName, section, key, L"<missing>");
    }
};

// ---- numbers: one table over the three numeric readers ----

enum class Reader { Double, Int, IntDirect };

// Double and Int rows take their default from defaultText, IntDirect rows from defaultValue; the
// other one is ignored. A double holds every 32-bit integer exactly, so INT_MAX and INT_MIN
// survive the cast back to int in the test.
struct NumberCase {
    const char* name;
    Reader reader;
    const char* line; // the line under [Main]; nullptr leaves the key out
    const wchar_t* defaultText;
    int defaultValue;
    double expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// NumberCase.
void PrintTo(const NumberCase& c, std::ostream* out) {
    PrintCase(c, out);
}

class IniNumberTest : public IniSettingsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IniNumberTest, ReadsAsTheProfileFunctionsDo) {
    const NumberCase& c = GetParam();
    // A row without a line still gets the section with an unrelated key, so the reader fails on
    // the key and not on a missing section or file.
    writeIni(std::string("[Main]\r\n") + (c.line ? c.line : "Unrelated=1") + "\r\n");
    switch (c.reader) {
    case Reader::Double:
        EXPECT_DOUBLE_EQ(ReadIniDouble(IniFileName, L"Main", L"Value", c.defaultText), c.expected);
        break;
    case Reader::Int:
        EXPECT_EQ(ReadIniInt(IniFileName, L"Main", L"Value", c.defaultText), static_cast<int>(c.expected));
        break;
    case Reader::IntDirect:
        EXPECT_EQ(ReadIniIntDirect(IniFileName, L"Main", L"Value", c.defaultValue),
                  static_cast<int>(c.expected));
        break;
    }
}

// The readers differ most on text that is no number and on an empty value. "Value=x1" with default
// 3 gives 3 through Int, while "Value=abc" with default 9 gives 0 through IntDirect. "Value="
// turns this round: Int gives 0 and IntDirect gives its default 9. Double never falls back once
// the key exists, so both kinds of value give 0. The quotes in the IntSkipsLeadingBlank row keep
// the blank in the value, so that the number scan itself has to skip it.
const NumberCase kNumberCases[] = {
    {"DoubleStopsAtFirstMisfit", Reader::Double, "Value=0.2abc", L"0.05", 0, 0.2},
    {"DoubleOfTextIsZero", Reader::Double, "Value=abc", L"0.05", 0, 0.0},
    {"DoubleMissingUsesDefault", Reader::Double, nullptr, L"0.05", 0, 0.05},
    {"DoubleEmptyIsZero", Reader::Double, "Value=", L"0.05", 0, 0.0},
    {"DoubleExponentAndSign", Reader::Double, "Value=-1.5e-2", L"0", 0, -0.015},
    {"DoubleDecimalCommaStops", Reader::Double, "Value=0,5", L"0", 0, 0.0},
    {"IntNonNumberTakesDefault", Reader::Int, "Value=x1", L"3", 0, 3},
    {"IntToolTipsX1IsDefaultZero", Reader::Int, "Value=x1", L"0", 0, 0},
    {"IntEmptyIsZeroNotDefault", Reader::Int, "Value=", L"3", 0, 0},
    {"IntSkipsLeadingBlank", Reader::Int, "Value=\" 7\"", L"0", 0, 7},
    {"IntMissingScansDefaultWithBlank", Reader::Int, nullptr, L" 7", 0, 7},
    {"IntStopsAfterDigits", Reader::Int, "Value=-12px", L"0", 0, -12},
    {"IntNeitherNumberIsZero", Reader::Int, "Value=x1", L"y", 0, 0},
    {"IntSignWithoutDigitsTakesDefault", Reader::Int, "Value=-", L"4", 0, 4},
    {"IntOverflowSaturates", Reader::Int, "Value=99999999999", L"0", 0, INT_MAX},
    {"DirectHexadecimal", Reader::IntDirect, "Value=0x1F", nullptr, 9, 31},
    {"DirectSignedDecimalPrefix", Reader::IntDirect, "Value=-42abc", nullptr, 9, -42},
    {"DirectNonNumberIsZero", Reader::IntDirect, "Value=abc", nullptr, 9, 0},
    {"DirectMissingIsDefault", Reader::IntDirect, nullptr, nullptr, 9, 9},
    {"DirectEmptyIsDefault", Reader::IntDirect, "Value=", nullptr, 9, 9},
    {"DirectPlusSign", Reader::IntDirect, "Value=+8", nullptr, 9, 8},
    {"DirectOverflowSaturates", Reader::IntDirect, "Value=-99999999999", nullptr, 9, INT_MIN},
};

// The row's name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, IniNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniSettingsTest, NumbersIgnoreTheUserLocale) {
    // The German locale writes the decimal sign as a comma. A reader that followed it would stop
    // at the point in 0.25 and return 0, and would take 0,25 as a quarter, which is the reverse of
    // what is expected below.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; tools/install-deps generates it";
    writeIni("[Main]\nUpdateSpeed=0.25\nComma=0,25\n");
    // Both values are read into locals so that the locale is back to "C" before any check runs;
    // the setting belongs to the whole process and would reach later tests.
    const double point = ReadIniDouble(IniFileName, L"Main", L"UpdateSpeed", L"0.05");
    const double comma = ReadIniDouble(IniFileName, L"Main", L"Comma", L"0.05");
    std::setlocale(LC_ALL, "C");
    EXPECT_DOUBLE_EQ(point, 0.25);
    EXPECT_DOUBLE_EQ(comma, 0.0);
}

// ---- lookup ----

TEST_F(IniSettingsTest, SectionsAndKeysMatchIgnoringCaseAndBlanks) {
    // The escaped bytes are the UTF-8 forms of capital A and O with umlaut. They are looked up in
    // lower case below, so ignoring case has to work beyond ASCII.
    writeIni("  [ dIsPlAy ]  \r\n  tooltips   =  1  \r\n[\xC3\x84RGER]\r\n\xC3\x96L=ja\r\n");
    EXPECT_EQ(read(L"Display", L"ToolTips"), L"1");
    EXPECT_EQ(read(L"DISPLAY", L" ToolTips "), L"1");
    EXPECT_EQ(read(L"\u00e4rger", L"\u00f6l"), L"ja");
    // A key that is only the beginning of a stored key must not match.
    EXPECT_EQ(read(L"Display", L"ToolTip"), L"<missing>");
}

TEST_F(IniSettingsTest, OnePairOfMatchingQuotesIsRemoved) {
    // Only one outer pair goes, and only when both ends are the same mark. The lone quote in D is
    // a single character that cannot be both ends of a pair, so it stays, and F loses the outer of
    // its two pairs.
    writeIni("[Q]\nA=\"  spaced  \"\nB='single'\nC=\"mixed'\nD=\"\nE=\"\"\nF=\"\"twice\"\"\nG=in \"side\"\n");
    EXPECT_EQ(read(L"Q", L"A"), L"  spaced  ");
    EXPECT_EQ(read(L"Q", L"B"), L"single");
    EXPECT_EQ(read(L"Q", L"C"), L"\"mixed'");
    EXPECT_EQ(read(L"Q", L"D"), L"\"");
    EXPECT_EQ(read(L"Q", L"E"), L"");
    EXPECT_EQ(read(L"Q", L"F"), L"\"twice\"");
    EXPECT_EQ(read(L"Q", L"G"), L"in \"side\"");
}

TEST_F(IniSettingsTest, CommentsAreSkippedAndTheFirstSectionAndKeyWin) {
    writeIni("Top=outside\n;[S]\n[S]\n; Key=commented\n  ;Key=indented comment\nNoEquals\nKey=first\n"
             "KEY=second\n[s]\nKey=third\nLater=in second section\n");
    EXPECT_EQ(read(L"S", L"Key"), L"first");
    // The second [s] is not merged into the first [S]: its Later key stays out of reach even
    // though the first section has no such key.
    EXPECT_EQ(read(L"S", L"Later"), L"<missing>");
    EXPECT_EQ(read(L"S", L"Top"), L"<missing>");
    EXPECT_EQ(read(L"S", L"NoEquals"), L"<missing>");
}

TEST_F(IniSettingsTest, MissingFileOrSectionGivesTheDefault) {
    EXPECT_EQ(read(L"Display", L"ToolTips"), L"<missing>");
    EXPECT_EQ(ReadIniInt(IniFileName, L"Display", L"ToolTips", L"0"), 0);
    EXPECT_EQ(ReadIniIntDirect(IniFileName, L"Display", L"ToolTips", 5), 5);
    writeIni("[Window]\nWidth=800\n");
    EXPECT_EQ(read(L"Display", L"Width"), L"<missing>");
}

// Both contents have the same length and are written one right after the other, so a reader that
// judged by file size or a coarse time stamp would return the old 1.
TEST_F(IniSettingsTest, EveryReadSeesTheFileAsItIsNow) {
    writeIni("[Display]\nToolTips=1\n");
    EXPECT_EQ(ReadIniInt(IniFileName, L"Display", L"ToolTips", L"0"), 1);
    writeIni("[Display]\nToolTips=0\n");
    EXPECT_EQ(ReadIniInt(IniFileName, L"Display", L"ToolTips", L"1"), 0);
}

// The setting is created before its file exists, and the table is one sequence in which each step
// starts from the state the step before left. That is why going back to its own folder gives 3,
// the value this process wrote there, and not the 5 of the other folder or the default 7.
TEST_F(IniSettingsTest, AKeptSettingFollowsEveryChangeOfItsFile) {
    IniIntSetting kept(IniFileName, L"Options", L"Level", L"7");
    const std::string otherFolder = MakeTempFolder("vantrel-ini-other");
    std::filesystem::create_directories(otherFolder + "/Settings");
    {
        std::ofstream other(otherFolder + "/" + kIniPath);
        other << "[Options]\nLevel=5\n";
    }
    // Taken before the steps redirect VANTREL_DATA_DIR, so that a later step can point it back
    // here.
    const std::string ownFolder = dataDir();
    const struct {
        const char* change;
        std::function<void()> make;
        int expected;
    } changes[] = {
        {"no file", [] {}, 7},
        {"created by hand", [&] { writeIni("[Options]\nLevel=1\n"); }, 1},
        {"rewritten by hand at once, same size", [&] { writeIni("[Options]\nLevel=2\n"); }, 2},
        {"read again unchanged", [] {}, 2},
        {"written by this process", [] { WriteIniString(IniFileName, L"Options", L"Level", L"3"); }, 3},
        {"another data folder", [&] { ::setenv("VANTREL_DATA_DIR", otherFolder.c_str(), 1); }, 5},
        {"its own folder again", [&] { ::setenv("VANTREL_DATA_DIR", ownFolder.c_str(), 1); }, 3},
        {"removed", [&] { std::filesystem::remove(ownFolder + "/" + kIniPath); }, 7},
    };
    // The checks are EXPECT and not ASSERT, so a failed step does not return early and leave the
    // other folder behind.
    for (const auto& c : changes) {
        c.make();
        EXPECT_EQ(kept.value(), c.expected) << c.change;
    }
    RemoveTree(otherFolder);
}

// Within a frame of the main loop the file is looked at once; a write by this process is still seen at
// once, and the next frame sees an edit by hand.
TEST_F(IniSettingsTest, AKeptSettingLooksAtItsFileOnceAFrame) {
    IniIntSetting kept(IniFileName, L"Options", L"Level", L"7");
    writeIni("[Options]\nLevel=1\n");
    {
        const FrameTurn::Scope frame;
        EXPECT_EQ(kept.value(), 1);
        writeIni("[Options]\nLevel=2\n");
        EXPECT_EQ(kept.value(), 1) << "an edit by hand within the frame";
        WriteIniString(IniFileName, L"Options", L"Level", L"3");
        EXPECT_EQ(kept.value(), 3) << "a write by this process";
        // Nothing reads this edit within the frame. The first read in the next scope has to find
        // it, so the expected value goes from 3 to 4.
        writeIni("[Options]\nLevel=4\n");
    }
    {
        const FrameTurn::Scope frame;
        EXPECT_EQ(kept.value(), 4);
    }
    writeIni("[Options]\nLevel=5\n");
    EXPECT_EQ(kept.value(), 5) << "outside a frame every read looks";
}

TEST_F(IniSettingsTest, LongValuesAreReturnedWhole) {
    // Longer than a fixed buffer of 256 characters could hold, so a cut value would show.
    const std::string longValue(300, 'v');
    writeIni("[Main]\nLong=" + longValue + "\n");
    EXPECT_EQ(read(L"Main", L"Long"), std::wstring(300, L'v'));
}

// ---- writer ----

TEST_F(IniSettingsTest, WriterReplacesInPlaceAppendsAndKeepsEveryOtherByte) {
    // Each odd detail of this text is there to be kept: the blanks after the comment, the
    // indentation, the blanks around the equals sign, and a last line without a line end. Only the
    // blanks that followed the old value 800 disappear with it.
    writeIni("; head comment \t\r\n\r\n[Window]\r\n  width = 800   \r\n; note\r\nHeight=600\r\n\r\n"
             "; about display\r\n[Display]\r\nToolTips=0");
    WriteIniString(IniFileName, L"Window", L"Width", L"1024");
    // Section names match without regard to case, so this extends [Window] and adds no second
    // section. The new key goes after Height, the last line with content, and before the blank
    // line that parts the sections.
    WriteIniString(IniFileName, L"window", L"Left", L"5");
    // ToolTips=0 has no line end, so the writer has to add one first; otherwise the new key would
    // run on into the value 0.
    WriteIniString(IniFileName, L"Display", L"OskPopup", L"0");
    WriteIniString(IniFileName, L"Main", L"UpdateSpeed", L"0.1");
    EXPECT_EQ(iniBytes(),
              "; head comment \t\r\n\r\n[Window]\r\n  width = 1024\r\n; note\r\nHeight=600\r\nLeft=5\r\n\r\n"
              "; about display\r\n[Display]\r\nToolTips=0\r\nOskPopup=0\r\n[Main]\r\nUpdateSpeed=0.1\r\n");
    EXPECT_EQ(ReadIniInt(IniFileName, L"Window", L"Width", L"0"), 1024);

    // No temporary file is left beside it.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dataDir() + "/Settings"))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// New lines and new sections take the bare line feed the file already uses. A file created from
// nothing gets carriage return and line feed, as the next test shows.
TEST_F(IniSettingsTest, WriterKeepsTheFilesLineEnds) {
    writeIni("[A]\nx=1\n");
    WriteIniString(IniFileName, L"A", L"y", L"2");
    WriteIniString(IniFileName, L"B", L"z", L"3");
    EXPECT_EQ(iniBytes(), "[A]\nx=1\ny=2\n[B]\nz=3\n");
}

TEST_F(IniSettingsTest, WriterCreatesFolderFileAndSectionInUtf8WithoutMark) {
    // Proves that the first write has to create the folder as well as the file.
    ASSERT_FALSE(std::filesystem::exists(dataDir() + "/Settings"));
    WriteIniString(IniFileName, L"Main", L"UpdateSpeed", L"0.05");
    WriteIniString(IniFileName, L"User", L"Name", L"M\u00fcller");
    EXPECT_EQ(iniBytes(), "[Main]\r\nUpdateSpeed=0.05\r\n[User]\r\nName=M\xC3\xBCller\r\n");
    EXPECT_DOUBLE_EQ(ReadIniDouble(IniFileName, L"Main", L"UpdateSpeed", L"1"), 0.05);
    EXPECT_EQ(read(L"User", L"Name"), L"M\u00fcller");
}

TEST_F(IniSettingsTest, EncodingsAreKeptOnWrite) {
    writeIni("\xFF\xFE" + ToUtf16LeBytes(L"; \u00fcber\r\n[Display]\r\nToolTips=1\r\n"));
    EXPECT_EQ(read(L"Display", L"ToolTips"), L"1");
    // The value is a Greek capital omega followed by the digit 2, since the escape takes exactly
    // four hex digits. Omega lies outside Latin-1, so a write through an 8-bit encoding would lose
    // it.
    WriteIniString(IniFileName, L"Display", L"ToolTips", L"\u03a92");
    WriteIniString(IniFileName, L"Desktop", L"OskPopup", L"0");
    EXPECT_EQ(iniBytes(), "\xFF\xFE" + ToUtf16LeBytes(L"; \u00fcber\r\n[Display]\r\nToolTips=\u03a92\r\n"
                                                      L"[Desktop]\r\nOskPopup=0\r\n"));
    EXPECT_EQ(read(L"Display", L"ToolTips"), L"\u03a92");

    // The three bytes are the UTF-8 byte order mark. It has to stay in front, and it must not hide
    // the [Main] header that follows it directly.
    writeIni("\xEF\xBB\xBF[Main]\nA=1\n");
    WriteIniString(IniFileName, L"Main", L"A", L"2");
    EXPECT_EQ(iniBytes(), "\xEF\xBB\xBF[Main]\nA=2\n");
}

TEST_F(IniSettingsTest, ValuesReadBackAsWritten) {
    // The reader trims blanks around a value and removes one pair of quotes, so the writer has to
    // protect such values with a pair of its own. The empty value has to come back as empty text
    // and not as the default.
    for (const std::wstring value : {L" padded ", L"\"quoted\"", L"'single'", L"\ttab", L""}) {
        WriteIniString(IniFileName, L"Main", L"Value", value);
        EXPECT_EQ(read(L"Main", L"Value"), value);
    }
}

TEST_F(IniSettingsTest, TextThatWouldBreakTheFileIsRefusedAndLogged) {
    // Each refused call would change what the file means: a line break in the value would start a
    // new section, an equals sign would shift the border between key and value, a bracket would
    // end the header early, a leading semicolon would make the key a comment, and a blank section
    // has no name.
    writeIni("[Main]\nA=1\n");
    WriteIniString(IniFileName, L"Main", L"A", L"2\n[Security]\nKey=x");
    WriteIniString(IniFileName, L"Main", L"A=B", L"2");
    WriteIniString(IniFileName, L"Ma]in", L"A", L"2");
    WriteIniString(IniFileName, L"Main", L";A", L"2");
    WriteIniString(IniFileName, L"  ", L"A", L"2");
    EXPECT_EQ(iniBytes(), "[Main]\nA=1\n");
    const std::wstring log = mainLog();
    // One line end for each of the five refused writes.
    EXPECT_EQ(std::count(log.begin(), log.end(), L'\n'), 5) << log;
    EXPECT_NE(log.find(L"WriteIniString"), std::wstring::npos);
}

TEST_F(IniSettingsTest, NameWithTwoBackslashesIsUsedUnchanged) {
    // A sibling of the data folder, reached by an absolute path. With its slashes turned into
    // backslashes the name holds at least two of them, so it must not be placed under the data
    // folder.
    const std::string outside = dataDir().substr(0, dataDir().rfind('/')) + "/elsewhere/x.ini";
    std::wstring name = Vantrel::Text::FromUtf8(outside);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    ASSERT_EQ(ToAppDataPath(name), name);
    WriteIniString(name, L"Main", L"A", L"1");
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(ReadIniString(name, L"Main", L"A", L"0"), L"1");
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/elsewhere"));
}

// Root writes into any folder; dropping the override capability for this thread makes the folder's
// mode count again.
class WithoutDacOverride {
public:
    // Does nothing for an ordinary user, whom the folder's mode binds already. If either system
    // call fails, m_dropped stays false and effective() reports that the test cannot run.
    WithoutDacOverride() {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Only the effective set loses the bit. The capability stays in the permitted set, and
        // that is what allows the destructor to raise it again.
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutDacOverride() {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    bool effective() const { return ::geteuid() != 0 || m_dropped; }

private:
    // Process id 0 means the calling thread. This version of the interface uses two data blocks,
    // hence the arrays of two.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

TEST_F(IniSettingsTest, FailedWriteKeepsTheOldFileAndIsLogged) {
    const std::string original = "; keep me\r\n[Main]\r\nUpdateSpeed=0.05\r\n";
    writeIni(original);
    const std::string folder = dataDir() + "/Settings";
    // Read and search rights only, so no file can be created, renamed or removed in the folder,
    // while the file in it can still be read.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    {
        const WithoutDacOverride guard;
        // The mode is restored before the skip, because the skip returns from the test at once and
        // would leave a folder that cannot be cleaned up.
        if (!guard.effective()) {
            ::chmod(folder.c_str(), 0750);
            GTEST_SKIP() << "cannot drop the override capability";
        }
        WriteIniString(IniFileName, L"Main", L"UpdateSpeed", L"0.2");
    }
    ::chmod(folder.c_str(), 0750);
    EXPECT_EQ(iniBytes(), original);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    // The settings file alone: a failed write leaves no temporary file either.
    EXPECT_EQ(entries, 1u);
    const std::wstring log = mainLog();
    EXPECT_NE(log.find(L"WriteIniString"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"Vantrel.ini"), std::wstring::npos) << log;
}

TEST_F(IniSettingsTest, AReadOnlyFileIsKeptAndALinkedOneWrittenThrough) {
    const std::string original = "[Main]\r\nUpdateSpeed=0.05\r\n";
    writeIni(original);
    const std::string path = dataDir() + "/" + kIniPath;
    // The folder stays writable, so replacing the file by a rename would succeed. The refusal has
    // to come from the mode of the file itself.
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    WriteIniString(IniFileName, L"Main", L"UpdateSpeed", L"0.2");
    EXPECT_EQ(iniBytes(), original);
    EXPECT_NE(mainLog().find(L"Vantrel.ini not written: Permission denied"), std::wstring::npos) << mainLog();
    std::filesystem::permissions(path, std::filesystem::perms(0644));

    // The settings kept elsewhere and linked in: the link stays and its file takes the change.
    std::filesystem::create_directories(dataDir() + "/Shared");
    std::filesystem::rename(path, dataDir() + "/Shared/Vantrel.ini");
    // A relative target is resolved from the folder that holds the link, so this leads from
    // Settings to Shared. A writer that renamed its new file over the link would replace it and
    // leave the shared file at 0.05.
    std::filesystem::create_symlink("../Shared/Vantrel.ini", path);
    WriteIniString(IniFileName, L"Main", L"UpdateSpeed", L"0.2");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readDataFile("Shared/Vantrel.ini"), "[Main]\r\nUpdateSpeed=0.2\r\n");
    EXPECT_EQ(read(L"Main", L"UpdateSpeed"), L"0.2");
}

TEST_F(IniSettingsTest, DamagedUtf16FileIsNotChanged) {
    // The single byte at the end is half of a UTF-16 unit. Reading shows it as the replacement
    // character, but writing the text back could not reproduce it, so even a key for another
    // section is refused.
    const std::string damaged = "\xFF\xFE" + ToUtf16LeBytes(L"[Main]\r\nA=1") + "x";
    writeIni(damaged);
    EXPECT_EQ(read(L"Main", L"A"), L"1\ufffd");
    WriteIniString(IniFileName, L"Other", L"B", L"2");
    EXPECT_EQ(iniBytes(), damaged);
    EXPECT_NE(mainLog().find(L"half a character"), std::wstring::npos);
}

} // namespace

namespace {

// Two processes writing keys at once: each read-change-write holds the lock, so no key is lost. A
// temporary file that a killed writer left beside the file is tidied by the next write.
TEST_F(IniSettingsTest, WritersInTwoProcessesKeepEachOthersKeysAndTidyAKilledWrite) {
    writeDataFile("Settings/.Vantrel.ini.99999-7.tmp", "[Main]\nhalf");
    // A neighbour whose name also begins with the settings file's name, to show that tidying takes
    // only the temporary file.
    writeDataFile("Settings/Vantrel.ini.bak", "kept");
    constexpr int kKeysEach = 300;
    pid_t children[2] = {};
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        // The child leaves through _exit, so it runs neither the rest of the test nor the
        // fixture's cleanup, which would delete the folder the other process is still using.
        if (children[child] == 0) {
            for (int key = 0; key < kKeysEach; ++key)
                WriteIniString(IniFileName, L"Keys", L"P" + std::to_wstring(child) + L"K" + std::to_wstring(key),
                               std::to_wstring(key));
            ::_exit(0);
        }
    }
    // Both writers have to be finished before the keys are counted.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int found = 0;
    for (int child = 0; child < 2; ++child) {
        for (int key = 0; key < kKeysEach; ++key)
            found += read(L"Keys", L"P" + std::to_wstring(child) + L"K" + std::to_wstring(key)) ==
                     std::to_wstring(key);
    }
    EXPECT_EQ(found, 2 * kKeysEach);
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Settings/.Vantrel.ini.99999-7.tmp"));
    EXPECT_EQ(readDataFile("Settings/Vantrel.ini.bak"), "kept");
}

// A timing value outside its valid range (or no number at all) takes the default, with one main-log
// line however often it is read.
TEST_F(IniSettingsTest, BoundedValuesOutsideTheirRangeTakeTheDefaultWithOneLogLine) {
    // The first six texts are refused and the last three accepted. "abc" scans as 0, which is
    // below 0.01, and "nan" compares false with both bounds, so a check for too small or too large
    // alone would let it through. 10 and 0.01 are the bounds themselves and belong to the range.
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"0", 0.05},   {"-1", 0.05}, {"nan", 0.05}, {"inf", 0.05}, {"abc", 0.05},
                 {"1e9", 0.05}, {"0.2", 0.2}, {"10", 10.0},  {"0.01", 0.01}};
    for (const auto& c : cases) {
        writeIni(std::string("[Main]\nPace=") + c.text + "\n");
        EXPECT_DOUBLE_EQ(ReadIniDoubleInRange(IniFileName, L"Main", L"Pace", L"0.05", 0.01, 10.0),
                         c.expected)
            << c.text;
    }
    writeIni("[Main]\nTurns=-3\nUsers=2147483647\n");
    EXPECT_EQ(ReadIniIntInRange(IniFileName, L"Main", L"Turns", L"7", 0, 100), 7);
    EXPECT_EQ(ReadIniIntInRange(IniFileName, L"Main", L"Turns", L"7", 0, 100), 7);
    // ReadIniIntAtMost pulls a value that is too large down to the limit: 2147483647 gives 1000
    // and not the default 30, while ReadIniIntInRange above gives its default 7.
    EXPECT_EQ(ReadIniIntAtMost(IniFileName, L"Main", L"Users", L"30", 1000), 1000);
    FlushMainLog();
    const std::wstring log = mainLog();
    const auto lines = [&log](const std::wstring& what) {
        std::size_t count = 0;
        for (std::size_t at = log.find(what); at != std::wstring::npos; at = log.find(what, at + 1))
            ++count;
        return count;
    };
    // Six different bad texts were read for Pace, yet one line is expected, so the limit holds for
    // the key and not for each text.
    EXPECT_EQ(lines(L"[Main] Pace="), 1u) << log;
    EXPECT_EQ(lines(L"[Main] Turns=-3 is outside its valid range; 7 is used."), 1u) << log;
    EXPECT_EQ(lines(L"[Main] Users=2147483647 is outside its valid range; 1000 is used."), 1u) << log;
}

} // namespace
