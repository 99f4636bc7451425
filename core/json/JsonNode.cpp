#include "core/json/JsonNode.h"

#include <charconv>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "core/json/JsonParser.h"
#include "core/json/JsonWriter.h"

namespace JsonTree {

namespace {

// The allocator of a container's children: their first block, sized when the container is made
// (a parsed container knows its size), lies in the container's own allocation, so a parsed
// container costs one allocation instead of two. Growth past it, and every copy of the vector,
// use the ordinary heap.
template <class T>
class FirstBlock {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;

    FirstBlock() noexcept = default;
    FirstBlock(T* r_block, std::size_t r_capacity) noexcept : m_block(r_block), m_capacity(r_capacity) {}
    template <class U>
    FirstBlock(const FirstBlock<U>&) noexcept {}  // NOLINT: a rebound allocator has no block

    T* allocate(std::size_t r_count) {
        if (m_block != nullptr && !m_used && r_count <= m_capacity) {
            m_used = true;
            return m_block;
        }
        return std::allocator<T>().allocate(r_count);
    }
    void deallocate(T* r_pointer, std::size_t r_count) noexcept {
        if (r_pointer == m_block) {
            m_used = false;
            return;
        }
        std::allocator<T>().deallocate(r_pointer, r_count);
    }
    FirstBlock select_on_container_copy_construction() const noexcept { return FirstBlock(); }
    friend bool operator==(const FirstBlock& r_a, const FirstBlock& r_b) noexcept { return r_a.m_block == r_b.m_block; }

private:
    T* m_block = nullptr;
    std::size_t m_capacity = 0;
    bool m_used = false;
};

}  // namespace

// Children of an object or array. Objects past a few members keep an open-addressing index of
// their names, so building an object of n members from a text costs O(n), not O(n²).
struct JsonNode::Body {
    std::vector<Member, FirstBlock<Member>> members;
    std::vector<JsonNode, FirstBlock<JsonNode>> items;
    // Slot = member index + 1 (0 = empty); the high half holds part of the name's hash.
    std::vector<std::uint64_t> index;

    static constexpr std::size_t kIndexFrom = 8;

    Body() = default;
    Body(Member* r_members, JsonNode* r_items, std::size_t r_capacity)
        : members(FirstBlock<Member>(r_members, r_members ? r_capacity : 0)),
          items(FirstBlock<JsonNode>(r_items, r_items ? r_capacity : 0)) {}
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // One allocation holds the body and room for r_children children of the container's kind.
    static std::unique_ptr<Body> Make(Kind r_kind, std::size_t r_children) {
        if (r_children == 0) return std::make_unique<Body>();
        constexpr std::size_t kAlign = alignof(std::max_align_t);
        constexpr std::size_t kChildrenAt = (sizeof(Body) + kAlign - 1) / kAlign * kAlign;
        const std::size_t each = r_kind == Kind::Object ? sizeof(Member) : sizeof(JsonNode);
        void* block = ::operator new(kChildrenAt + each * r_children);
        std::byte* children = static_cast<std::byte*>(block) + kChildrenAt;
        return std::unique_ptr<Body>(
            new (block) Body(r_kind == Kind::Object ? reinterpret_cast<Member*>(children) : nullptr,
                             r_kind == Kind::Object ? nullptr : reinterpret_cast<JsonNode*>(children), r_children));
    }
    static void* operator new(std::size_t r_size) { return ::operator new(r_size); }
    static void* operator new(std::size_t, void* r_place) noexcept { return r_place; }
    static void operator delete(void* r_pointer) noexcept { ::operator delete(r_pointer); }
    static void operator delete(void*, void*) noexcept {}

    static std::size_t Hash(std::string_view r_name) { return std::hash<std::string_view>{}(r_name); }

