/*
 * Exercises the JSON tree type by itself: finding and replacing members, copying and moving nodes,
 * and building trees in place. A parsed tree keeps its nodes in blocks owned by its root, while
 * other trees are built on the heap, and the tests mix the two and let parts outlive the root they
 * came from. Long names and texts are used because they are stored outside the node, where a
 * mistake in ownership would show as a leak or a read of freed memory.
 */
#include "core/json/JsonNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JsonTree::JsonNode;
using JsonTree::JsonString;

TEST(JsonNodeTest, SettingAPresentMemberReplacesItInPlace) {
    JsonNode object = JsonNode::NewObject();
    for (int i = 0; i < 40; ++i) object.Set("m" + std::to_string(i), JsonNode::Number(std::int64_t{i}));
    // Both names exist already, so the count stays at 40 and each new value takes the old
    // position: m3 is still at index 3.
    object.Set("m3", JsonNode::Text("three"));
    object.Set("m30", JsonNode::Text("thirty"));
    ASSERT_EQ(object.Count(), 40u);
    EXPECT_EQ(object.Members()[3].name, "m3");
    EXPECT_EQ(object.Members()[3].node.Value(), "three");
    EXPECT_EQ(object.Members()[30].node.Value(), "thirty");
    // Every name must still be found after the replacements; m40 is the first one that was never
    // added.
    for (int i = 0; i < 40; ++i) EXPECT_NE(object.Find("m" + std::to_string(i)), nullptr);
    EXPECT_EQ(object.Find("m40"), nullptr);
}

TEST(JsonNodeTest, MissingMembersAndIndexesReadAsNone) {
    const JsonNode object = JsonNode::Parse(R"({"a":[1]})");
    // Looking up something missing neither throws nor adds it. The result is a none node with an
    // empty text, so lookups can be chained without checking each step.
    EXPECT_TRUE(object["b"].IsNone());
    EXPECT_EQ(object["b"].Value(), "");
    EXPECT_TRUE(object["a"][5].IsNone());
    EXPECT_TRUE(object["a"]["x"].IsNone());
    // A position on an object gives none although the object has a member, just as a name on an
    // array does above.
    EXPECT_TRUE(object[std::size_t{0}].IsNone());
    EXPECT_EQ(object["a"][std::size_t{0}].Value(), "1");
}

TEST(JsonNodeTest, AContainersValueTextIsItsRootFormText) {
    const JsonNode object = JsonNode::Parse(R"({"a":[1,true],"b":{"c":2}})");
    // The value text of an array quotes its leaves, so 1 and true become "1" and "true", while an
    // object keeps its number bare.
    EXPECT_EQ(object["a"].Value(), R"(["1","true"])");
    EXPECT_EQ(object["b"].Value(), R"({"c":2})");
}

TEST(JsonNodeTest, CopiesAreDeepAndMovesLeaveNone) {
    JsonNode original = JsonNode::Parse(R"({"a":{"b":[1,2]}})");
    JsonNode copy = original;
    // Changes a node two levels down, where a shallow copy would still share it with the original.
    copy.Find("a")->Set("b", JsonNode::Text("changed"));
    EXPECT_EQ(original.ToString(), R"({"a":{"b":[1,2]}})");
    EXPECT_EQ(copy.ToString(), R"({"a":{"b":"changed"}})");
    JsonNode moved = std::move(copy);
    EXPECT_TRUE(copy.IsNone());  // NOLINT: the moved-from state is specified
    EXPECT_EQ(copy.Count(), 0u);
    // Assigning a child to its own parent keeps the child.
    moved = std::move(*moved.Find("a"));
    EXPECT_EQ(moved.ToString(), R"({"b":"changed"})");
}

// A parsed tree lives in blocks owned by its root. What is changed, added or taken out afterwards
// must stay whole after the root is gone, and the root must free what was added (the sanitizer
// builds see leaks and reads of freed blocks).
TEST(JsonNodeTest, ParsedTreesCanBeChangedAndWhatIsTakenOutOutlivesThem) {
    const std::string longText = "a text long enough to be kept outside the node";
    // Declared outside the block below, so these three are still in use after root has been
    // destroyed.
    JsonNode taken;
    JsonNode copied;
    JsonNode grown;
    {
        JsonNode root = JsonNode::Parse(
            R"({"a":{"b":[1,2],"name long enough to be stored apart":"value long enough to be stored apart"},"c":"x"})");
        JsonNode* a = root.Find("a");
        ASSERT_NE(a, nullptr);
        // New and present names, past the size the parser gave the object, some long.
        for (int i = 0; i < 20; ++i) a->Set("added member number " + std::to_string(i), JsonNode::Text(longText));
        // Replaces a member with a tree that was parsed separately and so brings blocks of its
        // own. The number of members does not change.
        a->Set("b", JsonNode::Parse(R"([{"inner document":"kept by its own root"}])"));
        // Looked up after the new members were added, so the pointer is not held while the object
        // grows.
        JsonNode* b = a->Find("b");
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 10; ++i) b->Append(JsonNode::Number(std::int64_t{i}));
        root.Set("c", JsonNode::Text(longText));
        // Two members from the parser and twenty added ones; replacing b added none.
        EXPECT_EQ(a->Count(), 22u);
        EXPECT_EQ((*a)["added member number 19"].Value(), longText);
        EXPECT_EQ((*b)[std::size_t{0}]["inner document"].Value(), "kept by its own root");
        EXPECT_EQ(b->Count(), 11u);
        // A member renamed through the members' span.
        a->Members()[3].name = JsonString(std::string(30, 'n'));
        EXPECT_EQ(a->Members()[3].name, std::string(30, 'n'));

        // Taking the value out leaves its member in place with a none node, which is why the copy
        // still counts 22.
        taken = std::move(*a->Find("name long enough to be stored apart"));
        EXPECT_TRUE(a->Find("name long enough to be stored apart")->IsNone());
        copied = *a;
        // Taken after the copy above, so copied keeps its own b.
        grown = std::move(*b);
    }
    EXPECT_EQ(taken.Value(), "value long enough to be stored apart");
    EXPECT_EQ(copied.Count(), 22u);
    EXPECT_EQ(copied["added member number 0"].Value(), longText);
    EXPECT_EQ(grown.ToString(),
              R"([{"inner document":"kept by its own root"},"0","1","2","3","4","5","6","7","8","9"])");
}

