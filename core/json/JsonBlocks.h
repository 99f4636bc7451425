#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>

#include "core/json/JsonNode.h"

namespace JsonTree {

// The block store of a parsed document: bodies, children and long texts are placed one after
// another in a few large blocks, and the whole store is freed at once with the document's root.
// Nothing in it is freed on its own; a tree changed after parsing leaves what it replaced there.
class JsonNode::Blocks {
public:
    // A store whose first block has room for about r_hint bytes; it lives in that block.
    static Blocks* Make(std::size_t r_hint);
    static void Free(Blocks* r_blocks) noexcept;

    // r_bytes aligned for any node, body or pointer.
    void* Allocate(std::size_t r_bytes) {
        const auto at = (reinterpret_cast<std::uintptr_t>(m_next) + 7) & ~std::uintptr_t{7};
        if (at + r_bytes > reinterpret_cast<std::uintptr_t>(m_end)) return AllocateSlow(r_bytes);
        m_next = reinterpret_cast<char*>(at + r_bytes);
        return reinterpret_cast<void*>(at);
    }
    // A copy of r_text (not aligned).
    const char* Copy(std::string_view r_text) {
        char* at = m_next;
        if (r_text.size() > static_cast<std::size_t>(m_end - m_next))
            at = static_cast<char*>(AllocateSlow(r_text.size()));
        else
            m_next += r_text.size();
        std::memcpy(at, r_text.data(), r_text.size());
        return at;
    }

private:
    struct Block {
        Block* next;
        std::size_t size;  // room after the header
    };

    Blocks() = default;
    void* AllocateSlow(std::size_t r_bytes);
    // A block with room for at least r_bytes; r_kept: the block this thread kept may serve.
    Block* NewBlock(std::size_t r_bytes, bool r_kept);

    char* m_next = nullptr;
    char* m_end = nullptr;
    Block* m_blocks = nullptr;
    std::size_t m_grow = 0;
};

// Children of an object or array. A body and its arrays live on the heap, owned by the body, or in
// the blocks of a parsed document (`blocks`), freed with them. Objects past a few members keep an
// open-addressing index of their names, so building an object of n members costs O(n), not O(n²).
struct JsonNode::Body {
    Blocks* blocks = nullptr;
    void* children = nullptr;
    // Slot = member index + 1 (0 = empty); the high half holds part of the name's hash.
    std::uint64_t* index = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
    std::uint32_t slots = 0;
    Kind kind;
    // In a document's blocks: set once a child could be changed, so that it may hold memory of
    // its own and destroying the document has to look at the children.
    std::atomic<bool> changed{false};

    static constexpr std::uint32_t kIndexFrom = 8;

    Body(Kind r_kind, Blocks* r_blocks) : blocks(r_blocks), kind(r_kind) {}
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    Member* Members() { return static_cast<Member*>(children); }
    JsonNode* Items() { return static_cast<JsonNode*>(children); }
    const Member* Members() const { return static_cast<const Member*>(children); }
    const JsonNode* Items() const { return static_cast<const JsonNode*>(children); }
    std::size_t ChildSize() const { return kind == Kind::Object ? sizeof(Member) : sizeof(JsonNode); }

    void* Allocate(std::size_t r_bytes) { return blocks ? blocks->Allocate(r_bytes) : ::operator new(r_bytes); }
    void Deallocate(void* r_pointer) {
        if (!blocks) ::operator delete(r_pointer);
    }

    static Body* MakeOnHeap(Kind r_kind) { return new Body(r_kind, nullptr); }

    // The arrays of a heap body; the body itself is deleted by the caller.
    void FreeArrays() {
        Deallocate(children);
        Deallocate(index);
    }

    void Reserve(std::size_t r_capacity) {
        if (r_capacity <= capacity) return;
        void* grown = Allocate(r_capacity * ChildSize());
        if (count > 0) std::memcpy(grown, children, count * ChildSize());
        Deallocate(children);
        children = grown;
        capacity = static_cast<std::uint32_t>(r_capacity);
    }

    void Grow() { Reserve(capacity < 4 ? 4 : std::size_t{capacity} * 2); }

    static std::size_t Hash(std::string_view r_name) { return std::hash<std::string_view>{}(r_name); }

    std::ptrdiff_t FindMember(std::string_view r_name) const {
        if (index == nullptr) {
            const Member* members = Members();
            for (std::size_t i = 0; i < count; ++i)
                if (members[i].name.View() == r_name) return static_cast<std::ptrdiff_t>(i);
            return -1;
        }
        return FindIndexed(r_name, Hash(r_name));
    }

