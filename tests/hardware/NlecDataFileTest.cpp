/*
 * Covers the grid file of position corrections: formatting, enciphered writing, reading back, and
 * what a pipeline does with the file at its start. Parse works on text and Read on a file, and
 * both give an outcome together with a grid, which is the empty one when the text is damaged.
 * Comment lines in the text also change the channel and calibration settings, so the tests check
 * those records too. Later tests build OOP3d objects to see which file wins and which is
 * rewritten.
 */
#include "NlecDataFile.h"
#include "NlecGridWriter.h"
#include "OOP3d.h"
#include "PositionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using Vantrel::Transforms::NLECMath;

namespace {

// Pairs are given as x, y: the block size is 5.5 across and 4 down, and "Station (2, 1)" means
// column 2 of row 1. The resolution comment carries "x" on purpose, as a number that cannot be
// read.
const std::string kGridText = "NLEC Data File\n0.91\n// Created On 2024-06-05\n// X Reference Offset = 0\n"
                              "// Y Reversed = 1\n// Z Encoder Resolution = x\nMM\nON\n"
                              "Number of Grid Points (x, y):\n2 2\nGrid Block Size (x, y):\n5.5 4\nOffset:\n1 2\n"
                              "Station (1, 1)\n0.1 0.2\nStation (2, 1)\n0.3 0.4\n"
                              "Station (1, 2)\n0.5 0.6\nStation (2, 2)\n0.7 0.8\n";

// spacing() fills y first and x second, the reverse of the order in the file.
bool IsEmptyGrid(const NLECMath& grid) {
    double ySpacing = 0;
    double xSpacing = 0;
    grid.spacing(ySpacing, xSpacing);
    return ySpacing == NLECMath::kEmptySpacing && xSpacing == NLECMath::kEmptySpacing && grid.columnCount() == 2;
}

// Changes the first occurrence only. The text must contain `from`: otherwise find gives npos and
// replace throws.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

class NlecDataFileTest : public PositionFixture {};

TEST_F(NlecDataFileTest, WrittenGridReadsBackToTwelveDecimals) {
    // Three rows and four columns with different spacings, so that swapped dimensions or swapped x
    // and y would show after reading.
    NLECMath grid(3, 4, 0, 0, 2.5, 1.125);
    grid.setOrigin(Vector3D(-3.25, 7.0, 0));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            grid.setCorrection(row, column, Vector3D(row / 7.0, -column / 3.0, 9.0));
    ASSERT_TRUE(WriteNlecDataFile(grid, L"Out.txt", false));
    const std::string bytes = readDataFile("Settings/Out.txt");
    // The plain header would be visible if the text had been stored as it is.
    EXPECT_EQ(bytes.find("NLEC"), std::string::npos) << "written enciphered";

    const NlecDataFile::Result read = NlecDataFile::Read(L"Out.txt");
    ASSERT_EQ(read.outcome, NlecDataFile::Outcome::Read);
    EXPECT_EQ(read.grid->rowCount(), 3);
    EXPECT_EQ(read.grid->columnCount(), 4);
    double ySpacing = 0;
    double xSpacing = 0;
    read.grid->spacing(ySpacing, xSpacing);
    EXPECT_EQ(ySpacing, 2.5);
    EXPECT_EQ(xSpacing, 1.125);
    EXPECT_EQ(read.grid->origin(), Vector3D(-3.25, 7.0, 0));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const Vector3D c = read.grid->correctionAt(row, column);
            // Half a unit of the twelfth decimal: 1/7 is stored as 0.142857142857, which is off by
            // less than 5e-13.
            EXPECT_NEAR(c.x(), row / 7.0, 5e-13);
            EXPECT_NEAR(c.y(), -column / 3.0, 5e-13);
            // The corrections were set with z = 9, but the file holds two numbers per station, so
            // z comes back as 0.
            EXPECT_EQ(c.z(), 0.0);
        }
    const NLECCalManager::RecordPtr calibration = m_calibration.firstRecord("NLECCalSettings");
    EXPECT_EQ(calibration->fieldText(L"NLECCalDate"), L"");
    EXPECT_EQ(calibration->fieldText(L"NLECCalSerialNumber"), L"");
}

TEST_F(NlecDataFileTest, TheDateAndSerialTextsAreWrittenWithTheXmlSpecialsEscaped) {
    NLECMath grid(2, 2, 0, 0, 1.0, 1.0);
    grid.setDateText(L"<&2024>");
    grid.setSerialText(L"\"A'1\"");
    const std::string text = NlecDataFile::Format(grid);
    EXPECT_NE(text.find("\r\n// Created On &lt;&amp;2024&gt;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n// Serial Number = &quot;A&apos;1&quot;\r\n"), std::string::npos) << text;
}

