#pragma once

#include "NamedMutex.h"

#include <memory>
#include <vector>

namespace Vantrel::Loader {

// The single-instance locks of the readout programs, taken and held while the loader runs, so that
// none of them starts during an update (and the loader does not start while one runs).
class ReadoutLocks {
public:
    ReadoutLocks() = default;
    ~ReadoutLocks();
    ReadoutLocks(const ReadoutLocks&) = delete;
    ReadoutLocks& operator=(const ReadoutLocks&) = delete;

    // False when one is held by someone else or could not be made; nothing is held then.
    bool acquire();
    void release();

private:
    std::vector<std::unique_ptr<Vantrel::Platform::NamedMutex>> m_mutexes;
    int m_stageFd = -1;
};

} // namespace Vantrel::Loader
