/*
 * Passes log text on as a null-terminated copy, since a string_view may lack the terminator.
 */
#include "DemoStageLog.h"

#include "SharedMemoryLog.h"

#include <string>

void DemoStageLog::write(std::string_view text) {
    SharedMemoryLog::instance().writeNarrow(std::string(text).c_str());
}
