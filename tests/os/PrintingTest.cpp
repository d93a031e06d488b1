/*
 * Drives NimbralOSXPPrinting through print jobs against a fake spooler and a temporary data
 * folder, then inspects the PDF, the submitted bytes, the main log and the folders left behind. A
 * job runs beginDocument, then beginPage, drawing and endPage for each page, then endDocument,
 * which leaves the PDF at its target or submits it. Which of the two happens depends on whether
 * the spooler offers a printer. Page count, page size and rendered pixels are checked with the
 * poppler command-line tools, and those checks are skipped where pdfinfo is absent.
 */
#include "CairoPictures.h"
#include "CommandOutput.h"
#include "IniSettings.h"
#include "NimbralOSXPPrinting.h"
#include "PrinterSpooler.h"
#include "ShellAppSettings.h"
#include "TempDataFolder.h"
#include "TemporarySibling.h"
#include "ZendalInstanceSeam.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using NimbralOSColors::kBlack;

// Printers the test makes up; what is submitted is kept.
class FakeSpooler : public PrinterSpooler {
public:
    struct Job {
        std::wstring printer;
        std::wstring title;
        std::string bytes;
    };

    std::vector<std::wstring> printerNames() override { return m_printers; }
    std::wstring defaultPrinter() override { return m_default; }
    // A width of 0 or less, as by default, means the size is unknown: both outputs stay untouched.
    // Only the width decides. The sizes are in points, 72 to the inch.
    bool paperSize(const std::wstring&, double& width, double& height) override {
        if (m_paperWidth <= 0)
            return false;
        width = m_paperWidth;
        height = m_paperHeight;
        return true;
    }
    bool submit(const std::wstring& printer, const std::string& pdfPath, const std::wstring& title,
                std::wstring& error) override {
        // The PDF is copied out during the call because the spool folder is expected to be empty
        // afterwards, when the path would lead nowhere.
        std::ifstream in(pdfPath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        m_jobs.push_back({printer, title, bytes.str()});
        // Set on acceptance too; the return value alone says whether the job was refused. The job
        // is recorded either way, so a refused one still counts in m_jobs.
        error = L"out of paper";
        return m_accepts;
    }

    std::vector<std::wstring> m_printers;
    std::wstring m_default;
    double m_paperWidth = 0;
    double m_paperHeight = 0;
    bool m_accepts = true;
    std::vector<Job> m_jobs;
};

// Takes the place of the settings object so that a test can choose the configured printer name
// directly.
class ConfiguredPrinter : public ShellAppSettings {
public:
    explicit ConfiguredPrinter(std::wstring name) : m_name(std::move(name)) {}
    std::wstring printerName() const override { return m_name; }

private:
    std::wstring m_name;
};

bool HavePdfInfo() {
    return std::system("command -v pdfinfo > /dev/null 2>&1") == 0;
}

struct PdfShape {
    int pages = 0;
    double width = 0;
    double height = 0;
};

PdfShape Shape(const std::string& path) {
    // The text needs a named variable because the match results point into it. If the tool prints
    // nothing, both searches miss and the shape stays at 0 pages of 0 by 0 points.
    const std::string info = CommandOutput("pdfinfo '" + path + "' 2>/dev/null");
    PdfShape shape;
    std::smatch match;
    if (std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")))
        shape.pages = std::stoi(match[1]);
    // The whole struct is replaced here, so the page count found above is carried over.
    if (std::regex_search(info, match, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")))
        shape = {shape.pages, std::stod(match[1]), std::stod(match[2])};
    return shape;
}

// The brightness (0 to 255) of a pixel of a PNG picture; -1 when it cannot be read.
int Brightness(const std::string& png, int x, int y) {
    cairo_surface_t* const picture = CairoPictures::FromPngFile(png);
    if (!picture)
        return -1;
    cairo_surface_flush(picture);
    // The stride is in bytes and may exceed four times the width, so the row is found by byte
    // offset before it is read as 32-bit pixels. x and y must lie inside the picture.
    const unsigned char* row =
        cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    // The pixel is already copied; the row pointer must not be used after this.
    cairo_surface_destroy(picture);
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

class PrintingTest : public TempDataFolder {
protected:
    std::string pdfPath() const { return dataDir() + "/out/report.pdf"; }
    std::wstring widePdfPath() const { return Vantrel::Text::FromUtf8(pdfPath()); }
    std::wstring mainLog() const { return Vantrel::Text::FromUtf16LeBytes(readDataFile("mainlog.txt")); }
    // A folder that was never made counts as empty. Its existence is tested first because is_empty
    // throws for a missing path.
    bool spoolFolderEmpty() const {
        const std::string folder = runtimeDir() + "/print";
        return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
    }

    // A page with the top-left quarter filled black, then an empty page.
    static void PrintTwoPages(NimbralOSXPPrinting& job) {
        // A failed ASSERT leaves only this helper, so the calling test runs on with the document
        // not ended.
        ASSERT_TRUE(job.beginPage());
        job.deviceContext()->fillRect(0, 0, job.pageWidth() / 2, job.pageHeight() / 2, kBlack);
        job.endPage();
        ASSERT_TRUE(job.beginPage());
        // A short line at the bottom left edge, far from the spot sampled on this page, which
        // therefore still reads as white.
        job.deviceContext()->drawLine(0, job.pageHeight() - 10, 20, job.pageHeight() - 10, kBlack);
        job.endPage();
        job.endDocument();
    }

    void SetUp() override {
        // The base class goes first because dataDir() is used right after it.
        TempDataFolder::SetUp();
        std::filesystem::create_directories(dataDir() + "/out");
    }

    FakeSpooler m_spooler;
};

} // namespace

TEST_F(PrintingTest, WithoutAnyPrinterTwoLandscapePagesGoToAPdfFile) {
    NimbralOSXPPrinting job(&m_spooler, widePdfPath());
    // Before beginDocument there is nothing to draw on and no page can begin.
    EXPECT_FALSE(job.deviceContext());
    EXPECT_FALSE(job.beginPage());
    ASSERT_TRUE(job.beginDocument());
    EXPECT_TRUE(job.printerName().empty());
    EXPECT_EQ(job.outputFile(), pdfPath());
    EXPECT_TRUE(job.isLandscape());
    EXPECT_DOUBLE_EQ(job.printScale(), 3.0);
    // Points times 300 / 72, rounded: 841.89 gives 3507.9 and so 3508, and 595.28 gives 2480.3 and
    // so 2480.
    EXPECT_EQ(job.pageWidth(), 3508); // A4 at 300 dots per inch
    EXPECT_EQ(job.pageHeight(), 2480);
    PrintTwoPages(job);
    EXPECT_EQ(job.pageCount(), 2);
    EXPECT_TRUE(m_spooler.m_jobs.empty());
    ASSERT_TRUE(std::filesystem::exists(pdfPath()));
    EXPECT_EQ(readDataFile("out/report.pdf").substr(0, 5), "%PDF-");
    // A printout saved is no error: the main log, whose lines turn the top toolbar red, stays empty.
    EXPECT_EQ(mainLog(), L"");
    // Only the finished file is left: no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir() + "/out"),
                            std::filesystem::directory_iterator()),
              1);

    // GTEST_SKIP leaves the test at this point; the checks above have already run.
    if (!HavePdfInfo())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const PdfShape shape = Shape(pdfPath());
    EXPECT_EQ(shape.pages, 2);
    EXPECT_NEAR(shape.width, 841.89, 0.01);
    EXPECT_NEAR(shape.height, 595.28, 0.01);

    // Both pages render; the drawing is where the dots put it.
    const std::string prefix = dataDir() + "/out/page";
    ASSERT_EQ(std::system(("pdftoppm -r 20 -png '" + pdfPath() + "' '" + prefix + "'").c_str()), 0);
    const std::string first = prefix + "-1.png";
    const std::string second = prefix + "-2.png";
    ASSERT_TRUE(std::filesystem::exists(first));
    ASSERT_TRUE(std::filesystem::exists(second));
    // At 20 dots per inch the page is about 234 by 165 pixels, so the black quarter ends near
    // (117, 83): (20, 20) lies within it and (200, 150) beyond it. The limits 40 and 215 leave
    // room for small rendering differences.
    EXPECT_LT(Brightness(first, 20, 20), 40);    // inside the black quarter
    EXPECT_GT(Brightness(first, 200, 150), 215); // outside it
    EXPECT_GT(Brightness(second, 20, 20), 215);
}

TEST_F(PrintingTest, PageSetupLandscapeZeroPrintsPortrait) {
    // Written before the job is made, so that the setting is in place whenever the job reads it.
    WriteIniString(IniFileName, L"PageSetup", L"Landscape", L"0");
    NimbralOSXPPrinting job(&m_spooler, widePdfPath());
    ASSERT_TRUE(job.beginDocument());
    EXPECT_FALSE(job.isLandscape());
    EXPECT_EQ(job.pageWidth(), 2480);
    EXPECT_EQ(job.pageHeight(), 3508);
    PrintTwoPages(job);
    if (!HavePdfInfo())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const PdfShape shape = Shape(pdfPath());
    EXPECT_EQ(shape.pages, 2);
    EXPECT_LT(shape.width, shape.height);
}

TEST_F(PrintingTest, NoPrinterMeansTheDefaultPrinterElseTheFirst) {
    m_spooler.m_printers = {L"Office", L"Lab"};
    m_spooler.m_default = L"Lab";
    m_spooler.m_paperWidth = 612; // US letter
    m_spooler.m_paperHeight = 792;
    {
        NimbralOSXPPrinting job(&m_spooler, widePdfPath());
        ASSERT_TRUE(job.beginDocument());
        EXPECT_EQ(job.printerName(), L"Lab");
        // Letter paper turned to landscape: 792 * 300 / 72 = 3300 dots across and 612 * 300 / 72 =
        // 2550 down.
        EXPECT_EQ(job.pageWidth(), 3300);
        EXPECT_EQ(job.pageHeight(), 2550);
        PrintTwoPages(job);
    }
    ASSERT_EQ(m_spooler.m_jobs.size(), 1u);
    EXPECT_EQ(m_spooler.m_jobs[0].printer, L"Lab");
    EXPECT_EQ(m_spooler.m_jobs[0].title, L"Report");
    EXPECT_EQ(m_spooler.m_jobs[0].bytes.substr(0, 5), "%PDF-");
    // The job was given a file path as well, but the printer takes precedence and nothing appears
    // at that path.
    EXPECT_FALSE(std::filesystem::exists(pdfPath()));
    EXPECT_TRUE(spoolFolderEmpty());

    // With no default printer left, the first name of the list is taken.
    m_spooler.m_default.clear();
    NimbralOSXPPrinting job(&m_spooler);
    ASSERT_TRUE(job.beginDocument());
    EXPECT_EQ(job.printerName(), L"Office");
}

TEST_F(PrintingTest, AConfiguredPrinterMustBeKnown) {
    m_spooler.m_printers = {L"Office", L"Lab"};
    m_spooler.m_default = L"Office";
    ConfiguredPrinter lab(L"Lab");
    // The configured name wins over the default printer, Office. The settings object is declared
    // before its seam so that it outlives the replacement.
    ZendalInstanceSeam<ShellAppSettings>::Scoped useLab(&lab);
    NimbralOSXPPrinting job(&m_spooler);
    ASSERT_TRUE(job.beginDocument());
    EXPECT_EQ(job.printerName(), L"Lab");

    // A configured name the spooler does not list is refused, with a line in the main log, instead
    // of falling back to the default printer.
    ConfiguredPrinter missing(L"Basement");
    ZendalInstanceSeam<ShellAppSettings>::Scoped useMissing(&missing);
    NimbralOSXPPrinting refused(&m_spooler);
    EXPECT_FALSE(refused.beginDocument());
    EXPECT_FALSE(refused.deviceContext());
    EXPECT_NE(mainLog().find(L"Printer not found: Basement"), std::wstring::npos);
}

TEST_F(PrintingTest, ASecondBeginLeavesTheOpenDocumentAlone) {
    m_spooler.m_printers = {L"Lab"};
    NimbralOSXPPrinting job(&m_spooler);
    ASSERT_TRUE(job.beginDocument());
    const NimbralOSDeviceContext* const first = job.deviceContext().get();
    // The refusal must not swap the device context, hence the comparison of pointers; the open
    // document then prints normally as one job.
    EXPECT_FALSE(job.beginDocument());
    EXPECT_EQ(job.deviceContext().get(), first);
    PrintTwoPages(job);
    ASSERT_EQ(m_spooler.m_jobs.size(), 1u);
    // The job keeps its device context; it prints no second time.
    EXPECT_TRUE(job.deviceContext());
    EXPECT_FALSE(job.beginDocument());
    job.endDocument();
    EXPECT_EQ(m_spooler.m_jobs.size(), 1u);
}

TEST_F(PrintingTest, EmptyAbandonedAndRefusedDocumentsAreNotLost) {
    m_spooler.m_printers = {L"Lab"};
    {
        // A document without pages sends nothing to the spooler even when it is properly ended.
        NimbralOSXPPrinting empty(&m_spooler);
        ASSERT_TRUE(empty.beginDocument());
        empty.endPage(); // no page was begun
        empty.endDocument();
    }
    {
        // Leaving the scope with a page still open drops the job: nothing is submitted and its
        // spool file is removed.
        NimbralOSXPPrinting abandoned(&m_spooler);
        ASSERT_TRUE(abandoned.beginDocument());
        ASSERT_TRUE(abandoned.beginPage());
        abandoned.deviceContext()->fillRect(0, 0, 10, 10, kBlack);
    }
    EXPECT_TRUE(m_spooler.m_jobs.empty());
    EXPECT_TRUE(spoolFolderEmpty());

    // A refusal is logged with the printer's name and the spooler's error text, and the spool file
    // is removed just as after a success.
    m_spooler.m_accepts = false;
    NimbralOSXPPrinting refused(&m_spooler);
    ASSERT_TRUE(refused.beginDocument());
    PrintTwoPages(refused);
    EXPECT_EQ(m_spooler.m_jobs.size(), 1u);
    EXPECT_NE(mainLog().find(L"Printing on Lab failed: out of paper"), std::wstring::npos);
    EXPECT_TRUE(spoolFolderEmpty());
}

TEST_F(PrintingTest, AJobBeingWrittenIsNamedAsATemporaryFileOfItsTarget) {
    // What a killed job leaves is what the start-up sweep takes for ours.
    const auto entries = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    };
    NimbralOSXPPrinting file(&m_spooler, widePdfPath());
    ASSERT_TRUE(file.beginDocument());
    // The temporary exists from beginDocument on, before any page is begun, and is the only entry
    // in the folder.
    ASSERT_EQ(entries(dataDir() + "/out").size(), 1u);
    EXPECT_TRUE(Vantrel::Platform::IsTemporarySiblingName(entries(dataDir() + "/out")[0], pdfPath()));

    // The file job above is still open. The new job writes to the spool folder instead, so each
    // folder holds one entry.
    m_spooler.m_printers = {L"Lab"};
    NimbralOSXPPrinting spooled(&m_spooler);
    ASSERT_TRUE(spooled.beginDocument());
    const std::string spool = runtimeDir() + "/print";
    ASSERT_EQ(entries(spool).size(), 1u);
    EXPECT_TRUE(Vantrel::Platform::IsTemporarySiblingName(entries(spool)[0], spool + "/Report.pdf"));
    PrintTwoPages(spooled);
    EXPECT_TRUE(spoolFolderEmpty());
}

TEST_F(PrintingTest, AnUnfinishedOrImpossibleFileKeepsTheOldOne) {
    writeDataFile("out/report.pdf", "old report");
    {
        // The page is ended but the document is not, so the old report must keep its content and
        // no temporary may stay beside it.
        NimbralOSXPPrinting abandoned(&m_spooler, widePdfPath());
        ASSERT_TRUE(abandoned.beginDocument());
        ASSERT_TRUE(abandoned.beginPage());
        abandoned.endPage();
    }
    EXPECT_EQ(readDataFile("out/report.pdf"), "old report");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir() + "/out"),
                            std::filesystem::directory_iterator()),
              1);

    // A regular file cannot hold the report as a folder would, so the document cannot begin and
    // there is no device context.
    writeDataFile("plain", "a file, not a folder");
    NimbralOSXPPrinting impossible(&m_spooler, Vantrel::Text::FromUtf8(dataDir() + "/plain/report.pdf"));
    EXPECT_FALSE(impossible.beginDocument());
    EXPECT_FALSE(impossible.deviceContext());
}
