/*
 * Formats in two passes, one to measure and one to write, with the calling thread's locale
 * switched in between and restored afterwards.
 */
#include "LoaderOutput.h"

#include <clocale>
#include <cstdarg>
#include <locale.h>

namespace Vantrel::Loader {

std::string LoaderOutput::FormatC(const char* format, ...) {
    // The texts hold "%.3f"-style numbers: formatted in the "C" locale whatever the user's is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the second pass needs its own.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (size > 0) {
        // vsnprintf also writes a terminating zero; the extra character holds it and is then cut
        // off.
        text.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(size));
    }
    va_end(args);
    if (previous)
        uselocale(previous);
    return text;
}

} // namespace Vantrel::Loader
