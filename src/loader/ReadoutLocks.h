#pragma once

#include "NamedMutex.h"

#include <memory>
#include <vector>

namespace Vantrel::Loader {

// The single-instance locks of the readout programs, taken and held while the loader runs, so that
// none of them starts during an update (and the loader does not start while one runs). The
// demonstration stage is no readout program: it talks to no board, and the loader runs beside it.
class ReadoutLocks {
public:
    static constexpr const char* kNames[] = {"J4Running",    "Q6Running",    "Q6PlusRunning", "Q7Running",
                                             "J4-TDRunning", "J4-PNRunning", "J5Running"};

    ReadoutLocks() = default;
    ~ReadoutLocks();
    ReadoutLocks(const ReadoutLocks&) = delete;
    ReadoutLocks& operator=(const ReadoutLocks&) = delete;

    // False when one is held by someone else or could not be made; nothing is held then.
    bool acquire();
    void release();

private:
    std::vector<std::unique_ptr<Vantrel::Platform::NamedMutex>> m_mutexes;
};

} // namespace Vantrel::Loader