    std::ptrdiff_t FindMember(std::string_view r_name) const {
        if (index.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].name == r_name) return static_cast<std::ptrdiff_t>(i);
            return -1;
        }
        return FindIndexed(r_name, Hash(r_name));
    }

    std::ptrdiff_t FindIndexed(std::string_view r_name, std::size_t r_hash) const {
        const std::size_t mask = index.size() - 1;
        const auto tag = static_cast<std::uint32_t>(r_hash >> 32);
        for (std::size_t slot = r_hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = index[slot];
            if (entry == 0) return -1;
            if (static_cast<std::uint32_t>(entry >> 32) != tag) continue;
            const std::size_t i = static_cast<std::uint32_t>(entry) - 1;
            if (members[i].name == r_name) return static_cast<std::ptrdiff_t>(i);
        }
    }

    // Takes over many members at once. The index is sized for all of them up front, and the
    // slots of later names are fetched into the cache while earlier ones are placed: for large
    // objects the index lookups, not the parsing, would otherwise set the pace.
    void PutMembers(std::span<Member> r_children) {
        members.reserve(members.size() + r_children.size());
        if (members.size() + r_children.size() < kIndexFrom && index.empty()) {
            for (Member& child : r_children) PutMember(std::move(child.name), std::move(child.node));
            return;
        }
        const std::size_t needed = SlotsFor(members.size() + r_children.size());
        if (index.size() < needed) Reindex(needed);
        std::vector<std::size_t> hashes(r_children.size());
        for (std::size_t i = 0; i < r_children.size(); ++i) hashes[i] = Hash(r_children[i].name);
        const std::size_t mask = index.size() - 1;
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < r_children.size(); ++i) {
            if (i + kAhead < r_children.size()) __builtin_prefetch(&index[hashes[i + kAhead] & mask]);
            Member& child = r_children[i];
            const std::ptrdiff_t found = FindIndexed(child.name, hashes[i]);
            if (found >= 0) {
                members[static_cast<std::size_t>(found)].node = std::move(child.node);
                continue;
            }
            members.push_back(std::move(child));
            IndexMember(members.size() - 1, hashes[i]);
        }
    }

    void IndexMember(std::size_t r_member, std::size_t r_hash) {
        const std::size_t mask = index.size() - 1;
        std::size_t slot = r_hash & mask;
        while (index[slot] != 0) slot = (slot + 1) & mask;
        index[slot] = (static_cast<std::uint64_t>(r_hash >> 32) << 32) | static_cast<std::uint32_t>(r_member + 1);
    }

    void Reindex(std::size_t r_slots) {
        index.assign(r_slots, 0);
        for (std::size_t i = 0; i < members.size(); ++i) IndexMember(i, Hash(members[i].name));
    }

    // Index slots for r_count members: a power of two, at most half full.
    static std::size_t SlotsFor(std::size_t r_count) {
        std::size_t slots = 32;
        while (slots < r_count * 2) slots *= 2;
        return slots;
    }

    JsonNode& AddMember(JsonString&& r_name, JsonNode&& r_node) {
        const std::size_t hash = index.empty() ? 0 : Hash(r_name);
        members.emplace_back(std::move(r_name), std::move(r_node));
        const std::size_t count = members.size();
        if (!index.empty()) {
            if (count * 2 > index.size())
                Reindex(SlotsFor(count));
            else
                IndexMember(count - 1, hash);
        } else if (count >= kIndexFrom) {
            Reindex(SlotsFor(count));
        }
        return members.back().node;
    }

    // As SetMember, taking the name's storage.
    void PutMember(JsonString&& r_name, JsonNode&& r_node) {
        const std::ptrdiff_t found = FindMember(r_name);
        if (found < 0)
            AddMember(std::move(r_name), std::move(r_node));
        else
            members[static_cast<std::size_t>(found)].node = std::move(r_node);
    }

    JsonNode& SetMember(std::string_view r_name, JsonNode r_node) {
        const std::ptrdiff_t found = FindMember(r_name);
        if (found < 0) return AddMember(JsonString(r_name), std::move(r_node));  // a new name
        JsonNode& node = members[static_cast<std::size_t>(found)].node;
        node = std::move(r_node);
        return node;
    }
};

JsonNode::JsonNode() noexcept = default;

JsonNode::JsonNode(Kind r_kind, std::string_view r_text) : m_kind(r_kind), m_text(r_text) {}

JsonNode::~JsonNode() {
    if (!m_body) return;
    // Shallow subtrees go the plain recursive way; past a fixed depth the rest is released
    // iteratively, so no text can nest deep enough to exhaust the stack.
    constexpr int kRecursiveDepth = 64;
    thread_local int depth = 0;
    if (depth < kRecursiveDepth) {
        ++depth;
        m_body.reset();
        --depth;
    } else {
        Release(std::move(m_body));
    }
}

