/*
 * Answers printer queries and submits PDF files through the CUPS client library, converting names
 * between wide strings and UTF-8 on the way. Listing and paper size each fetch a fresh set of
 * destinations, held by an owner that frees it on every return path. Default printer and
 * submission ask the service directly.
 */
#include "CupsPrinterSpooler.h"

#include "ZendiTextConversion.h"

#include <cups/cups.h>

namespace {

// CUPS gives media sizes in hundredths of a millimetre, 2540 to the inch: an A4 width of 21000
// becomes about 595.28 points.
constexpr double kPointsPerHundredthMillimetre = 72.0 / 2540.0;

// The destinations of the print service, freed when the list goes.
class Destinations {
public:
    Destinations() { m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_list); }
    ~Destinations() { cupsFreeDests(m_count, m_list); }
    // A copy would free the same list twice.
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    int count() const { return m_count; }
    cups_dest_t* at(int index) const { return &m_list[index]; }
    // The result points into the list, so it must not outlive this object. The null instance asks
    // for the printer itself and not for one of its saved option sets.
    cups_dest_t* find(const std::string& name) const {
        return cupsGetDest(name.c_str(), nullptr, m_count, m_list);
    }

private:
    int m_count = 0;
    cups_dest_t* m_list = nullptr;
};

} // namespace

std::vector<std::wstring> CupsPrinterSpooler::printerNames() {
    std::vector<std::wstring> names;
    listPrinters(names);
    return names;
}

bool CupsPrinterSpooler::listPrinters(std::vector<std::wstring>& names) {
    names.clear();
    const Destinations destinations;
    if (destinations.count() == 0) {
        // A count of zero can mean no printers or a failed request, so the last status decides; it
        // must be read before another CUPS call replaces it.
        const ipp_status_t status = cupsLastError();
        return status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
               status == IPP_STATUS_ERROR_NOT_FOUND;
    }
    for (int i = 0; i < destinations.count(); ++i) {
        const cups_dest_t* const dest = destinations.at(i);
        // Instances are extra option sets of a printer under the same name, and would list it
        // twice.
        if (!dest->instance)
            names.push_back(Vantrel::Text::FromUtf8(dest->name));
    }
    return true;
}

std::wstring CupsPrinterSpooler::defaultPrinter() {
    const char* const name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return name ? Vantrel::Text::FromUtf8(name) : std::wstring();
}

bool CupsPrinterSpooler::paperSize(const std::wstring& printer, double& widthPoints, double& heightPoints) {
    const Destinations destinations;
    const cups_dest_t* const dest = destinations.find(Vantrel::Text::ToUtf8(printer));
    if (!dest)
        return false;
    const char* const media = cupsGetOption("media", dest->num_options, dest->options);
    if (!media)
        return false;
    // The self-describing PWG name is tried first, then the older short form such as "A4".
    pwg_media_t* size = pwgMediaForPWG(media);
    if (!size)
        size = pwgMediaForLegacy(media);
    if (!size || size->width <= 0 || size->length <= 0)
        return false;
    // Written only after all the checks, so a failed call leaves the caller's values alone.
    widthPoints = size->width * kPointsPerHundredthMillimetre;
    heightPoints = size->length * kPointsPerHundredthMillimetre;
    return true;
}

bool CupsPrinterSpooler::submit(const std::wstring& printer, const std::string& pdfPath,
                                const std::wstring& title, std::wstring& error) {
    // The job number is positive on success and 0 on failure. The temporary UTF-8 strings live
    // until the call has returned.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, Vantrel::Text::ToUtf8(printer).c_str(), pdfPath.c_str(),
                                   Vantrel::Text::ToUtf8(title).c_str(), 0, nullptr);
    if (job > 0)
        return true;
    const char* const reason = cupsLastErrorString();
    error = reason ? Vantrel::Text::FromUtf8(reason) : L"print service refused the job";
    return false;
}
