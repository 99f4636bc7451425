// Fuzzes the lenient JSON reader and, through it, the host serializer and the number texts.
//
// Properties checked on every input:
// - parsing either succeeds or fails with the reader's own error, never anything else;
// - what was read, written and read again is the same tree (leaves of a root array come back as
//   texts), and writing it again gives the same text;
// - reading a record from the text either fails with a serializer error or gives a record whose
//   text reads back to a record with the same text (a fixed point after one write).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonConvert.h"
#include "core/json/JsonErrors.h"
#include "core/json/JsonNode.h"
#include "core/util/Array.h"
#include "core/util/DateTime.h"
#include "core/util/Dictionary.h"

namespace fuzzjson {

enum class Kind { Zero, One, Two, Eight = 8 };
JSON_ENUM(Kind, "Fuzz.Kind", Zero, One, Two, Eight)
enum Bits : unsigned { NoBits = 0, Low = 1, High = 2 };
JSON_FLAGS_ENUM(Bits, "Fuzz.Bits", NoBits, Low, High)

// Every default is the value a missing member leaves, so an empty text that is not written again
// reads back as what it was.
struct Leaf {
    std::string text;
    int number = 0;
    JSON_RECORD(Leaf, "Fuzz.Leaf", JSON_FIELD(text), JSON_FIELD(number))
};

struct Record {
    core::Dictionary<std::string, std::string> abVersions;
    std::string subver;
    int m_int = 0;
    std::int64_t m_long = 0;
    std::uint8_t m_byte = 0;
    double m_double = 0;
    float m_single = 0;
    bool m_bool = false;
    char16_t m_char = 0;
    core::DateTime m_when;
    std::optional<int> m_maybe;
    Kind m_kind = Kind::Zero;
    std::vector<std::string> m_texts;
    std::vector<Kind> m_kinds;
    core::Array<double> m_doubles;
    core::Dictionary<Kind, Leaf> m_byKind;
    core::Dictionary<Bits, int> m_byBits;
    core::Dictionary<int, std::vector<int>> m_byNumber;
    std::optional<Leaf> m_leaf;
    std::vector<Leaf> m_leaves;
    JsonTree::JsonNode m_node;
    JSON_RECORD(Record, "Fuzz.Record", JSON_FIELD(abVersions), JSON_FIELD(subver), JSON_FIELD(m_int),
                JSON_FIELD(m_long), JSON_FIELD(m_byte), JSON_FIELD(m_double), JSON_FIELD(m_single), JSON_FIELD(m_bool),
                JSON_FIELD(m_char), JSON_FIELD(m_when), JSON_FIELD(m_maybe), JSON_FIELD(m_kind), JSON_FIELD(m_texts),
                JSON_FIELD(m_kinds), JSON_FIELD(m_doubles), JSON_FIELD(m_byKind), JSON_FIELD(m_byBits),
                JSON_FIELD(m_byNumber), JSON_FIELD(m_leaf), JSON_FIELD(m_leaves), JSON_FIELD(m_node))
};

void CheckTreeRoundTrip(std::string_view r_text) {
    JsonTree::JsonNode first;
    try {
        first = JsonTree::JsonNode::Parse(r_text);
    } catch (const JsonTree::JsonParseError&) {
        return;
    }
    if (first.IsNone()) return;
    const std::string written = first.ToString();
    const JsonTree::JsonNode second = JsonTree::JsonNode::Parse(written);
    if (!JsonTree::JsonNode::Equivalent(first, second, first.IsObject())) std::abort();
    if (second.ToString() != written) std::abort();
}

void CheckRecordFixedPoint(std::string_view r_text) {
    std::optional<Record> first;
    try {
        first = JsonTree::JsonConvert::FromJson<Record>(r_text);
    } catch (const core::Exception&) {
        return;
    }
    if (!first) return;
    const std::string written = JsonTree::JsonConvert::ToJson(*first);
    const std::optional<Record> second = JsonTree::JsonConvert::FromJson<Record>(written);
    if (!second) std::abort();
    if (JsonTree::JsonConvert::ToJson(*second) != written) std::abort();
}

}  // namespace fuzzjson

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* r_data, std::size_t r_size) {
    const std::string_view text(reinterpret_cast<const char*>(r_data), r_size);
    fuzzjson::CheckTreeRoundTrip(text);
    fuzzjson::CheckRecordFixedPoint(text);
    return 0;
}
