// JSON text and serializer throughput on an update-state-like document (a record whose map holds
// one MD5 text per asset bundle), and our parser beside RapidJSON and nlohmann/json on the same
// standard-JSON text.
//
//   build/bench/bench_json --benchmark_filter=Parse
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/json/JsonConvert.h"
#include "core/json/JsonNode.h"
#include "core/util/Dictionary.h"
#include "tests/support/UpdateStateSample.h"

namespace {

using UpdateState = testsupport::UpdateStateSample;
using testsupport::Md5Text;

// Every size shares the same fixed fields and 16 pack entries, so the text grows with r_members
// alone. Nothing here is random: the same count gives the same state on each run.
UpdateState MakeState(int r_members) {
    UpdateState state;
    for (int i = 0; i < r_members; ++i)
        state.abVersions.TryAdd("assets/bundles/ui/panel_" + std::to_string(i) + "_ab",
                                Md5Text(static_cast<std::uint64_t>(i)));
    // The complement keeps these seeds apart from the bundle seeds above: pack 0 takes 2^64 - 1
    // where bundle 0 takes 0.
    for (int i = 0; i < 16; ++i)
        state.qpVersions.TryAdd("pack" + std::to_string(i) + ".zip", Md5Text(~static_cast<std::uint64_t>(i)));
    state.unZipAssetStreamKey = "resources-2024.12.31-7";
    state.abFolder = "ab_20241231";
    state.subver = "1207";
    state.qpVersionKey = "qp-31";
    state.m_version = 120;
    state.m_names = {"main", "ui", "audio"};
    return state;
}

// Makes the text for a size once and hands the same string to each reader benchmark, which calls
// this ahead of its timed loop. The reference holds until a call with a new size, since growing
// the vector may move the strings it keeps.
const std::string& Text(int r_members) {
    static std::vector<std::pair<int, std::string>> cache;
    for (const auto& [members, text] : cache)
        if (members == r_members) return text;
    cache.emplace_back(r_members, JsonTree::JsonConvert::ToJson(MakeState(r_members)));
    return cache.back().second;
}

// The three sizes are ten times apart so that the linear fit has a range to work on. The fit takes
// its N from SetComplexityN, so a benchmark that applies this must set it.
void Sizes(benchmark::internal::Benchmark* r_bench) {
    r_bench->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

void BM_WriteUpdateState(benchmark::State& r_state) {
    const UpdateState state = MakeState(static_cast<int>(r_state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : r_state) {
        const std::string text = JsonTree::JsonConvert::ToJson(state);
        // Summed over the iterations, because SetBytesProcessed wants the total for the run and
        // not the size of one text.
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    r_state.SetComplexityN(r_state.range(0));
}
BENCHMARK(BM_WriteUpdateState)->Apply(Sizes);

void BM_ReadUpdateState(benchmark::State& r_state) {
    const std::string& text = Text(static_cast<int>(r_state.range(0)));
    for (auto _ : r_state) {
        auto state = JsonTree::JsonConvert::FromJson<UpdateState>(text);
        // The null test comes first because the size is read through the pointer. Comparing the
        // entry count makes a read that drops members show as an error and not as a fast result.
        if (!state || state->abVersions.size() != static_cast<std::size_t>(r_state.range(0)))
            r_state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(state);
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * text.size()));
    r_state.SetComplexityN(r_state.range(0));
}
BENCHMARK(BM_ReadUpdateState)->Apply(Sizes);

void BM_ParseOurs(benchmark::State& r_state) {
    const std::string& text = Text(static_cast<int>(r_state.range(0)));
    const auto members = static_cast<std::size_t>(r_state.range(0));
    for (auto _ : r_state) {
        JsonTree::JsonNode root = JsonTree::JsonNode::Parse(text);
        if (root["abVersions"].Count() != members) r_state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(root);
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * text.size()));
    r_state.SetComplexityN(r_state.range(0));
}
BENCHMARK(BM_ParseOurs)->Apply(Sizes);

void BM_ParseRapidJson(benchmark::State& r_state) {
    const std::string& text = Text(static_cast<int>(r_state.range(0)));
    const auto members = static_cast<rapidjson::SizeType>(r_state.range(0));
    for (auto _ : r_state) {
        // Made inside the loop, so setting up and freeing the document's memory counts in each
        // round, as it does for the other two parsers.
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        // The error test must come first: after a failed parse there is no object to look the
        // member up in, and RapidJSON asserts on that.
        if (document.HasParseError() || document["abVersions"].MemberCount() != members)
            r_state.SkipWithError("wrong result");
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * text.size()));
    r_state.SetComplexityN(r_state.range(0));
}
BENCHMARK(BM_ParseRapidJson)->Apply(Sizes);

void BM_ParseNlohmann(benchmark::State& r_state) {
    const std::string& text = Text(static_cast<int>(r_state.range(0)));
    for (auto _ : r_state) {
        // This parse throws on malformed text, so no error flag is tested. A missing "abVersions"
        // would be inserted as null, whose size is 0, and so fail the count below.
        nlohmann::json document = nlohmann::json::parse(text);
        if (document["abVersions"].size() != static_cast<std::size_t>(r_state.range(0)))
            r_state.SkipWithError("wrong result");
    }
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * text.size()));
    r_state.SetComplexityN(r_state.range(0));
}
BENCHMARK(BM_ParseNlohmann)->Apply(Sizes);

