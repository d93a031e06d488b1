#pragma once

namespace Vantrel::Board {

// Writes an export's output when the caller passed a place for it.
template <class T> void Put(T* target, T value) {
    if (target)
        *target = value;
}

} // namespace Vantrel::Board
