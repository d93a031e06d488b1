#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::Loader {

// The serial line of the processor's boot mode: 57600 baud, 8 data bits, no parity, 1 stop bit.
class BootPort {
public:
    virtual ~BootPort() = default;
    // 0 when open and configured, else the boot error code (1 open, 2 read state, 3 set state, 4 time-outs).
    virtual int open() = 0;
    virtual bool write(const std::uint8_t* bytes, std::size_t count) = 0;
    // What arrives within the read time-outs (20 ms quiet, 10 ms per byte + 100 ms), at most `limit`.
    virtual std::vector<std::uint8_t> read(std::size_t limit) = 0;
    virtual void close() = 0;
};

} // namespace Vantrel::Loader
