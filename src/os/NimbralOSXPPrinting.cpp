/*
 * Produces one printout as a PDF through cairo and either hands it to the print spooler or keeps
 * it as a file. beginDocument picks the destination and opens a cairo surface that streams into a
 * temporary file; beginPage and endPage bracket the drawing done through the device context;
 * endDocument finishes the surface and delivers the result. An empty m_printerName means "keep a
 * PDF file", and openSurface, beginDocument and deliver all branch on it. A job destroyed before
 * endDocument is thrown away, and so is one without pages.
 */
#include "NimbralOSXPPrinting.h"

#include "CupsPrinterSpooler.h"
#include "DataFolder.h"
#include "MainLog.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "PageSetupSettings.h"
#include "RuntimeFolder.h"
#include "SharedMemoryLog.h"
#include "ShellAppSettings.h"
#include "TemporarySibling.h"
#include "ZendiTextConversion.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kPointsPerInch = 72.0;

// Rounds to the nearest dot: 72 points give kDotsPerInch dots, 36 points half as many.
int Dots(double points) {
    return static_cast<int>(std::lround(points / kPointsPerInch * NimbralOSXPPrinting::kDotsPerInch));
}

} // namespace

// The temporary PDF file the surface writes into.
struct NimbralOSXPPrinting::Output {
    std::string path;
    int fd = -1;
    bool failed = false;

    // Closing resets fd to -1, so the destructor after an explicit close does nothing and cannot
    // close a descriptor number reused elsewhere.
    ~Output() { close(); }
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // Cairo's stream callback. A short write is continued: with 1000 of 4096 bytes taken, data
    // moves on by 1000 and 3096 remain. An interrupted write is retried. The failed flag sticks,
    // so later calls write nothing and deliver can tell that the file is incomplete.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* const output = static_cast<Output*>(closure);
        while (length > 0 && !output->failed) {
            const ssize_t written = ::write(output->fd, data, length);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                output->failed = true;
                break;
            }
            data += written;
            length -= static_cast<unsigned int>(written);
        }
        return output->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    }
};

NimbralOSXPPrinting::NimbralOSXPPrinting(PrinterSpooler* spooler, std::wstring pdfFile)
    : m_spooler(spooler), m_pdfFile(std::move(pdfFile)) {
    // A spooler passed in is borrowed and must outlive this object; without one the object makes
    // and owns a CUPS spooler.
    if (!m_spooler) {
        m_ownSpooler = std::make_unique<CupsPrinterSpooler>();
        m_spooler = m_ownSpooler.get();
    }
}

NimbralOSXPPrinting::~NimbralOSXPPrinting() {
    if (m_surface && !m_ended)
        discard();
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

// Dots per hundredth of an inch: 100 units span kDotsPerInch dots.
double NimbralOSXPPrinting::printScale() const {
    return kDotsPerInch / 100.0;
}

// The configured printer, the default one for "NoPrinter", or none (a PDF file) on a machine that has
// no printer at all. False for a configured printer the system does not know.
bool NimbralOSXPPrinting::choosePrinter() {
    const std::wstring configured = ShellAppSettings::instance().printerName();
    const std::vector<std::wstring> printers = m_spooler->printerNames();
    if (configured != ShellAppSettings::kNoPrinter) {
        if (std::find(printers.begin(), printers.end(), configured) == printers.end()) {
            WriteMainLog(L"Printer not found: " + configured);
            return false;
        }
        m_printerName = configured;
        return true;
    }
    // With no default printer the first one listed is taken. The name stays empty only when there
    // is none at all, which selects the PDF file.
    m_printerName = m_spooler->defaultPrinter();
    if (m_printerName.empty() && !printers.empty())
        m_printerName = printers.front();
    return true;
}

std::string NimbralOSXPPrinting::defaultPdfFile() const {
    if (!m_pdfFile.empty())
        return Vantrel::Text::ToUtf8(m_pdfFile);
    const std::string folder = Vantrel::Text::ToUtf8(CommonDataFolderPath(L"Printouts"));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/Report-" + stamp;
    std::string path = base + ".pdf";
    // Two printouts within the same second would share a name, so the second gets "-2", the third
    // "-3". A name given to the constructor skips this check, and deliver's rename replaces an
    // existing file.
    for (int copy = 2; std::filesystem::exists(path); ++copy)
        path = base + "-" + std::to_string(copy) + ".pdf";
    return path;
}

bool NimbralOSXPPrinting::openSurface(double widthPoints, double heightPoints) {
    auto output = std::make_unique<Output>();
    // A printer's document waits in the runtime folder; a PDF file is written beside its place.
    // Named as every file written whole is, so the start-up sweep knows a killed job's file as ours.
    const std::string target =
        m_printerName.empty() ? m_outputFile : Vantrel::Platform::RuntimeSubfolder("print") + "/Report.pdf";
    output->fd = Vantrel::Platform::CreateTemporarySibling(target, 0600, output->path);
    if (output->fd < 0) {
        WriteMainLog(L"Could not start the printout: " + Vantrel::Text::FromUtf8(output->path));
        return false;
    }
    // A kept report is an ordinary document; the spool copy stays private.
    if (m_printerName.empty())
        ::fchmod(output->fd, 0644);
    // The surface keeps the raw Output pointer, so the Output must stay alive, at an unchanged
    // address, until the surface is finished. Moving the unique_ptr into m_output below keeps that
    // address.
    cairo_surface_t* const surface =
        cairo_pdf_surface_create_for_stream(&Output::write, output.get(), widthPoints, heightPoints);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        ::unlink(output->path.c_str());
        return false;
    }
    // Drawing is in printer dots.
    const double pointsPerDot = kPointsPerInch / kDotsPerInch;
    cairo_surface_set_device_scale(surface, pointsPerDot, pointsPerDot);
    m_surface = surface;
    m_output = std::move(output);
    return true;
}

