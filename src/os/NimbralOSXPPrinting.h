#pragma once

#include "NimbralOSPrinting.h"
#include "NimbralOSTextStyle.h"
#include "SmartCountedPtr.h"

#include <cairo.h>

#include <memory>
#include <string>

class PrinterSpooler;

// One printed document as PDF pages drawn through an ordinary device context at kDotsPerInch, so list
// views, graphs and windows print with the code that paints the screen. The printer is the first
// printouts record's "PrinterName"; "NoPrinter" means the system's default printer (else its first
// one). INI [PageSetup] Landscape (default 1) turns the printer's paper (A4 when it cannot be told).
//
// The pages go to a temporary PDF file that endDocument hands to the print service. Only when the
// machine has no printer at all is the document kept as a PDF file instead: the given file, else
// "Printouts/Report-<date>-<time>.pdf" in the data folder, written beside its place and renamed over
// it when complete. A document without pages is not sent. Failures after beginDocument go to the main
// log. GUI thread only.
class NimbralOSXPPrinting : public NimbralOSPrinting {
public:
    static constexpr int kDotsPerInch = 300;
    static constexpr const wchar_t* kDocumentName = L"Report";
    static constexpr const wchar_t* kTextStyleName = L"Segoe UI Semibold";
    static constexpr int kTextStyleSize = 16;
    static constexpr double kA4WidthPoints = 595.2755905511812;
    static constexpr double kA4HeightPoints = 841.8897637795276;

    // A null spooler means the system's print service; an empty file name the data folder's file.
    explicit NimbralOSXPPrinting(PrinterSpooler* spooler = nullptr, std::wstring pdfFile = {});
    // A document still open is dropped, not printed.
    ~NimbralOSXPPrinting() override;

    // The printer's vertical dots per inch / 100.
    double printScale() const override;
    // False when a document is already open, the printer is not known or the PDF cannot be started.
    bool beginDocument() override;
    bool beginPage() override;
    void endPage() override;
    void endDocument() override;

    // Where the document goes: the printer, or empty with the PDF file's path.
    const std::wstring& printerName() const { return m_printerName; }
    const std::string& outputFile() const { return m_outputFile; }
    int pageCount() const { return m_pageCount; }
    bool isLandscape() const { return m_landscape; }

private:
    struct Output;

    bool choosePrinter();
    std::string defaultPdfFile() const;
    bool openSurface(double widthPoints, double heightPoints);
    void closeSurface();
    void deliver();
    void discard();

    std::unique_ptr<PrinterSpooler> m_ownSpooler;
    PrinterSpooler* m_spooler;
    std::wstring m_pdfFile;
    std::wstring m_printerName;
    std::string m_outputFile;
    std::unique_ptr<Output> m_output;
    cairo_surface_t* m_surface = nullptr;
    SmartCountedPtr<NimbralOSTextStyle> m_textStyle;
    bool m_landscape = true;
    bool m_pageOpen = false;
    bool m_ended = false;
    int m_pageCount = 0;
};
