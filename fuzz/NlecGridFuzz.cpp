// The grid-file reader on arbitrary bytes: nothing may crash, and whatever is not a grid file gives the
// empty 2 by 2 grid.
#include "NlecDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char folder[] = "/tmp/vantrel-fuzz-XXXXXX";
    if (::mkdtemp(folder))
        ::setenv("VANTREL_DATA_DIR", folder, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const NlecDataFile::Result read = NlecDataFile::Parse(bytes);
    const Vantrel::Transforms::NLECMath& grid = *read.grid;
    if (read.outcome != NlecDataFile::Outcome::Read && (grid.columnCount() != 2 || grid.rowCount() != 2))
        std::abort();
    Vector3D point(1.5, -2.5, 0.0);
    grid.correct(point);
    return 0;
}
