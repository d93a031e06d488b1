#pragma once

#include "PrinterSpooler.h"

// The printers of the CUPS print service, as the user's own client settings (default printer,
// lpoptions) name them. Without a running print service the machine has no printers.
class CupsPrinterSpooler : public PrinterSpooler {
public:
    std::vector<std::wstring> printerNames() override;
    // A service that answers with an error other than "no service running" or "nothing found" fails.
    bool listPrinters(std::vector<std::wstring>& names) override;
    std::wstring defaultPrinter() override;
    // From the printer's "media" option ("iso_a4_210x297mm", "na_letter_8.5x11in", "A4", ...).
    bool paperSize(const std::wstring& printer, double& widthPoints, double& heightPoints) override;
    bool submit(const std::wstring& printer, const std::string& pdfPath, const std::wstring& title,
                std::wstring& error) override;
};
