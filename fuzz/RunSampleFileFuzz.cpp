// A run sample file body on arbitrary input: whatever its count claims and wherever it ends, reading
// must neither crash nor read past the bytes, and every sample it keeps must be whole.
#include "KvRun.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The input as a file for reading, in its own allocation so that any read past it is caught.
class InputFile : public NimbralOSFileForReading {
public:
    InputFile(const std::uint8_t* data, std::size_t size) : m_bytes(new std::uint8_t[size ? size : 1]), m_size(size) {
        if (size)
            std::memcpy(m_bytes.get(), data, size);
    }
    int read(void* buffer, int bufferSize, int count) override {
        if (!buffer || count <= 0 || count > bufferSize)
            return 0;
        const std::size_t taken = std::min(static_cast<std::size_t>(count), m_size - m_position);
        std::memcpy(buffer, m_bytes.get() + m_position, taken);
        m_position += taken;
        return static_cast<int>(taken);
    }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace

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
