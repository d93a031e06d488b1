// A run sample file body on arbitrary input: whatever its count claims and wherever it ends, reading
// must neither crash nor read past the bytes, and every sample it keeps must be whole.
#include "FuzzInputFile.h"
#include "KvRun.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SmartCountedPtr<NimbralOSMain> osMain(new NimbralOSMain);
    OSMainAccess::Scoped useOSMain(osMain);
    KvRun run;
    const bool read = run.readBinary(SmartCountedPtr<NimbralOSFileForReading>(new InputFile(data, size)));
    // Each kept sample took at least 60 bytes after the 8 of the header.
    if (run.samples().size() * 60 + (run.samples().empty() ? 0 : 8) > size)
        __builtin_trap();
    volatile std::int64_t seen = read;
    for (const StreamMessagePtr& sample : run.samples())
        seen = seen + sample->m_mv + sample->m_ex;
    (void)seen;
    return 0;
}
