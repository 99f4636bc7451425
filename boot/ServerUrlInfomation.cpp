#include "boot/ServerUrlInfomation.h"

#include <charconv>
#include <exception>

#include "boot/services/NativeConfig.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using JsonTree::JsonNode;

// Reads a leaf's text (a leading '+' allowed) as a whole number of T: errc() when it reads
// whole, result_out_of_range when it does not fit T, another error when it is no number.
template <class T>
std::errc ReadWhole(std::string_view r_text, T& r_value) {
    if (!r_text.empty() && r_text.front() == '+') r_text.remove_prefix(1);
    auto [end, error] = std::from_chars(r_text.data(), r_text.data() + r_text.size(), r_value);
    return error == std::errc() && end != r_text.data() + r_text.size() ? std::errc::invalid_argument : error;
}

// A leaf's text as a whole number; 0 for what does not read as one (a word, "1.5", none).
std::int64_t WholeNumber(const JsonNode& r_node) {
    std::int64_t value = 0;
    return ReadWhole(r_node.LeafText(), value) == std::errc() ? value : 0;
}

// A room's port: a whole number that fits 32 bits (0 when missing or no number); a number beyond
// 32 bits fails the file rather than wrap round to some other port.
std::int32_t PortOf(const JsonNode& r_node) {
    std::int32_t value = 0;
    const std::errc read = ReadWhole(r_node.LeafText(), value);
    if (read == std::errc::result_out_of_range)
        throw core::Exception("\"p\" " + std::string(r_node.LeafText()) + " is out of range for a port");
    return read == std::errc() ? value : 0;
}

// The member's array; an empty one for a missing member; a member of another kind throws.
const JsonNode& ArrayMember(const JsonNode& r_root, std::string_view r_name, JsonNode& r_empty) {
    const JsonNode* member = r_root.Find(r_name);
    if (member == nullptr || member->IsNone()) return r_empty;
    if (!member->IsArray()) throw core::Exception("\"" + std::string(r_name) + "\" is not an array");
    return *member;
}

// A member read as text: a leaf's text, the empty text when missing; an object or an array in
// its place makes the record invalid.
std::string TextOf(const JsonNode* r_member, std::string_view r_name) {
    if (r_member == nullptr) return {};
    if (r_member->IsObject() || r_member->IsArray())
        throw core::Exception("\"" + std::string(r_name) + "\" is not a text");
    return r_member->Value();
}

ServerUrlInfomation::Texts TextsOf(const JsonNode& r_array) {
    auto texts = std::make_shared<std::vector<std::string>>();
    texts->reserve(r_array.Count());
    for (const JsonNode& item : r_array.Items()) texts->push_back(item.Value());
    return texts;
}

}  // namespace

ServerUrlInfomation::Fields& ServerUrlInfomation::State() {
    static Fields fields;
    return fields;
}

bool ServerUrlInfomation::Load(std::string_view r_json) {
    Fields& state = State();
    try {
        JsonNode seed = JsonNode::Parse(r_json);
        if (!seed.IsObject()) throw core::Exception("the seed is not a JSON object");
        auto text = [&](std::string_view r_name) { return TextOf(seed.Find(r_name), r_name); };
        state.downloadAB = text("downloadAB");
        if (state.downloadAB.empty()) return false;
        state.downloadABFolder = text("downloadABFolder");
        if (state.downloadABFolder.empty()) return false;
        state.subver = text("subver");
        // A prefixed member wins whenever it is there, even empty.
        const std::string& prefix = NativeConfig::instance().prefix();
        auto prefixed = [&](std::string_view r_name) {
            const std::string own = std::string(r_name) + prefix;
            return seed.Find(own) != nullptr ? text(own) : text(r_name);
        };
        state.downloadAddress = prefixed("downloadAddress");
        state.versionCode = prefixed("versionCode");
        const JsonNode* updates = seed.Find("ab_andr");
        state.abUpdateEnable = updates == nullptr || WholeNumber(*updates) != 0;
        state.m_values.clear();
        for (const JsonNode::Member& member : seed.Members())
            state.m_values.insert_or_assign(std::string(member.name.View()), member.node);
    } catch (...) {
        platform::log::Error(core::ExceptionMessage(std::current_exception()));
        return false;
    }
    try {
        if (!state.m_values.contains("test_mode_client")) {
            InterClassHelper::Result answer = InterClassHelper::RunMethod("GAME.NativeConfig", "IsTestMode", {}, {});
            if (const bool* testMode = answer.hit ? answer.result.TryGet<bool>() : nullptr) {
                JsonNode entry = JsonNode::NewObject();
                entry.Set("test_mode_client", JsonNode::Bool(*testMode));
                state.m_values.insert_or_assign("test_mode_client", std::move(entry));
            }
        }
    } catch (...) {
        // The test-mode entry is a convenience for the game code; a seed without it still counts.
    }
    return true;
}

bool ServerUrlInfomation::LoadUrls(std::string_view r_json) {
    Fields& state = State();
    try {
        JsonNode file = JsonNode::Parse(r_json);
        if (!file.IsObject()) throw core::Exception("the sub-version file is not a JSON object");
        struct Listed {
            const char* name;
            Texts Fields::*field;
        };
        static constexpr Listed kListed[] = {{"apiUrls", &Fields::apiUrls},
                                             {"loginUrls", &Fields::loginUrls},
                                             {"affPixelUrls", &Fields::affPixelUrls},
                                             {"affOappUrls", &Fields::affOappUrls},
                                             {"affDownUrls", &Fields::affDownUrls}};
        JsonNode empty = JsonNode::NewArray();
        for (const Listed& listed : kListed) {
            state.*listed.field = TextsOf(ArrayMember(file, listed.name, empty));
            if (file.Find(listed.name) == nullptr) file.Set(listed.name, JsonNode::NewArray());
        }
        auto rooms = std::make_shared<std::vector<UDPUrl>>();
        for (const JsonNode& item : ArrayMember(file, "roomUrls", empty).Items()) {
            UDPUrl& room = rooms->emplace_back();
            room.SetUrl(item["h"].Value());
            room.SetPort(PortOf(item["p"]));
        }
        state.roomUrls = std::move(rooms);
        if (file.Find("roomUrls") == nullptr) file.Set("roomUrls", JsonNode::NewArray());
        for (const JsonNode::Member& member : file.Members())
            state.m_values.insert_or_assign(std::string(member.name.View()), member.node);
    } catch (...) {
        platform::log::Error(core::ExceptionMessage(std::current_exception()));
        return false;
    }
    return state.apiUrls && !state.apiUrls->empty();
}

bool ServerUrlInfomation::TryGetValue(std::string_view r_key, JsonNode& r_value) {
    r_value = JsonNode();
    const Fields& state = State();
    auto found = state.m_values.find(r_key);
    if (found == state.m_values.end() || !(found->second.IsObject() || found->second.IsArray())) return false;
    r_value = JsonNode::Parse(found->second.ToString());
    return true;
}

}  // namespace GAME
