#include "core/json/JsonParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>

#include "core/json/JsonErrors.h"
#include "core/json/JsonNode.h"

namespace {

using JsonTree::JsonNode;
using JsonTree::JsonParseError;
using Kind = JsonTree::JsonNode::Kind;

struct ParseCase {
    const char* name;
    std::string text;
    std::string written;  // the parsed tree written back
};

// What the lenient reader makes of well-formed and odd texts, shown as the tree written back.
TEST(JsonParserTest, ReadsTextsAsTheFormatPrescribes) {
    const ParseCase cases[] = {
        {"element kinds", R"({"a":1,"b":"1","c":null,"d":tRuE,"e":false,"f":1.5,"g":word})",
         R"({"a":1,"b":"1","c":"","d":true,"e":false,"f":"1.5","g":"word"})"},
        {"canonical integers", R"([007,-0,+5,18446744073709551615,-9223372036854775808])",
         R"(["7","0","5","18446744073709551615","-9223372036854775808"])"},
        {"integers beyond 64 bits stay texts", R"({"a":18446744073709551616,"b":-9223372036854775809})",
         R"({"a":"18446744073709551616","b":"-9223372036854775809"})"},
        {"line break inside quotes is dropped", "{\"a\":\"x\ny\r\nz\"}", R"({"a":"xyz"})"},
        {"white space and line breaks between tokens", "{\n  \"a\" : [ 1 , 2 ] ,\r\n\t\"b\":{}\n}",
         R"({"a":[1,2],"b":{}})"},
        {"escapes", R"({"a":"\"\\\/\b\f\n\r\t\q\u4e2D"})", "{\"a\":\"\\\"\\\\/\\b\\f\\n\\r\\tq\u4E2D\"}"},
        {"surrogate pair and lone surrogates", R"(["\ud83d\ude00","\ud83dx","\ude00"])",
         "[\"\U0001F600\",\"\uFFFDx\",\"\uFFFD\"]"},
        {"duplicate member replaced in place", R"({"a":1,"b":2,"a":{"c":3}})", R"({"a":{"c":3},"b":2})"},
        {"names are trimmed", "{\" a \":1,\"\u3000b\u00A0\":2}", R"({"a":1,"b":2})"},
        {"quoted empty name is a name", R"({"":1,"x":{"":{"":"v"}}})", R"({"":1,"x":{"":{"":"v"}}})"},
        {"quoted empty texts are kept", R"(["","x",""])", R"(["","x",""])"},
        {"quoted empty member is kept before a comma", R"({"a":"","b":""})", R"({"a":"","b":""})"},
        {"empty unquoted elements are skipped", "[1,,2,]", R"(["1","2"])"},
        {"bracket kinds are not matched", R"({"a":[1,2},"b":3])", R"({"a":[1,2],"b":3})"},
        {"backslash outside quotes skips a character", R"({"a":1\x,"b":\"2})", R"({"a":1,"b":2})"},
        {"text after a quoted token joins it", R"({"a":"x"y})", R"({"a":"xy"})"},
        {"unnamed container in an object is dropped", R"({"a":1,{"b":2},"c":3})", R"({"a":1,"c":3})"},
        {"a name before an array item is ignored", R"(["n":1])", R"(["1"])"},
        {"trailing characters are ignored", R"({"a":1} tail)", R"({"a":1})"},
        {"a trailing container becomes the result", R"({"a":1}{"b":2})", R"({"b":2})"},
        {"an unclosed root is the result", R"({"a":{"b":1})", R"({"a":{"b":1}})"},
        {"the innermost open container is the result", R"({"a":{"b":1)", R"({})"},
        {"non-ASCII and control characters pass", "{\"\u540D\":\"\x01\u00E9\"}", "{\"\u540D\":\"\x01\u00E9\"}"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonNode::Parse(c.text).ToString(), c.written);
    }
}

