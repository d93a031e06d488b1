#pragma once

#include <string_view>

namespace Vantrel::Board {

// Where the board library's diagnostics go: the shared-memory debug log. Tests record them instead.
class BoardLog {
public:
    virtual ~BoardLog() = default;
    virtual void write(std::string_view text);
};

} // namespace Vantrel::Board
