#pragma once

#include <string>
#include <vector>

// The printers of the system and the sending of a finished document to one of them. The printer job
// draws its pages into a PDF file and hands it over here; tests put a double in place of the system's
// print service. GUI thread only.
class PrinterSpooler {
public:
    PrinterSpooler() = default;
    PrinterSpooler(const PrinterSpooler&) = delete;
    PrinterSpooler& operator=(const PrinterSpooler&) = delete;
    virtual ~PrinterSpooler() = default;

    // Every printer the system knows, in its order; empty when the machine has none.
    virtual std::vector<std::wstring> printerNames() = 0;
    // The same printers into `names`, telling a machine without printers (true, empty) from a print
    // service that could not be asked (false, empty). By default printerNames never fails.
    virtual bool listPrinters(std::vector<std::wstring>& names) {
        names = printerNames();
        return true;
    }
    // The system's default printer; empty when none is set.
    virtual std::wstring defaultPrinter() = 0;
    // The printer's default paper, portrait, in points (1/72 inch); false when it cannot be told.
    virtual bool paperSize(const std::wstring& printer, double& widthPoints, double& heightPoints) = 0;
    // Queues the PDF file on the printer under the title; false, with the reason in `error`, when the
    // print service refused it. The file may be removed once this returns.
    virtual bool submit(const std::wstring& printer, const std::string& pdfPath, const std::wstring& title,
                        std::wstring& error) = 0;
};