// Frees a subtree breadth-first so that nesting depth never becomes call depth.
void JsonNode::Release(std::unique_ptr<Body> r_body) {
    const auto hasNested = [](const Body& r_b) {
        for (const Member& m : r_b.members)
            if (m.node.m_body) return true;
        for (const JsonNode& n : r_b.items)
            if (n.m_body) return true;
        return false;
    };
    if (!hasNested(*r_body)) return;
    std::vector<std::unique_ptr<Body>> pending;
    pending.push_back(std::move(r_body));
    while (!pending.empty()) {
        std::unique_ptr<Body> body = std::move(pending.back());
        pending.pop_back();
        for (Member& m : body->members)
            if (m.node.m_body) pending.push_back(std::move(m.node.m_body));
        for (JsonNode& n : body->items)
            if (n.m_body) pending.push_back(std::move(n.m_body));
    }
}

JsonNode::JsonNode(const JsonNode& r_other) : m_kind(r_other.m_kind), m_text(r_other.m_text) {
    if (!r_other.m_body) return;
    // Copies level by level: each pending pair is a copied node whose body still needs children.
    struct Pending {
        const Body* from;
        Body* to;
    };
    m_body = Body::Make(m_kind, r_other.Count());
    std::vector<Pending> pending{{r_other.m_body.get(), m_body.get()}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        const auto copyShallow = [&pending](const JsonNode& r_from, JsonNode& r_to) {
            r_to.m_kind = r_from.m_kind;
            r_to.m_text = r_from.m_text;
            if (r_from.m_body) {
                r_to.m_body = Body::Make(r_from.m_kind, r_from.Count());
                pending.push_back({r_from.m_body.get(), r_to.m_body.get()});
            }
        };
        p.to->members.resize(p.from->members.size());
        for (std::size_t i = 0; i < p.from->members.size(); ++i) {
            p.to->members[i].name = p.from->members[i].name;
            copyShallow(p.from->members[i].node, p.to->members[i].node);
        }
        p.to->items.resize(p.from->items.size());
        for (std::size_t i = 0; i < p.from->items.size(); ++i) copyShallow(p.from->items[i], p.to->items[i]);
        p.to->index = p.from->index;
    }
}

JsonNode& JsonNode::operator=(const JsonNode& r_other) {
    if (this != &r_other) *this = JsonNode(r_other);
    return *this;
}

JsonNode::JsonNode(JsonNode&& r_other) noexcept
    : m_kind(r_other.m_kind), m_text(std::move(r_other.m_text)), m_body(std::move(r_other.m_body)) {
    r_other.m_kind = Kind::None;
}

JsonNode& JsonNode::operator=(JsonNode&& r_other) noexcept {
    if (this == &r_other) return *this;
    // The old subtree may contain r_other (assigning a child to its parent): detach first.
    std::unique_ptr<Body> old = std::move(m_body);
    m_kind = r_other.m_kind;
    m_text = std::move(r_other.m_text);
    m_body = std::move(r_other.m_body);
    r_other.m_kind = Kind::None;
    r_other.m_text.clear();
    if (old) Release(std::move(old));
    return *this;
}

JsonNode JsonNode::Container(Kind r_kind) {
    JsonNode node;
    node.m_kind = r_kind;
    node.m_body = std::make_unique<Body>();
    return node;
}

JsonNode JsonNode::Build(Kind r_kind, std::span<Member> r_children) {
    JsonNode node;
    node.m_kind = r_kind;
    node.m_body = Body::Make(r_kind, r_children.size());
    Body& body = *node.m_body;
    if (r_kind == Kind::Array) {
        body.items.reserve(r_children.size());
        for (Member& child : r_children) body.items.emplace_back(std::move(child.node));
    } else {
        body.PutMembers(r_children);
    }
    return node;
}

JsonNode JsonNode::NewObject() { return Container(Kind::Object); }
JsonNode JsonNode::NewArray() { return Container(Kind::Array); }
JsonNode JsonNode::Text(std::string_view r_text) { return JsonNode(Kind::Text, r_text); }

