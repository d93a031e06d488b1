#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The memory of one tree built by the XML reader: every element below the root and every name and
// text, taken from a few large blocks and given back all at once with the root. Nothing placed here is
// freed on its own.
class XMLTreeStorage {
public:
    XMLTreeStorage() = default;
    XMLTreeStorage(const XMLTreeStorage&) = delete;
    XMLTreeStorage& operator=(const XMLTreeStorage&) = delete;

    // Uninitialised room for `bytes`, aligned for any element. Elements lie together, apart from the
    // texts, so that walking a tree reads few cache lines.
    void* allocate(std::size_t bytes) { return m_elements.allocate(bytes, m_blocks); }
    wchar_t* allocateUnits(std::size_t count) {
        return static_cast<wchar_t*>(m_units.allocate((count ? count : 1) * sizeof(wchar_t), m_blocks));
    }

private:
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);
    friend struct Region;
    static constexpr std::size_t kFirstBlock = 16 * 1024;
    static constexpr std::size_t kLargestBlock = 1024 * 1024;

    using Blocks = std::vector<std::unique_ptr<std::byte[]>>;

    struct Region {
        void* allocate(std::size_t bytes, Blocks& blocks) {
            bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
            if (bytes > left)
                addBlock(bytes, blocks);
            void* const room = next;
            next += bytes;
            left -= bytes;
            return room;
        }
        void addBlock(std::size_t atLeast, Blocks& blocks);

        std::byte* next = nullptr;
        std::size_t left = 0;
        std::size_t nextBlockSize = kFirstBlock;
    };

    Blocks m_blocks;
    Region m_elements;
    Region m_units;
};