bool NimbralOSXPPrinting::beginDocument() {
    // The device context stays set after endDocument, so an object prints one document; a second
    // call answers false.
    if (m_deviceContext)
        return false;
    if (!choosePrinter())
        return false;
    double width = kA4WidthPoints;
    double height = kA4HeightPoints;
    // Both sizes are set again on failure, whatever the failed call left in them.
    if (!m_printerName.empty() && !m_spooler->paperSize(m_printerName, width, height)) {
        width = kA4WidthPoints;
        height = kA4HeightPoints;
    }
    m_landscape = PageSetupSettings::read().landscape;
    // Swaps only when the paper's orientation differs from the wanted one: A4 of 595 by 842 points
    // becomes 842 by 595 for landscape, while paper already wide is left alone.
    if (m_landscape != (width > height))
        std::swap(width, height);
    // Must come before openSurface, which derives the temporary file's place from m_outputFile.
    m_outputFile = m_printerName.empty() ? defaultPdfFile() : std::string();
    if (!openSurface(width, height))
        return false;

    // The style is kept with the job; the device context's own text has its font already.
    if (const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current())
        m_textStyle = osMain->newTextStyle(kTextStyleName, kTextStyleSize, 0);
    m_pageWidth = Dots(width);
    m_pageHeight = Dots(height);
    m_deviceContext = SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSXPDeviceContext(m_surface));
    m_pageCount = 0;
    m_pageOpen = false;
    m_ended = false;
    return true;
}

bool NimbralOSXPPrinting::beginPage() {
    if (!m_deviceContext || m_ended || !m_surface || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return false;
    m_pageOpen = true;
    return true;
}

void NimbralOSXPPrinting::endPage() {
    if (!m_deviceContext || !m_pageOpen)
        return;
    cairo_surface_show_page(m_surface);
    m_pageOpen = false;
    ++m_pageCount;
}

void NimbralOSXPPrinting::closeSurface() {
    // Finishing makes cairo write the rest of the PDF through Output::write, so the descriptor
    // must still be open, and the status is final only afterwards. The fsync comes before
    // deliver's rename, so the final name is not given to data that never reached the disk.
    cairo_surface_finish(m_surface);
    const bool surfaceFailed = cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS;
    if (!surfaceFailed && !m_output->failed && ::fsync(m_output->fd) != 0)
        m_output->failed = true;
    m_output->failed = m_output->failed || surfaceFailed;
    m_output->close();
}

// Setting m_ended keeps a later endDocument from finishing and delivering the job again. The
// surface itself is destroyed only in the destructor.
void NimbralOSXPPrinting::discard() {
    closeSurface();
    ::unlink(m_output->path.c_str());
    m_ended = true;
}

void NimbralOSXPPrinting::deliver() {
    const std::string& temporary = m_output->path;
    if (m_output->failed) {
        WriteMainLog(L"Printout could not be written: " + Vantrel::Text::FromUtf8(temporary));
        ::unlink(temporary.c_str());
        return;
    }
    if (!m_printerName.empty()) {
        std::wstring error;
        // The file is removed straight after submit, successful or not, so the spooler must be
        // done with it when submit returns.
        if (!m_spooler->submit(m_printerName, temporary, kDocumentName, error))
            WriteMainLog(L"Printing on " + m_printerName + L" failed: " + error);
        ::unlink(temporary.c_str());
        return;
    }
    // The temporary file lies beside the target, so the rename stays within one file system and
    // the report appears under its name complete.
    if (std::rename(temporary.c_str(), m_outputFile.c_str()) != 0) {
        WriteMainLog(L"Printout could not be saved as " + Vantrel::Text::FromUtf8(m_outputFile));
        ::unlink(temporary.c_str());
        return;
    }
    // A printout saved is no error: a main-log line would turn the top toolbar red.
    SharedMemoryLog::instance().write((L"Printout saved as " + Vantrel::Text::FromUtf8(m_outputFile) + L"\n").c_str());
}

void NimbralOSXPPrinting::endDocument() {
    if (!m_deviceContext || m_ended)
        return;
    // Closes a page left open by the caller, so its drawing is counted and kept; without an open
    // page this does nothing.
    endPage();
    closeSurface();
    m_ended = true;
    // The finished surface has left a file even without pages; it is removed instead of being
    // printed or saved.
    if (m_pageCount == 0) {
        ::unlink(m_output->path.c_str());
        return;
    }
    deliver();
}