// A second standard document of a different shape: many small objects with numbers and truth
// values, where tokens outside quotation marks dominate.
const std::string& RecordsText() {
    static const std::string text = [] {
        std::string t = "[";
        for (int i = 0; i < 20000; ++i) {
            if (i > 0) t += ',';
            // For i = 1 this appends
            // {"id":7919,"name":"item1","enabled":true,"tags":["a","b"],"price":1}. The largest
            // id, 19999 * 7919 = 158372081, still fits an int.
            t += R"({"id":)" + std::to_string(i * 7919) + R"(,"name":"item)" + std::to_string(i) +
                 R"(","enabled":true,"tags":["a","b"],"price":)" + std::to_string(i % 1000) + "}";
        }
        return t + "]";
    }();
    return text;
}

// r_parse builds its tree, checks it and returns whether it was right. The tree is local to the
// callable, so its destruction is timed along with the parse.
template <class Parse>
void RunRecords(benchmark::State& r_state, Parse&& r_parse) {
    const std::string& text = RecordsText();
    for (auto _ : r_state)
        if (!r_parse(text)) r_state.SkipWithError("wrong result");
    r_state.SetBytesProcessed(static_cast<std::int64_t>(r_state.iterations() * text.size()));
}

void BM_ParseRecordsOurs(benchmark::State& r_state) {
    RunRecords(r_state, [](const std::string& r_text) {
        JsonTree::JsonNode root = JsonTree::JsonNode::Parse(r_text);
        // Record 19999 is the last one, so a parse that stopped early fails. The count is tested
        // first, which keeps the index in range.
        return root.Count() == 20000 && root[std::size_t{19999}]["tags"].Count() == 2;
    });
}
BENCHMARK(BM_ParseRecordsOurs)->Unit(benchmark::kMicrosecond);

void BM_ParseRecordsRapidJson(benchmark::State& r_state) {
    RunRecords(r_state, [](const std::string& r_text) {
        rapidjson::Document document;
        document.Parse(r_text.data(), r_text.size());
        return !document.HasParseError() && document.Size() == 20000 && document[19999]["tags"].Size() == 2;
    });
}
BENCHMARK(BM_ParseRecordsRapidJson)->Unit(benchmark::kMicrosecond);

void BM_ParseRecordsNlohmann(benchmark::State& r_state) {
    RunRecords(r_state, [](const std::string& r_text) {
        nlohmann::json document = nlohmann::json::parse(r_text);
        return document.size() == 20000 && document[19999]["tags"].size() == 2;
    });
}
BENCHMARK(BM_ParseRecordsNlohmann)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
