#include "XMLTreeStorage.h"

#include <algorithm>

void XMLTreeStorage::Region::addBlock(std::size_t atLeast, Blocks& blocks) {
    // Blocks grow with the tree, so a small file takes little and a large one few blocks.
    const std::size_t size = std::max(atLeast, nextBlockSize);
    nextBlockSize = std::min(nextBlockSize * 2, kLargestBlock);
    blocks.emplace_back(new std::byte[size]);
    next = blocks.back().get();
    left = size;
}
