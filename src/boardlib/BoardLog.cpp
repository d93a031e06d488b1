/*
 * Hands each text to the process's one shared-memory log.
 */
#include "BoardLog.h"

#include "SharedMemoryLog.h"

#include <string>

namespace Vantrel::Board {

void BoardLog::write(std::string_view text) {
    // The copy supplies the terminating zero that a string_view need not have.
    SharedMemoryLog::instance().writeNarrow(std::string(text).c_str());
}

} // namespace Vantrel::Board