TEST(JsonParserTest, LeafKindsFollowTheTokenAndItsQuotes) {
    const JsonNode root = JsonNode::Parse(R"({"a":1,"b":"1","c":null,"d":tRuE,"e":1.5})");
    EXPECT_EQ(root["a"].GetKind(), Kind::Number);
    EXPECT_EQ(root["b"].GetKind(), Kind::Text);
    EXPECT_EQ(root["c"].GetKind(), Kind::Text);
    EXPECT_EQ(root["d"].GetKind(), Kind::Bool);
    EXPECT_EQ(root["e"].GetKind(), Kind::Text);
    EXPECT_EQ(root["a"].Value(), "1");
    EXPECT_EQ(root["b"].Value(), "1");
    EXPECT_EQ(root["c"].Value(), "");
    EXPECT_EQ(root["d"].Value(), "true");
}

TEST(JsonParserTest, AnElementWithoutAnyNameIsKeptUnderANewGuid) {
    const JsonNode root = JsonNode::Parse(R"({"a":1,2,"b":3})");
    ASSERT_EQ(root.Count(), 3u);
    const std::string generated = root.Members()[1].name.Str();
    EXPECT_TRUE(
        std::regex_match(generated, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << generated;
    EXPECT_EQ(root.Members()[1].node.Value(), "2");
    EXPECT_NE(JsonTree::JsonParser::NewGuidText(), JsonTree::JsonParser::NewGuidText());
}

TEST(JsonParserTest, TextsWithoutBracketsGiveNone) {
    for (const char* text : {"", "5", "\"abc\"", "true", "   "}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(JsonNode::Parse(text).IsNone());
    }
}

TEST(JsonParserTest, FailuresCarryThePlatformMessages) {
    const auto messageOf = [](std::string_view r_text, JsonTree::TextPrivacy r_privacy) {
        try {
            JsonNode::Parse(r_text, r_privacy);
        } catch (const JsonParseError& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    using JsonTree::TextPrivacy;
    EXPECT_EQ(messageOf("[1,2]]", TextPrivacy::Plain), "JSON Parse: Too many closing brackets: [1,2]]");
    EXPECT_EQ(messageOf("]", TextPrivacy::Plain), "JSON Parse: Too many closing brackets: ]");
    EXPECT_EQ(messageOf(R"({"a":"open)", TextPrivacy::Plain), "JSON Parse: Quotation marks seems to be messed up.");
    EXPECT_EQ(messageOf(R"({"a":"x\)", TextPrivacy::Plain), "JSON Parse: Quotation marks seems to be messed up.");
    EXPECT_EQ(messageOf("abc,{}", TextPrivacy::Plain), "Object reference not set to an instance of an object.");
    EXPECT_EQ(messageOf(R"({}"x",)", TextPrivacy::Plain), "Object reference not set to an instance of an object.");
    EXPECT_EQ(messageOf(R"({"a":"\u12"})", TextPrivacy::Plain), "JSON Parse: Bad unicode escape.");
    // A secret text never reaches the message, only its length.
    EXPECT_EQ(messageOf(R"({"m_secret":"seed-key-42"}})", TextPrivacy::Secret),
              "JSON Parse: Too many closing brackets: [hidden: 27 bytes]");
}

// Well-formed standard JSON reads like a conforming reader reads it (texts for numbers that are
// not 64-bit integers, the empty text for null).
TEST(JsonParserTest, StandardJsonReadsLikeAConformingParser) {
    const char* documents[] = {
        R"({"abVersions":{"ui/main_ab":"0123456789ABCDEF0123456789ABCDEF","a b":"x"},"subver":"12","n":[1,2.5,-3e2,true,false,null]})",
        R"([{"k":"\u00e9\u4e2d\ud83d\ude00"},[[]],{},"",0,-0.0,1E+2])",
        R"({"nested":{"deeper":{"deepest":[{"x":1},{"y":[2,[3,[4]]]}]}}})",
        "{\"tabs\":\"a\\tb\",\"slash\":\"\\/\",\"quote\":\"\\\"\"}",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        const JsonNode ours = JsonNode::Parse(document);
        const nlohmann::ordered_json oracle = nlohmann::ordered_json::parse(document);
        std::function<void(const JsonNode&, const nlohmann::ordered_json&)> compare =
            [&](const JsonNode& r_node, const nlohmann::ordered_json& r_json) {
                if (r_json.is_object()) {
                    ASSERT_TRUE(r_node.IsObject());
                    ASSERT_EQ(r_node.Count(), r_json.size());
                    std::size_t i = 0;
                    for (const auto& [key, value] : r_json.items()) {
                        EXPECT_EQ(r_node.Members()[i].name, key);
                        compare(r_node.Members()[i].node, value);
                        ++i;
                    }
                } else if (r_json.is_array()) {
                    ASSERT_TRUE(r_node.IsArray());
                    ASSERT_EQ(r_node.Count(), r_json.size());
                    for (std::size_t i = 0; i < r_json.size(); ++i) compare(r_node.Items()[i], r_json[i]);
                } else if (r_json.is_string()) {
                    EXPECT_EQ(r_node.GetKind(), Kind::Text);
                    EXPECT_EQ(r_node.Value(), r_json.get<std::string>());
                } else if (r_json.is_boolean()) {
                    EXPECT_EQ(r_node.GetKind(), Kind::Bool);
                    EXPECT_EQ(r_node.Value(), r_json.get<bool>() ? "true" : "false");
                } else if (r_json.is_null()) {
                    EXPECT_EQ(r_node.Value(), "");
                } else if (r_json.is_number_integer()) {
                    EXPECT_EQ(r_node.GetKind(), Kind::Number);
                    EXPECT_EQ(r_node.Value(), r_json.dump());
                } else {
                    EXPECT_EQ(std::stod(r_node.Value()), r_json.get<double>());
                }
            };
        compare(ours, oracle);
    }
}

TEST(JsonParserTest, WritingWhatWasReadReadsBackTheSameTree) {
    const char* texts[] = {
        R"({"a":[1,"2",true,{"b":null}],"":{"":""},"c":"x\ty\"z\\"})",
        R"([1,[2,[3,"4"]],{"k":[true]}])",
        "{\"u\":\"\\u0001\\u001f\u00e9\"}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const JsonNode first = JsonNode::Parse(text);
        const JsonNode second = JsonNode::Parse(first.ToString());
        // Leaves of a root array come back as texts; everything else keeps its kind.
        EXPECT_TRUE(JsonNode::Equivalent(first, second, first.IsObject()));
        EXPECT_EQ(second.ToString(), first.ToString());
    }
}

TEST(JsonParserTest, DeeplyNestedTextsParseWithoutExhaustingTheStack) {
    constexpr int kDepth = 100000;
    const std::string text = std::string(kDepth, '[') + std::string(kDepth, ']');
    const JsonNode root = JsonNode::Parse(text);
    EXPECT_EQ(root.ToString(), text);
    const std::string unclosed = std::string(kDepth, '{') + "\"a\":[";
    EXPECT_TRUE(JsonNode::Parse(unclosed).IsArray());
}

TEST(JsonParserTest, ABareValueParseGivesTheTokenAsALeaf) {
    EXPECT_EQ(JsonTree::JsonParser::Parse("\"abc\"", JsonTree::TextPrivacy::Plain, true).GetKind(), Kind::Text);
    EXPECT_EQ(JsonTree::JsonParser::Parse("42", JsonTree::TextPrivacy::Plain, true).GetKind(), Kind::Number);
    EXPECT_TRUE(JsonTree::JsonParser::Parse("", JsonTree::TextPrivacy::Plain, true).IsNone());
    EXPECT_TRUE(JsonTree::JsonParser::Parse("[1]", JsonTree::TextPrivacy::Plain, true).IsArray());
}

}  // namespace
