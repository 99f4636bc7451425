#include "core/json/JsonNode.h"

#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "core/json/JsonBlocks.h"
#include "core/json/JsonParser.h"
#include "core/json/JsonWriter.h"

namespace JsonTree {

static_assert(sizeof(JsonString) == 16 && sizeof(JsonNode) == 16 && sizeof(JsonMember) == 32,
              "nodes and members are moved by copying their bytes");

namespace {

// A stack of pending work that starts on the caller's stack; only deep or wide trees reach the heap.
template <class T>
class WorkStack {
public:
    void Push(const T& r_value) {
        if (m_size < kInPlace)
            m_inPlace[m_size] = r_value;
        else
            m_more.push_back(r_value);
        ++m_size;
    }
    bool Empty() const { return m_size == 0; }
    T Pop() {
        --m_size;
        if (m_size < kInPlace) return m_inPlace[m_size];
        T value = m_more.back();
        m_more.pop_back();
        return value;
    }

private:
    static constexpr std::size_t kInPlace = 32;
    T m_inPlace[kInPlace];
    std::vector<T> m_more;
    std::size_t m_size = 0;
};

}  // namespace

JsonNode::JsonNode() noexcept : m_cell(detail::Cell::Empty()) {}

JsonNode::JsonNode(Kind r_kind, std::string_view r_text) : m_cell(detail::Cell::Empty()) {
    m_cell.SetText(r_text);
    m_cell.SetTag(static_cast<std::uint8_t>(r_kind));
}

JsonNode::~JsonNode() {
    if (OwnsMemory()) Release();
}

// Frees what this node owns and leaves it none. Subtrees are walked with a stack of bodies, so
// nesting depth never becomes call depth; the parts of a parsed document that were never changed
// are not walked at all, their blocks are freed whole.
void JsonNode::Release() noexcept {
    const Storage storage = m_cell.GetStorage();
    if (storage == Storage::HeapText) {
        m_cell.FreeText();
    } else if (storage == Storage::HeapBody || storage == Storage::OwnerBody) {
        WorkStack<Body*> pending;
        WorkStack<Blocks*> documents;
        pending.Push(GetBody());
        if (storage == Storage::OwnerBody) documents.Push(GetBody()->blocks);
        const auto visit = [&](JsonNode& r_child) {
            switch (r_child.m_cell.GetStorage()) {
                case Storage::HeapText:
                    r_child.m_cell.FreeText();
                    break;
                case Storage::OwnerBody:
                    documents.Push(r_child.GetBody()->blocks);
                    pending.Push(r_child.GetBody());
                    break;
                case Storage::HeapBody:
                    pending.Push(r_child.GetBody());
                    break;
                case Storage::SharedBody:
                    if (r_child.GetBody()->changed.load(std::memory_order_relaxed)) pending.Push(r_child.GetBody());
                    break;
                default:
                    break;
            }
        };
        while (!pending.Empty()) {
            Body* body = pending.Pop();
            if (body->blocks == nullptr || body->changed.load(std::memory_order_relaxed)) {
                if (body->kind == Kind::Object) {
                    Member* members = body->Members();
                    for (std::size_t i = 0; i < body->count; ++i) {
                        members[i].name.m_cell.FreeText();
                        visit(members[i].node);
                    }
                } else {
                    JsonNode* items = body->Items();
                    for (std::size_t i = 0; i < body->count; ++i) visit(items[i]);
                }
            }
            if (body->blocks == nullptr) {
                body->FreeArrays();
                delete body;
            }
        }
        while (!documents.Empty()) Blocks::Free(documents.Pop());
    }
    m_cell = detail::Cell::Empty();
}

// Deep copy onto the heap, level by level: each pending pair is a copied node whose body still
// needs its children.
void JsonNode::CopyFrom(const JsonNode& r_other) {
    const auto shallow = [](const JsonNode& r_from, JsonNode& r_to) {
        r_to.m_cell.SetTag(r_from.m_cell.Tag());
        if (r_from.IsLeaf() || r_from.IsNone()) {
            r_to.m_cell.SetText(r_from.m_cell.Text());
            return false;
        }
        Body* body = Body::MakeOnHeap(r_from.GetKind());
        r_to.m_cell.SetFar(Storage::HeapBody, body, 0);
        return true;
    };
    m_cell = detail::Cell::Empty();
    if (!shallow(r_other, *this)) return;
    WorkStack<std::pair<const Body*, Body*>> pending;
    pending.Push({r_other.GetBody(), GetBody()});
    while (!pending.Empty()) {
        const auto [from, to] = pending.Pop();
        to->Reserve(from->count);
        if (from->kind == Kind::Object) {
            for (std::size_t i = 0; i < from->count; ++i) {
                Member* member = to->Members() + i;
                new (&member->name) JsonString(from->Members()[i].name);
                new (&member->node) JsonNode();
                if (shallow(from->Members()[i].node, member->node))
                    pending.Push({from->Members()[i].node.GetBody(), member->node.GetBody()});
                ++to->count;
            }
            if (from->index != nullptr) to->Reindex(from->slots);
        } else {
            for (std::size_t i = 0; i < from->count; ++i) {
                JsonNode* item = new (to->Items() + i) JsonNode();
                if (shallow(from->Items()[i], *item)) pending.Push({from->Items()[i].GetBody(), item->GetBody()});
                ++to->count;
            }
        }
    }
}

JsonNode::JsonNode(const JsonNode& r_other) { CopyFrom(r_other); }

JsonNode& JsonNode::operator=(const JsonNode& r_other) {
    if (this != &r_other) *this = JsonNode(r_other);
    return *this;
}

// Takes r_other's content, leaving it none; content in a document's blocks is copied instead, so
// that nothing outside the document points into them.
void JsonNode::TakeFrom(JsonNode& r_other) noexcept {
    const Storage storage = r_other.m_cell.GetStorage();
    if (storage == Storage::SharedText || storage == Storage::SharedBody) {
        CopyFrom(r_other);
    } else {
        m_cell = r_other.m_cell;
    }
    r_other.m_cell = detail::Cell::Empty();
}

JsonNode::JsonNode(JsonNode&& r_other) noexcept { TakeFrom(r_other); }

JsonNode& JsonNode::operator=(JsonNode&& r_other) noexcept {
    if (this == &r_other) return *this;
    // The old subtree may contain r_other (assigning a child to its parent): take it out first.
    JsonNode taken(std::move(r_other));
    if (OwnsMemory()) Release();
    m_cell = taken.m_cell;
    taken.m_cell = detail::Cell::Empty();
    return *this;
}

JsonNode JsonNode::Container(Kind r_kind) {
    JsonNode node;
    node.m_cell.SetFar(Storage::HeapBody, Body::MakeOnHeap(r_kind), 0);
    node.m_cell.SetTag(static_cast<std::uint8_t>(r_kind));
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

JsonNode JsonNode::NewDocument(Kind r_kind) {
    // A small first block: most documents are small, and the blocks double as they fill.
    Blocks* blocks = Blocks::Make(0);
    Body* body = new (blocks->Allocate(sizeof(Body))) Body(r_kind, blocks);
    JsonNode node;
    node.m_cell = detail::Cell::Far(Storage::OwnerBody, body, 0, static_cast<std::uint8_t>(r_kind));
    return node;
}

JsonNode& JsonNode::SetLeaf(std::string_view r_name, Kind r_kind, std::string_view r_text) {
    Body& body = EnsureBody(Kind::Object);
    JsonNode leaf;
    leaf.m_cell = body.LeafCell(r_kind, r_text);
    return body.SetMember(r_name, leaf);
}

JsonNode& JsonNode::AppendLeaf(Kind r_kind, std::string_view r_text) {
    Body& body = EnsureBody(Kind::Array);
    JsonNode leaf;
    leaf.m_cell = body.LeafCell(r_kind, r_text);
    return body.AppendItem(leaf);
}

JsonNode& JsonNode::SetContainer(std::string_view r_name, Kind r_kind) {
    Body& body = EnsureBody(Kind::Object);
    JsonNode container;
    container.m_cell = body.ContainerCell(r_kind);
    return body.SetMember(r_name, container);
}

JsonNode& JsonNode::AppendContainer(Kind r_kind) {
    Body& body = EnsureBody(Kind::Array);
    JsonNode container;
    container.m_cell = body.ContainerCell(r_kind);
    return body.AppendItem(container);
}

const JsonNode& JsonNode::Missing() {
    static const JsonNode none;
    return none;
}

JsonNode::Body& JsonNode::Changing() {
    Body& body = *GetBody();
    if (body.blocks != nullptr && !body.changed.load(std::memory_order_relaxed))
        body.changed.store(true, std::memory_order_relaxed);
    return body;
}

JsonNode::Body& JsonNode::EnsureBody(Kind r_kind) {
    if (GetKind() != r_kind) *this = Container(r_kind);
    return Changing();
}

std::size_t JsonNode::Count() const { return IsObject() || IsArray() ? GetBody()->count : 0; }

JsonNode& JsonNode::Set(std::string_view r_name, JsonNode r_node) {
    return EnsureBody(Kind::Object).SetMember(r_name, r_node);
}

const JsonNode* JsonNode::Find(std::string_view r_name) const {
    if (!IsObject()) return nullptr;
    const Body& body = *GetBody();
    const std::ptrdiff_t i = body.FindMember(r_name);
    return i < 0 ? nullptr : &body.Members()[i].node;
}

JsonNode* JsonNode::Find(std::string_view r_name) {
    if (!IsObject()) return nullptr;
    const std::ptrdiff_t i = GetBody()->FindMember(r_name);
    return i < 0 ? nullptr : &Changing().Members()[i].node;
}

const JsonNode& JsonNode::operator[](std::string_view r_name) const {
    const JsonNode* found = Find(r_name);
    return found ? *found : Missing();
}

std::span<const JsonNode::Member> JsonNode::Members() const {
    if (!IsObject()) return {};
    const Body& body = *GetBody();
    return {body.Members(), body.count};
}

std::span<JsonNode::Member> JsonNode::Members() {
    if (!IsObject()) return {};
    Body& body = Changing();
    return {body.Members(), body.count};
}

JsonNode& JsonNode::Append(JsonNode r_node) { return EnsureBody(Kind::Array).AppendItem(r_node); }

const JsonNode& JsonNode::operator[](std::size_t r_index) const {
    if (!IsArray() || r_index >= GetBody()->count) return Missing();
    return GetBody()->Items()[r_index];
}

std::span<const JsonNode> JsonNode::Items() const {
    if (!IsArray()) return {};
    const Body& body = *GetBody();
    return {body.Items(), body.count};
}

std::span<JsonNode> JsonNode::Items() {
    if (!IsArray()) return {};
    Body& body = Changing();
    return {body.Items(), body.count};
}

std::string JsonNode::Value() const {
    if (IsObject() || IsArray()) return ToString();
    return std::string(LeafText());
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
            if (a->LeafText() != b->LeafText() || (r_strictKinds && a->GetKind() != b->GetKind())) return false;
            continue;
        }
        if (a->GetKind() != b->GetKind() || a->Count() != b->Count()) return false;
        if (a->IsObject()) {
            const std::span<const Member> ma = a->Members();
            const std::span<const Member> mb = b->Members();
            for (std::size_t i = 0; i < ma.size(); ++i) {
                if (ma[i].name != mb[i].name) return false;
                pending.emplace_back(&ma[i].node, &mb[i].node);
            }
        } else if (a->IsArray()) {
            const std::span<const JsonNode> ia = a->Items();
            const std::span<const JsonNode> ib = b->Items();
            for (std::size_t i = 0; i < ia.size(); ++i) pending.emplace_back(&ia[i], &ib[i]);
        }
    }
    return true;
}

}  // namespace JsonTree
