#include "core/json/JsonWriter.h"

#include <gtest/gtest.h>

#include "core/json/JsonNode.h"

namespace {

using JsonTree::JsonNode;

JsonNode Object(std::initializer_list<std::pair<const char*, JsonNode>> r_members) {
    JsonNode node = JsonNode::NewObject();
    for (const auto& [name, value] : r_members) node.Set(name, value);
    return node;
}

JsonNode Array(std::initializer_list<JsonNode> r_items) {
    JsonNode node = JsonNode::NewArray();
    for (const JsonNode& item : r_items) node.Append(item);
    return node;
}

TEST(JsonWriterTest, EscapesOnlyQuotesBackslashesAndFiveControlCharacters) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"a\"b\nc", R"({"t":"a\"b\nc"})"},
        {"back\\slash", R"({"t":"back\\slash"})"},
        {"\b\t\f\r", R"({"t":"\b\t\f\r"})"},
        {"\u4E2D\u6587", "{\"t\":\"\u4E2D\u6587\"}"},
        {"\x01\x1F\x7F", "{\"t\":\"\x01\x1F\x7F\"}"},
        {"a/b", R"({"t":"a/b"})"},
        {"", R"({"t":""})"},
    };
    for (const auto& c : cases) EXPECT_EQ(Object({{"t", JsonNode::Text(c.text)}}).ToString(), c.written);
    EXPECT_EQ(Object({{"\u540D\"", JsonNode::Number(std::int64_t{1})}}).ToString(), "{\"\u540D\\\"\":1}");
}

TEST(JsonWriterTest, LeavesOfTheRootArrayAreQuotedAndNestedLeavesKeepTheirKind) {
    const JsonNode number = JsonNode::Number(std::int64_t{2});
    const JsonNode truth = JsonNode::Bool(true);
    const JsonNode text = JsonNode::Text("x");
    EXPECT_EQ(Array({number, truth, text}).ToString(), R"(["2","true","x"])");
    EXPECT_EQ(Object({{"e", number}, {"b", truth}, {"s", text}}).ToString(), R"({"e":2,"b":true,"s":"x"})");
    EXPECT_EQ(Object({{"a", Array({number, truth, text})}}).ToString(), R"({"a":[2,true,"x"]})");
    // Arrays inside the root array are in root form too, down to the first object.
    EXPECT_EQ(Array({Array({number}), Object({{"e", number}})}).ToString(), R"([["2"],{"e":2}])");
    EXPECT_EQ(Array({Array({number, truth, Array({truth})})}).ToString(), R"([["2","true",["true"]]])");
    EXPECT_EQ(Array({Object({{"a", Array({number, Array({truth})})}})}).ToString(), R"([{"a":[2,[true]]}])");
    EXPECT_EQ(JsonNode::NewObject().ToString(), "{}");
    EXPECT_EQ(JsonNode::NewArray().ToString(), "[]");
    EXPECT_EQ(Array({JsonNode::NewArray(), JsonNode::NewObject()}).ToString(), "[[],{}]");
    // A leaf on its own is written as it stands inside an object; none writes nothing.
    EXPECT_EQ(text.ToString(), "\"x\"");
    EXPECT_EQ(number.ToString(), "2");
    EXPECT_EQ(JsonNode().ToString(), "");
    EXPECT_EQ(Object({{"n", JsonNode()}}).ToString(), R"({"n":""})");
}

TEST(JsonWriterTest, DeepNestingIsWrittenCopiedAndFreedWithoutRecursion) {
    constexpr int kDepth = 100000;
    JsonNode root = JsonNode::NewArray();
    JsonNode* current = &root;
    for (int i = 0; i < kDepth; ++i) current = &current->Append(JsonNode::NewArray());
    const std::string text = root.ToString();
    EXPECT_EQ(text, std::string(kDepth + 1, '[') + std::string(kDepth + 1, ']'));
    const JsonNode copy = root;
    EXPECT_TRUE(JsonNode::Equivalent(copy, root));
}

}  // namespace
