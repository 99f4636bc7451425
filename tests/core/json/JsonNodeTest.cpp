#include "core/json/JsonNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JsonTree::JsonNode;

TEST(JsonNodeTest, SettingAPresentMemberReplacesItInPlace) {
    JsonNode object = JsonNode::NewObject();
    for (int i = 0; i < 40; ++i) object.Set("m" + std::to_string(i), JsonNode::Number(std::int64_t{i}));
    object.Set("m3", JsonNode::Text("three"));
    object.Set("m30", JsonNode::Text("thirty"));
    ASSERT_EQ(object.Count(), 40u);
    EXPECT_EQ(object.Members()[3].name, "m3");
    EXPECT_EQ(object.Members()[3].node.Value(), "three");
    EXPECT_EQ(object.Members()[30].node.Value(), "thirty");
    for (int i = 0; i < 40; ++i) EXPECT_NE(object.Find("m" + std::to_string(i)), nullptr);
    EXPECT_EQ(object.Find("m40"), nullptr);
}

TEST(JsonNodeTest, MissingMembersAndIndexesReadAsNone) {
    const JsonNode object = JsonNode::Parse(R"({"a":[1]})");
    EXPECT_TRUE(object["b"].IsNone());
    EXPECT_EQ(object["b"].Value(), "");
    EXPECT_TRUE(object["a"][5].IsNone());
    EXPECT_TRUE(object["a"]["x"].IsNone());
    EXPECT_TRUE(object[std::size_t{0}].IsNone());
    EXPECT_EQ(object["a"][std::size_t{0}].Value(), "1");
}

TEST(JsonNodeTest, AContainersValueTextIsItsRootFormText) {
    const JsonNode object = JsonNode::Parse(R"({"a":[1,true],"b":{"c":2}})");
    EXPECT_EQ(object["a"].Value(), R"(["1","true"])");
    EXPECT_EQ(object["b"].Value(), R"({"c":2})");
}

TEST(JsonNodeTest, CopiesAreDeepAndMovesLeaveNone) {
    JsonNode original = JsonNode::Parse(R"({"a":{"b":[1,2]}})");
    JsonNode copy = original;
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

}  // namespace