TEST(JsonNodeTest, ParsedTreesMoveAsWholesAndGiveUpTheirChildren) {
    JsonNode outer = JsonNode::NewObject();
    // A parsed tree becomes a child of an object built on the heap, so moving the outer object has
    // to carry the inner blocks along.
    outer.Set("doc", JsonNode::Parse(R"({"x":{"y":"a text long enough to be kept apart"}})"));
    JsonNode moved = std::move(outer);
    EXPECT_EQ(moved["doc"]["x"]["y"].Value(), "a text long enough to be kept apart");
    // A parsed root replaced by one of its own children.
    JsonNode root = JsonNode::Parse(R"({"a":{"b":[1,{"c":"a text long enough to be kept apart"}]}})");
    // The child lies in the blocks of the root it replaces, so those must not be freed before its
    // content has been taken over.
    root = std::move(*root.Find("a"));
    EXPECT_EQ(root.ToString(), R"({"b":[1,{"c":"a text long enough to be kept apart"}]})");
    root = JsonNode::Parse("[1]");
    // ToString quotes the leaves of a root array, so the bare 1 comes back as "1".
    EXPECT_EQ(root.ToString(), R"(["1"])");
    // Names and texts copied out of a parsed tree.
    const JsonNode parsed = JsonNode::Parse(R"({"a name long enough to be kept apart":"v"})");
    JsonTree::JsonString name = parsed.Members()[0].name;
    JsonNode leaf = parsed.Members()[0].node;
    EXPECT_EQ(name, "a name long enough to be kept apart");
    EXPECT_EQ(leaf.Value(), "v");
}

// The in-place forms build the same tree as Set and Append, in a document's blocks or on the heap.
TEST(JsonNodeTest, TreesBuiltInPlaceEqualTreesBuiltFromNodes) {
    using Kind = JsonNode::Kind;
    const std::string longText = "a text long enough to be kept outside the node";
    // The reference tree, built from separate nodes with Set and Append.
    JsonNode expected = JsonNode::NewObject();
    expected.Set("a", JsonNode::Text(longText));
    expected.Set("b", JsonNode::Number(std::int64_t{7}));
    JsonNode list = JsonNode::NewArray();
    list.Append(JsonNode::Bool(true));
    JsonNode inner = JsonNode::NewObject();
    for (int i = 0; i < 12; ++i)
        inner.Set("member named " + std::to_string(i) + " at length", JsonNode::Text(longText));
    list.Append(std::move(inner));
    expected.Set("list", std::move(list));
    for (const bool inBlocks : {true, false}) {
        SCOPED_TRACE(inBlocks ? "document" : "heap");
        JsonNode built = inBlocks ? JsonNode::NewDocument(Kind::Object) : JsonNode::NewObject();
        // The first values for a and b are placeholders. Setting them again further down turns a
        // container into a leaf and must keep the order a, b, list that equality of the texts
        // depends on.
        built.SetLeaf("a", Kind::Text, "replaced in place");
        built.SetContainer("b", Kind::Array).AppendLeaf(Kind::Text, "replaced too");
        built.SetContainer("list", Kind::Array);
        built.SetLeaf("a", Kind::Text, longText);
        // A number leaf is given as text, and "7" has to equal the node made from the integer 7.
        built.SetLeaf("b", Kind::Number, "7");
        JsonNode& items = *built.Find("list");
        items.AppendLeaf(Kind::Bool, "true");
        // Returns the new container itself, so it can be filled where it stands instead of being
        // built apart and moved in.
        JsonNode& object = items.AppendContainer(Kind::Object);
        for (int i = 0; i < 12; ++i)
            object.SetLeaf("member named " + std::to_string(i) + " at length", Kind::Text, longText);
        EXPECT_TRUE(JsonNode::Equivalent(built, expected)) << built.ToString();
        EXPECT_EQ(built.ToString(), expected.ToString());
        // The copy is compared as well, so copying works the same from a document's blocks as from
        // the heap.
        const JsonNode copy = built;
        EXPECT_TRUE(JsonNode::Equivalent(copy, expected));
    }
}

}  // namespace
