/*
 * Downloads the config file into the storage root, deciphers it through the call table, parses the
 * JSON and puts the finished map into one shared state object. Reload is the way in and leaves the
 * work to Fetch; Get then reads from the map. The base address has to be set before Reload,
 * because Fetch builds the full address as it starts. Download, decipher and parse failures travel
 * as the task's value, so a caller checks the result and does not wait for a throw.
 */
#include "boot/HotfixConfigure.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "boot/services/Secret.h"
#include "content/download/Downloader.h"
#include "core/calltable/InterClassHelper.h"
#include "core/json/JsonNode.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "core/util/WholeFile.h"
#include "platform/clock/Clock.h"

namespace GAME {
namespace {

struct State {
    std::string url_download;
    // std::less<> lets Get look up a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> m_configures;
    // Stays here after it has completed; Reload asks IsCompleted to tell whether a new fetch may
    // take its place.
    std::optional<core::Task<std::exception_ptr>> running;
};

State& TheState() {
    static State state;
    return state;
}

std::exception_ptr Failure(std::string r_message) {
    return std::make_exception_ptr(core::Exception(std::move(r_message)));
}

using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;

// Deciphered with the content key through the call table; as read when the table declines.
Bytes Decipher(Bytes r_bytes) {
    const core::Value args[] = {core::Value(r_bytes), core::Value(Secret::secretName())};
    InterClassHelper::Result answer = InterClassHelper::RunMethod("VORODE.Encrypter", "Decrypt", {}, args);
    if (!answer.hit) return r_bytes;
    // A hit that yields something other than bytes is an error, unlike a miss; the throw ends in
    // Fetch's catch and becomes its failure value.
    Bytes result = answer.result.TryBytes();
    if (!result) throw core::Exception("VORODE.Encrypter.Decrypt gave no bytes");
    return result;
}

}  // namespace

const std::string& HotfixConfigure::url_download() { return TheState().url_download; }

void HotfixConfigure::SetUrlDownload(std::string r_url) { TheState().url_download = std::move(r_url); }

std::string HotfixConfigure::Get(std::string_view r_file_name) {
    const auto& configures = TheState().m_configures;
    auto found = configures.find(r_file_name);
    return found != configures.end() ? found->second : std::string();
}

void HotfixConfigure::ResetForTesting() { TheState() = State(); }

core::Task<std::exception_ptr> HotfixConfigure::Reload() {
    State& state = TheState();
    // Two fetches at once would download into the same local file.
    if (state.running && !state.running->IsCompleted()) return *state.running;
    state.running = Fetch();
    return *state.running;
}

core::Task<std::exception_ptr> HotfixConfigure::Fetch() {
    // The time in the query makes the address change with each millisecond, so a cache that goes
    // by address does not answer with an older copy.
    const std::int64_t stamp = platform::clock::UnixMilliseconds(platform::clock::Current().Now());
    const std::string address = url_download() + "/game_configs.cfg?t=" + std::to_string(stamp);
    const std::string path = VORODE::PathController::persistentDataPath() + "/game_configs.cfg";

    auto downloader = std::make_shared<Downloader>(address, path);
    if (std::exception_ptr error = co_await downloader->StartAsync())
        co_return Failure("下载" + address + "失败 , ex = " + core::ExceptionMessage(error));

    // Built apart and put in place only when whole: a failed fetch keeps the configs there are.
    std::map<std::string, std::string, std::less<>> configures;
    try {
        Bytes bytes = Decipher(std::make_shared<std::vector<std::uint8_t>>(core::WholeFile::Read(path)));
        // The view points into bytes and copies nothing, so bytes has to stay alive while the text
        // is parsed.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // The deciphered text may hold secrets: failures name its length only.
        JsonTree::JsonNode root = JsonTree::JsonNode::Parse(text, JsonTree::TextPrivacy::Secret);
        if (root.IsNone()) co_return Failure("初始化为json失败");
        for (const JsonTree::JsonNode::Member& member : root.Members())
            configures.insert_or_assign(std::string(member.name.View()), member.node.Value());
    } catch (...) {
        co_return Failure("读取" + path + "失败 , ex = " + core::ExceptionMessage(std::current_exception()));
    }
    // The whole map is replaced, so a name that the new file no longer has is gone afterwards and
    // Get answers "" for it.
    TheState().m_configures = std::move(configures);
    co_return nullptr;
}

}  // namespace GAME