JsonNode JsonNode::Number(std::int64_t r_value) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), r_value);
    return JsonNode(Kind::Number, std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

JsonNode JsonNode::Number(std::uint64_t r_value) {
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), r_value);
    return JsonNode(Kind::Number, std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

JsonNode JsonNode::Bool(bool r_value) { return JsonNode(Kind::Bool, r_value ? "true" : "false"); }

const JsonNode& JsonNode::Missing() {
    static const JsonNode none;
    return none;
}

JsonNode::Body& JsonNode::EnsureBody(Kind r_kind) {
    if (m_kind != r_kind) {
        if (m_body) Release(std::move(m_body));
        m_kind = r_kind;
        m_text.clear();
    }
    if (!m_body) m_body = std::make_unique<Body>();
    return *m_body;
}

std::size_t JsonNode::Count() const {
    if (!m_body) return 0;
    return m_kind == Kind::Object ? m_body->members.size() : m_body->items.size();
}

JsonNode& JsonNode::Set(std::string_view r_name, JsonNode r_node) {
    return EnsureBody(Kind::Object).SetMember(r_name, std::move(r_node));
}

const JsonNode* JsonNode::Find(std::string_view r_name) const {
    if (m_kind != Kind::Object) return nullptr;
    const std::ptrdiff_t i = m_body->FindMember(r_name);
    return i < 0 ? nullptr : &m_body->members[static_cast<std::size_t>(i)].node;
}

JsonNode* JsonNode::Find(std::string_view r_name) {
    return const_cast<JsonNode*>(static_cast<const JsonNode*>(this)->Find(r_name));
}

const JsonNode& JsonNode::operator[](std::string_view r_name) const {
    const JsonNode* found = Find(r_name);
    return found ? *found : Missing();
}

std::span<const JsonNode::Member> JsonNode::Members() const {
    if (m_kind != Kind::Object) return {};
    return m_body->members;
}

std::span<JsonNode::Member> JsonNode::Members() {
    if (m_kind != Kind::Object) return {};
    return m_body->members;
}

JsonNode& JsonNode::Append(JsonNode r_node) { return EnsureBody(Kind::Array).items.emplace_back(std::move(r_node)); }

const JsonNode& JsonNode::operator[](std::size_t r_index) const {
    if (m_kind != Kind::Array || r_index >= m_body->items.size()) return Missing();
    return m_body->items[r_index];
}

std::span<const JsonNode> JsonNode::Items() const {
    if (m_kind != Kind::Array) return {};
    return m_body->items;
}

std::span<JsonNode> JsonNode::Items() {
    if (m_kind != Kind::Array) return {};
    return m_body->items;
}

std::string JsonNode::Value() const {
    if (m_kind == Kind::Object || m_kind == Kind::Array) return ToString();
    return m_text.Str();
}

std::string JsonNode::ToString() const {
    std::string out;
    WriteTo(out);
    return out;
}

void JsonNode::WriteTo(std::string& r_out) const { JsonWriter::Write(*this, r_out); }

JsonNode JsonNode::Parse(std::string_view r_text, TextPrivacy r_privacy) {
    return JsonParser::Parse(r_text, r_privacy, false);
}

bool JsonNode::Equivalent(const JsonNode& r_a, const JsonNode& r_b, bool r_strictKinds) {
    std::vector<std::pair<const JsonNode*, const JsonNode*>> pending{{&r_a, &r_b}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->IsLeaf() && b->IsLeaf()) {
            if (a->m_text != b->m_text || (r_strictKinds && a->m_kind != b->m_kind)) return false;
            continue;
        }
        if (a->m_kind != b->m_kind || a->Count() != b->Count()) return false;
        if (a->m_kind == Kind::Object) {
            for (std::size_t i = 0; i < a->m_body->members.size(); ++i) {
                const Member& ma = a->m_body->members[i];
                const Member& mb = b->m_body->members[i];
                if (ma.name != mb.name) return false;
                pending.emplace_back(&ma.node, &mb.node);
            }
        } else if (a->m_kind == Kind::Array) {
            for (std::size_t i = 0; i < a->m_body->items.size(); ++i)
                pending.emplace_back(&a->m_body->items[i], &b->m_body->items[i]);
        }
    }
    return true;
}

}  // namespace JsonTree
