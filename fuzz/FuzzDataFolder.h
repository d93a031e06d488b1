#pragma once

#include <cstdlib>
#include <unistd.h>

// Points the data folder (INI file, logs, settings) at a new, empty folder of its own, so that a fuzz
// target neither reads the user's files nor writes beside them.
inline void UsePrivateDataFolder() {
    static char folder[] = "/tmp/vantrel-fuzz-XXXXXX";
    if (::mkdtemp(folder))
        ::setenv("VANTREL_DATA_DIR", folder, 1);
}
