#pragma once

#include "BoardLink.h"

#include <exception>
#include <string>

namespace Vantrel::Board {

// Runs an export's work so that nothing is thrown across the library boundary: a failure answers the
// export's failure value and goes to the log.
template <class Result, class Work> Result Guarded(const char* name, Result failure, Work&& work) noexcept {
    try {
        return work();
    } catch (const std::exception& error) {
        try {
            BoardLink::instance().log().write(std::string(name) + " failed: " + error.what() + "\n");
        } catch (...) {
        }
    } catch (...) {
        try {
            BoardLink::instance().log().write(std::string(name) + " failed\n");
        } catch (...) {
        }
    }
    return failure;
}

} // namespace Vantrel::Board
