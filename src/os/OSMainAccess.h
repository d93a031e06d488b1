#pragma once

#include "NimbralOSMain.h"
#include "SmartCountedPtr.h"

#include <cstdint>

// How windows, files and timers reach the operating-system main object without naming the product
// that owns it: the owner sets it once it has one, and tests put a double in its place for the length
// of a test. GUI thread only, like the main object itself.
class OSMainAccess {
public:
    // The current main object; empty before the owner set one. Dereferencing an empty answer throws
    // BaseException "operator->() NULL PTR", as every counted pointer does.
    static SmartCountedPtr<NimbralOSMain> current();
    static void setCurrent(SmartCountedPtr<NimbralOSMain> osMain);

    // The clock of the timers: the current main object's milliseconds, or the monotonic clock while
    // none is set.
    static std::uint32_t milliseconds();

    // Puts a main object in place of the current one and gives the previous one back when it goes.
    class Scoped {
    public:
        explicit Scoped(SmartCountedPtr<NimbralOSMain> osMain);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        SmartCountedPtr<NimbralOSMain> m_previous;
    };
};