TEST_F(NlecDataFileTest, PlainEncipheredLineEndsAndUnitsReadAlike) {
    const NlecDataFile::Result plain = NlecDataFile::Parse(kGridText);
    ASSERT_EQ(plain.outcome, NlecDataFile::Outcome::Read);
    // Row 1, column 0 counted from zero is "Station (1, 2)" in the file.
    EXPECT_EQ(plain.grid->correctionAt(1, 0), Vector3D(0.5, 0.6, 0));
    EXPECT_EQ(plain.grid->origin(), Vector3D(1, 2, 0));
    // The comments took effect; the one whose number does not scan was skipped.
    EXPECT_EQ(channel(0)->fieldText(L"ChannelMachineOffset"), L"9980000");
    EXPECT_EQ(channel(1)->fieldText(L"ChannelReversed"), L"Yes");
    // The unreadable "x" leaves the resolution as it was and does not make the file damaged.
    EXPECT_EQ(channel(2)->fieldText(L"ChannelResolution"), L"0.001");
    EXPECT_EQ(m_calibration.firstRecord("NLECCalSettings")->fieldText(L"NLECCalDate"), L"2024-06-05");

    // Every line end becomes two CRLF pairs, which tests the other line ending and blank lines
    // between all lines at once.
    std::string crlfWithBlanks;
    for (char c : kGridText)
        crlfWithBlanks += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    writeDataFile("Settings/Plain.txt", crlfWithBlanks);
    ASSERT_TRUE(WriteNlecDataFile(*plain.grid, L"Ciphered.txt", false));
    for (const wchar_t* name : {L"Plain.txt", L"Ciphered.txt"}) {
        const NlecDataFile::Result read = NlecDataFile::Read(name);
        ASSERT_EQ(read.outcome, NlecDataFile::Outcome::Read);
        EXPECT_EQ(read.grid->correctionAt(1, 1), Vector3D(0.7, 0.8, 0));
    }

    const NlecDataFile::Result inches = NlecDataFile::Parse(Replaced(kGridText, "MM\n", "IN\n"));
    double ySpacing = 0;
    double xSpacing = 0;
    inches.grid->spacing(ySpacing, xSpacing);
    // Lengths in an IN file are converted to millimetres on reading: 5.5 * 25.4 = 139.7. The
    // corrections and the origin are converted in the same way.
    EXPECT_DOUBLE_EQ(xSpacing, 5.5 * 25.4);
    EXPECT_DOUBLE_EQ(inches.grid->correctionAt(0, 1).y(), 0.4 * 25.4);
    EXPECT_DOUBLE_EQ(inches.grid->origin().y(), 2 * 25.4);
}

TEST_F(NlecDataFileTest, DamagedFilesGiveTheEmptyGrid) {
    // In order: no text, a wrong header, an end before the units, a last station without values, a
    // single column, a missing count, counts whose product overflows, a count too large for an
    // int, and a value that is not finite.
    const std::string damaged[] = {
        "",
        Replaced(kGridText, "NLEC Data File", "NLEC Data"),
        kGridText.substr(0, kGridText.find("MM\n")),
        kGridText.substr(0, kGridText.rfind("0.7 0.8")),
        Replaced(kGridText, "2 2\n", "1 2\n"),
        Replaced(kGridText, "2 2\n", "2\n"),
        Replaced(kGridText, "2 2\n", "2147483647 2147483647\n"),
        Replaced(kGridText, "2 2\n", "99999999999 2\n"),
        Replaced(kGridText, "0.3 0.4", "0.3 nan"),
    };
    for (const std::string& text : damaged) {
        const NlecDataFile::Result read = NlecDataFile::Parse(text);
        EXPECT_EQ(read.outcome, NlecDataFile::Outcome::Damaged) << text;
        EXPECT_TRUE(IsEmptyGrid(*read.grid)) << text;
    }
    // A file that does not exist has an outcome of its own, so a caller can tell it from one with
    // bad content.
    EXPECT_EQ(NlecDataFile::Read(L"Missing.txt").outcome, NlecDataFile::Outcome::Missing);
}

