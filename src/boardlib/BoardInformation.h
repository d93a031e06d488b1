#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace Vantrel::Board {

class BoardLink;

// The board's identity: revisions of the motherboard, FPGA, edge sensor and axis boards, and the
// versions of the boot loader and the application firmware (one type-23 reply carries both and whether
// the application runs). The last version reply is kept for the force-rate test of the motion exports.
class BoardInformation {
public:
    struct Version {
        std::uint8_t major = 0;
        std::uint8_t minor = 0;
        std::uint8_t build = 0;
    };

    explicit BoardInformation(BoardLink& link);

    bool motherboardRevision(std::uint8_t* revision);
    bool fpgaRevision(std::uint16_t* revision);
    bool edgeRevision(std::uint8_t* revision);
    bool applicationRunning(std::uint8_t* running);
    bool bootLoaderVersion(std::uint8_t* major, std::uint8_t* minor, std::uint8_t* build);
    bool applicationVersion(std::uint8_t* major, std::uint8_t* minor, std::uint8_t* build);
    bool axisRevisions(std::int32_t* revisions);

    // The application version of the last version reply (0.0.0 before any).
    Version storedApplicationVersion() const;

private:
    static constexpr std::size_t kVersionBytes = 7;
    // Asks for the version record; true with its seven bytes.
    bool versionRecord(const char* exportName, std::array<std::uint8_t, kVersionBytes>& record);

    BoardLink& m_link;
    mutable std::mutex m_lock;
    std::array<std::uint8_t, kVersionBytes> m_version{};
};

} // namespace Vantrel::Board
