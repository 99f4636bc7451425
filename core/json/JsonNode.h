#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/JsonString.h"
#include "core/json/TextPrivacy.h"

namespace JsonTree {

struct JsonMember;

// A node of a JSON tree: an object (members in insertion order, each name at most once), an array,
// or a leaf holding a text with its kind (text, number or truth value). A default-made node is
// none: what reading an absent member or index gives; its value text is empty.
//
// The text form is a file format of its own (see JsonWriter and JsonParser): the update state,
// the save files and the build configuration are stored in it.
//
// Copies are deep. Deeply nested trees are copied, written and destroyed without recursion, so a
// hostile text cannot exhaust the stack. Not thread-safe; a tree may be read by several threads
// when none changes it.
//
// A parsed tree lives in blocks owned by its root: nodes, children and long texts are placed one
// after another, and destroying the root frees the blocks instead of each node. Changing such a
// tree is allowed as with any other; what is taken out of it by a move is copied.
class JsonNode {
public:
    enum class Kind : std::uint8_t { None, Object, Array, Text, Number, Bool };

    using Member = JsonMember;

    JsonNode() noexcept;
    ~JsonNode();
    JsonNode(const JsonNode& r_other);
    JsonNode& operator=(const JsonNode& r_other);
    JsonNode(JsonNode&& r_other) noexcept;
    JsonNode& operator=(JsonNode&& r_other) noexcept;

    static JsonNode NewObject();
    static JsonNode NewArray();
    static JsonNode Text(std::string_view r_text);
    static JsonNode Number(std::int64_t r_value);
    static JsonNode Number(std::uint64_t r_value);
    static JsonNode Bool(bool r_value);
    // An empty object or array whose tree is kept in blocks of its own, as a parsed tree is: for
    // a large tree built with the in-place forms below and then written.
    static JsonNode NewDocument(Kind r_kind);

    // The none node, for readers that answer a reference.
    static const JsonNode& Missing();

    Kind GetKind() const { return static_cast<Kind>(m_cell.Tag()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsLeaf() const { return GetKind() >= Kind::Text; }

    // Members of an object or items of an array; 0 for other nodes.
    std::size_t Count() const;

    // --- objects ---
    // Sets the member, replacing the node of an existing one in place; the stored node. A none
    // node that is not an object becomes an empty object first.
    JsonNode& Set(std::string_view r_name, JsonNode r_node);
    const JsonNode* Find(std::string_view r_name) const;
    JsonNode* Find(std::string_view r_name);
    // The member's node, or the none node.
    const JsonNode& operator[](std::string_view r_name) const;
    std::span<const Member> Members() const;
    std::span<Member> Members();

    // --- arrays ---
    // Appends an item; the stored node. A none node becomes an empty array first.
    JsonNode& Append(JsonNode r_node);
    const JsonNode& operator[](std::size_t r_index) const;
    std::span<const JsonNode> Items() const;
    std::span<JsonNode> Items();

    // --- building in place ---
    // A leaf (Text, Number or Bool with its text) or an empty container (Object or Array), put
    // under the name as Set does or appended as Append does, made where this container keeps its
    // children: in a document's blocks when it has them. The stored node.
    JsonNode& SetLeaf(std::string_view r_name, Kind r_kind, std::string_view r_text);
    JsonNode& AppendLeaf(Kind r_kind, std::string_view r_text);
    JsonNode& SetContainer(std::string_view r_name, Kind r_kind);
    JsonNode& AppendContainer(Kind r_kind);

    // --- texts ---
    // The text of a leaf ("true"/"false" for truth values, the decimal text of a number), empty
    // for other nodes.
    std::string_view LeafText() const { return IsLeaf() ? m_cell.Text() : std::string_view(); }
    // What readers use: a leaf's text, the root-form JSON text of an object or array, "" for none.
    std::string Value() const;
    // The JSON text: root form for objects and arrays; a leaf as it stands inside an object
    // (quoted text, bare number or truth value); "" for none.
    std::string ToString() const;
    void WriteTo(std::string& r_out) const;

    // Parses a JSON text. None when the text holds no bracket at all. Throws JsonParseError; with
    // TextPrivacy::Secret its message never contains the text.
    static JsonNode Parse(std::string_view r_text, TextPrivacy r_privacy = TextPrivacy::Plain);

    // Equal structure, names and leaf texts; r_strictKinds also compares the kinds of leaves.
    static bool Equivalent(const JsonNode& r_a, const JsonNode& r_b, bool r_strictKinds = true);

private:
    friend class JsonParser;
    friend class JsonWriter;

    using Storage = detail::Cell::Storage;
    struct Body;
    class Blocks;

    JsonNode(Kind r_kind, std::string_view r_text);
    static JsonNode Container(Kind r_kind);
    Body* GetBody() const { return static_cast<Body*>(m_cell.Pointer()); }
    // Whether destroying this node has anything to free.
    bool OwnsMemory() const {
        const Storage storage = m_cell.GetStorage();
        return storage == Storage::HeapText || storage == Storage::HeapBody || storage == Storage::OwnerBody;
    }
    // The children for changing: a body in a document's blocks notes that its children may now
    // hold memory of their own.
    Body& Changing();
    Body& EnsureBody(Kind r_kind);
    void Release() noexcept;
    void TakeFrom(JsonNode& r_other) noexcept;
    void CopyFrom(const JsonNode& r_other);

    detail::Cell m_cell;
};

// A member of an object node.
struct JsonMember {
    JsonMember() = default;
    JsonMember(JsonString&& r_name, JsonNode&& r_node) : name(std::move(r_name)), node(std::move(r_node)) {}

    JsonString name;
    JsonNode node;
};

}  // namespace JsonTree