    std::ptrdiff_t FindIndexed(std::string_view r_name, std::size_t r_hash) const {
        const std::size_t mask = slots - 1;
        const auto tag = static_cast<std::uint32_t>(r_hash >> 32);
        const Member* members = Members();
        for (std::size_t slot = r_hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = index[slot];
            if (entry == 0) return -1;
            if (static_cast<std::uint32_t>(entry >> 32) != tag) continue;
            const std::size_t i = static_cast<std::uint32_t>(entry) - 1;
            if (members[i].name.View() == r_name) return static_cast<std::ptrdiff_t>(i);
        }
    }

    void IndexMember(std::size_t r_member, std::size_t r_hash) {
        const std::size_t mask = slots - 1;
        std::size_t slot = r_hash & mask;
        while (index[slot] != 0) slot = (slot + 1) & mask;
        index[slot] = (static_cast<std::uint64_t>(r_hash >> 32) << 32) | static_cast<std::uint32_t>(r_member + 1);
    }

    void Reindex(std::size_t r_slots) {
        Deallocate(index);
        index = static_cast<std::uint64_t*>(Allocate(r_slots * sizeof(std::uint64_t)));
        std::memset(index, 0, r_slots * sizeof(std::uint64_t));
        slots = static_cast<std::uint32_t>(r_slots);
        const Member* members = Members();
        for (std::size_t i = 0; i < count; ++i) IndexMember(i, Hash(members[i].name.View()));
    }

    // Index slots for r_count members: a power of two, at most half full.
    static std::size_t SlotsFor(std::size_t r_count) {
        std::size_t slots = 32;
        while (slots < r_count * 2) slots *= 2;
        return slots;
    }

    // A leaf or an empty container made where this body keeps its arrays.
    detail::Cell LeafCell(Kind r_kind, std::string_view r_text) {
        detail::Cell cell = detail::Cell::Empty();
        cell.SetTag(static_cast<std::uint8_t>(r_kind));
        if (blocks && r_text.size() > JsonString::kInline)
            cell.SetFar(Storage::SharedText, blocks->Copy(r_text), r_text.size());
        else
            cell.SetText(r_text);
        return cell;
    }
    detail::Cell ContainerCell(Kind r_kind) {
        if (blocks == nullptr)
            return detail::Cell::Far(Storage::HeapBody, MakeOnHeap(r_kind), 0, static_cast<std::uint8_t>(r_kind));
        Body* body = new (blocks->Allocate(sizeof(Body))) Body(r_kind, blocks);
        return detail::Cell::Far(Storage::SharedBody, body, 0, static_cast<std::uint8_t>(r_kind));
    }

    // A name stored where this body keeps its arrays.
    JsonString NameOf(std::string_view r_name) {
        JsonString name;
        if (blocks && r_name.size() > JsonString::kInline)
            name.m_cell.SetFar(Storage::SharedText, blocks->Copy(r_name), r_name.size());
        else
            name.m_cell.SetText(r_name);
        return name;
    }

    // Appends a member that is not there yet, taking over the bytes of r_name and r_node; r_hash
    // is the name's hash when the object has an index.
    JsonNode& AddMember(JsonString& r_name, JsonNode& r_node, std::size_t r_hash) {
        if (count == capacity) Grow();
        Member* slot = Members() + count;
        std::memcpy(static_cast<void*>(slot), &r_name, sizeof(JsonString));
        std::memcpy(static_cast<void*>(&slot->node), &r_node, sizeof(JsonNode));
        r_name.m_cell = detail::Cell::Empty();
        r_node.m_cell = detail::Cell::Empty();
        ++count;
        if (index != nullptr) {
            if (std::size_t{count} * 2 > slots)
                Reindex(SlotsFor(count));
            else
                IndexMember(count - 1, r_hash);
        } else if (count >= kIndexFrom) {
            Reindex(SlotsFor(count));
        }
        return slot->node;
    }

    JsonNode& SetMember(std::string_view r_name, JsonNode& r_node) {
        const std::size_t hash = index != nullptr ? Hash(r_name) : 0;
        const std::ptrdiff_t found = index != nullptr ? FindIndexed(r_name, hash) : FindMember(r_name);
        if (found >= 0) {
            // r_node is whole in itself or made in this body's store: its bytes are taken as they are.
            JsonNode& node = Members()[found].node;
            if (node.OwnsMemory()) node.Release();
            node.m_cell = r_node.m_cell;
            r_node.m_cell = detail::Cell::Empty();
            return node;
        }
        JsonString name = NameOf(r_name);
        return AddMember(name, r_node, hash);
    }

    JsonNode& AppendItem(JsonNode& r_node) {
        if (count == capacity) Grow();
        JsonNode* slot = Items() + count;
        std::memcpy(static_cast<void*>(slot), &r_node, sizeof(JsonNode));
        r_node.m_cell = detail::Cell::Empty();
        ++count;
        return *slot;
    }
};

}  // namespace JsonTree
