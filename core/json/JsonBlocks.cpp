#include "core/json/JsonBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace JsonTree {

namespace {

constexpr std::size_t kHeader = 16;  // the block's link, keeping what follows aligned
constexpr std::size_t kSmallest = 1024;
constexpr std::size_t kLargest = std::size_t{64} << 20;

}  // namespace

JsonNode::Blocks::Block* JsonNode::Blocks::NewBlock(std::size_t r_bytes) {
    void* memory = std::malloc(kHeader + r_bytes);
    if (memory == nullptr) throw std::bad_alloc();
    Block* block = static_cast<Block*>(memory);
    block->next = m_blocks;
    m_blocks = block;
    return block;
}

JsonNode::Blocks* JsonNode::Blocks::Make(std::size_t r_hint) {
    const std::size_t size = std::clamp(r_hint, kSmallest, kLargest);
    Blocks probe;
    Block* block = probe.NewBlock(size);
    char* start = reinterpret_cast<char*>(block) + kHeader;
    Blocks* blocks = new (start) Blocks();
    blocks->m_blocks = block;
    blocks->m_next = start + sizeof(Blocks);
    blocks->m_end = start + size;
    blocks->m_grow = size;
    return blocks;
}

void* JsonNode::Blocks::AllocateSlow(std::size_t r_bytes) {
    // A large piece gets a block of its own, and the current block stays in use for small ones.
    if (r_bytes > m_grow / 4) return reinterpret_cast<char*>(NewBlock(r_bytes)) + kHeader;
    m_grow = std::min(m_grow * 2, kLargest);
    char* start = reinterpret_cast<char*>(NewBlock(m_grow)) + kHeader;
    m_next = start + r_bytes;
    m_end = start + m_grow;
    return start;
}

void JsonNode::Blocks::Free(Blocks* r_blocks) noexcept {
    Block* block = r_blocks->m_blocks;
    while (block != nullptr) {
        Block* next = block->next;
        std::free(block);
        block = next;
    }
}

}  // namespace JsonTree
