#include "core/json/JsonBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace JsonTree {

namespace {

constexpr std::size_t kHeader = 16;  // the block's link and size, keeping what follows aligned
constexpr std::size_t kSmallest = 1024;
constexpr std::size_t kLargest = std::size_t{64} << 20;
// One freed block of at most this size is kept by each thread for its next large document: blocks
// above the allocator's mapping threshold would otherwise be mapped, faulted in and unmapped by
// every parse or write of a large tree.
constexpr std::size_t kKeptAtMost = std::size_t{16} << 20;

struct KeptBlock {
    void* memory = nullptr;
    std::size_t size = 0;
    KeptBlock() = default;
    KeptBlock(const KeptBlock&) = delete;
    KeptBlock& operator=(const KeptBlock&) = delete;
    ~KeptBlock() { std::free(memory); }
};
thread_local KeptBlock t_kept;

}  // namespace

JsonNode::Blocks::Block* JsonNode::Blocks::NewBlock(std::size_t r_bytes, bool r_kept) {
    Block* block;
    // The kept block serves a document that needs an eighth of it or more, so that a small tree
    // that lives long does not hold it.
    if (r_kept && t_kept.memory != nullptr && t_kept.size >= r_bytes && r_bytes >= t_kept.size / 8) {
        block = static_cast<Block*>(t_kept.memory);
        block->size = t_kept.size;
        t_kept.memory = nullptr;
        t_kept.size = 0;
    } else {
        void* memory = std::malloc(kHeader + r_bytes);
        if (memory == nullptr) throw std::bad_alloc();
        block = static_cast<Block*>(memory);
        block->size = r_bytes;
    }
    block->next = m_blocks;
    m_blocks = block;
    return block;
}

JsonNode::Blocks* JsonNode::Blocks::Make(std::size_t r_hint) {
    Blocks probe;
    Block* block = probe.NewBlock(std::clamp(r_hint, kSmallest, kLargest), true);
    char* start = reinterpret_cast<char*>(block) + kHeader;
    Blocks* blocks = new (start) Blocks();
    blocks->m_blocks = block;
    blocks->m_next = start + sizeof(Blocks);
    blocks->m_end = start + block->size;
    blocks->m_grow = block->size;
    return blocks;
}

void* JsonNode::Blocks::AllocateSlow(std::size_t r_bytes) {
    // A large piece gets a block of its own, and the current block stays in use for small ones.
    if (r_bytes > m_grow / 4) return reinterpret_cast<char*>(NewBlock(r_bytes, false)) + kHeader;
    Block* block = NewBlock(std::min(m_grow * 2, kLargest), true);
    m_grow = block->size;
    char* start = reinterpret_cast<char*>(block) + kHeader;
    m_next = start + r_bytes;
    m_end = start + block->size;
    return start;
}

void JsonNode::Blocks::Free(Blocks* r_blocks) noexcept {
    Block* block = r_blocks->m_blocks;
    while (block != nullptr) {
        Block* next = block->next;
        if (block->size <= kKeptAtMost && block->size > t_kept.size) {
            std::free(t_kept.memory);
            t_kept.memory = block;
            t_kept.size = block->size;
        } else {
            std::free(block);
        }
        block = next;
    }
}

}  // namespace JsonTree