TEST_F(NlecDataFileTest, StartWritesTheEmptyGridAndKeepsADamagedOne) {
    {
        // Each block stands for one start of the program: the pipeline loads its grid when it is
        // made and is gone before the files are looked at.
        OOP3d pipeline;
        EXPECT_TRUE(IsEmptyGrid(pipeline.grid()));
    }
    // With no grid file at all, the first start has written the empty grid, which now reads as a
    // valid file.
    const NlecDataFile::Result written = NlecDataFile::Read(OOP3d::kGridFile);
    ASSERT_EQ(written.outcome, NlecDataFile::Outcome::Read);
    EXPECT_TRUE(IsEmptyGrid(*written.grid));
    EXPECT_EQ(written.grid->correctionAt(1, 1), Vector3D());

    // A factory grid replaces the empty one; a damaged file is kept, though the run uses the factory grid.
    writeDataFile("Settings/NLEC.txt", kGridText);
    {
        OOP3d pipeline;
        EXPECT_EQ(pipeline.grid().columnCount(), 2);
        EXPECT_EQ(pipeline.grid().origin(), Vector3D(1, 2, 0));
        EXPECT_EQ(m_calibration.firstRecord("NLECCalSettings")->fieldText(L"NLECCalXSpacing"), L"5.500000000000");
    }
    // The factory grid was not just used for that run but also saved over the empty one.
    EXPECT_EQ(NlecDataFile::Read(OOP3d::kGridFile).grid->origin(), Vector3D(1, 2, 0));
    // Leaves the last station with one number instead of two.
    const std::string damaged = Replaced(kGridText, "0.7 0.8", "0.7");
    writeDataFile("Settings/NLECnew.txt", damaged);
    {
        OOP3d pipeline;
        // The origin (1, 2) can come from the factory file only, since the damaged text gives the
        // empty grid.
        EXPECT_EQ(pipeline.grid().origin(), Vector3D(1, 2, 0));
    }
    EXPECT_EQ(readDataFile("Settings/NLECnew.txt"), damaged);
}

TEST_F(NlecDataFileTest, BackupWriterCopiesThePipelinesGrid) {
    // Has to exist before the pipeline is made, because the grid is loaded at that point.
    writeDataFile("Settings/NLECnew.txt", kGridText);
    OOP3d pipeline;
    ZendalInstanceSeam<OOP3d>::Scoped usePipeline(&pipeline);
    OOP3d::installGridWriter();
    // The writer does not create folders, as the last check of this test shows.
    std::filesystem::create_directories(dataDir() + "/Backups");
    const std::wstring copy = Vantrel::Text::FromUtf8(dataDir() + "/Backups/2026_12_15_NLEC.txt");
    ASSERT_TRUE(WriteNlecGridFile(copy));
    // A full path is read here, where the other tests pass a bare name that is looked up under
    // Settings.
    EXPECT_EQ(NlecDataFile::Read(copy).grid->correctionAt(0, 1), Vector3D(0.3, 0.4, 0));
    EXPECT_FALSE(WriteNlecGridFile(Vantrel::Text::FromUtf8(dataDir() + "/NoSuchFolder/NLEC.txt")));
}

TEST_F(NlecDataFileTest, ReferenceOffsetCommentsAndTheStationOrder) {
    const NlecDataFile::Result offset =
        NlecDataFile::Parse(Replaced(kGridText, "// X Reference Offset = 0", "// X Reference Offset = 1000"));
    ASSERT_EQ(offset.outcome, NlecDataFile::Outcome::Read);
    // The reference offset is subtracted: an offset of 0 gives 9980000, so 1000 gives 9979000.
    EXPECT_EQ(channel(0)->fieldText(L"ChannelMachineOffset"), L"9979000");

    const NlecDataFile::Result onlyComments =
        NlecDataFile::Parse("NLEC Data File\r\n0.91\r\n// Created On today\r\n// Y Reversed = 0\r\n/ note\r\n");
    // Header and comments alone are not enough; without units, counts and stations the text counts
    // as damaged.
    EXPECT_EQ(onlyComments.outcome, NlecDataFile::Outcome::Damaged);
    EXPECT_TRUE(IsEmptyGrid(*onlyComments.grid));

    // "3 2": three columns and two rows, six stations read row by row.
    std::string threeByTwo = "NLEC Data File\r\n0.91\r\nMM\r\nON\r\nNumber of Grid Points (x, y):\r\n3 2\r\n"
                             "Grid Block Size (x, y):\r\n1 2\r\nOffset:\r\n0 0\r\n";
    // Each value tells its place: x is the column and y ten times the row, so station (3, 2) holds
    // "3 20".
    for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 3; ++column)
            threeByTwo += "Station (" + std::to_string(column) + ", " + std::to_string(row) + ")\r\n" +
                          std::to_string(column) + " " + std::to_string(10 * row) + "\r\n";
    const NlecDataFile::Result grid = NlecDataFile::Parse(threeByTwo);
    ASSERT_EQ(grid.outcome, NlecDataFile::Outcome::Read);
    EXPECT_EQ(grid.grid->columnCount(), 3);
    EXPECT_EQ(grid.grid->rowCount(), 2);
    // Row 1, column 2 must give (3, 20). A reader that went column by column would put other
    // stations' values there.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(grid.grid->correctionAt(row, column), Vector3D(column + 1, 10 * (row + 1), 0));
    // Cuts at the last station's heading, so the text ends cleanly after five complete stations
    // and only the count is wrong.
    const std::string cut = threeByTwo.substr(0, threeByTwo.rfind("Station (3, 2)"));
    EXPECT_EQ(NlecDataFile::Parse(cut).outcome, NlecDataFile::Outcome::Damaged) << "five stations for six";
}
