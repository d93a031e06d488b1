#pragma once

#include <source_location>

// Whether a controller board is attached (the stand is not the emulated one). The hardware manager
// installs its answer at start-up; until then, and in tests, no board is attached. GUI thread only.
class StandBoardQuery {
public:
    using Answer = bool (*)();

    static bool isBoardAttached();
    // Null puts the built-in answer (no board) back.
    static void install(Answer answer, std::source_location where = std::source_location::current());
};
