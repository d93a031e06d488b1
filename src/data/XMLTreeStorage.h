#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// The memory of one tree built by the XML reader: every element below the root and every name and
// text, taken from a few large blocks and given back all at once with the root. Nothing placed here is
// freed on its own.
class XMLTreeStorage {
public:
    static constexpr std::size_t kAlignment = alignof(void*);

    XMLTreeStorage() = default;
    XMLTreeStorage(const XMLTreeStorage&) = delete;
    XMLTreeStorage& operator=(const XMLTreeStorage&) = delete;

    // Uninitialised room for `bytes`, aligned to kAlignment. Elements lie together, apart from the
    // texts, so that walking a tree reads few cache lines.
    void* allocate(std::size_t bytes) {
        bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        void* const room = m_elements.reserve(bytes, m_blocks);
        m_elements.commit(bytes);
        return room;
    }
    // Room for `count` wide units, of which commitUnits keeps the first ones written: a text is widened
    // in whole blocks and may come out shorter once decoded, and only what it keeps is taken.
    wchar_t* reserveUnits(std::size_t count) {
        return static_cast<wchar_t*>(m_units.reserve(count * sizeof(wchar_t), m_blocks));
    }
    void commitUnits(std::size_t count) { m_units.commit(count * sizeof(wchar_t)); }

private:
    static constexpr std::size_t kFirstBlock = 16 * 1024;
    static constexpr std::size_t kLargestBlock = 1024 * 1024;

    using Blocks = std::vector<std::unique_ptr<std::byte[]>>;

    struct Region {
        void* reserve(std::size_t bytes, Blocks& blocks) {
            if (bytes > left)
                addBlock(bytes, blocks);
            return next;
        }
        void commit(std::size_t bytes) {
            next += bytes;
            left -= bytes;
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
