#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonNode.h"

namespace GAME {

// The game servers' two small records, once deciphered: the seed (where the content lies, whether
// bundle updates are on, the current app and content versions) and the sub-version file (the
// service addresses and the room servers' UDP endpoints). Every top-level member of both is kept
// in a raw map for the interpreted game code. The boot reads the files; the game code reads the
// properties. Static, for the whole run; main thread only.
class ServerUrlInfomation {
public:
    ServerUrlInfomation() = delete;

    // One room-server endpoint.
    class UDPUrl {
    public:
        UDPUrl() = default;
        const std::string& url() const { return m_url; }
        void SetUrl(std::string r_url) { m_url = std::move(r_url); }
        std::int32_t port() const { return m_port; }
        void SetPort(std::int32_t r_port) { m_port = r_port; }

    private:
        std::string m_url;
        std::int32_t m_port = 0;
    };
    using Texts = std::shared_ptr<std::vector<std::string>>;
    using Endpoints = std::shared_ptr<std::vector<UDPUrl>>;

    // Reads a seed. True when it has a non-empty "downloadAB" and "downloadABFolder"; a text that
    // is no JSON object is logged (its failure's message) and answers false. Properties set before
    // the failing step keep their new values.
    static bool Load(std::string_view r_json);
    // Reads a sub-version file. True when it was read and "apiUrls" holds at least one address;
    // the other arrays and the raw map are set either way. A text that is no JSON, or a listed
    // member that is present but no array, is logged and answers false.
    static bool LoadUrls(std::string_view r_json);
    // A fresh copy of the raw map's object or array under r_key (written as JSON text and parsed
    // again). False, and none, for a missing key and a single text, number or truth value.
    static bool TryGetValue(std::string_view r_key, JsonTree::JsonNode& r_value);

    static const std::string& downloadAB() { return State().downloadAB; }
    static void SetDownloadAB(std::string r_value) { State().downloadAB = std::move(r_value); }
    static const std::string& downloadABFolder() { return State().downloadABFolder; }
    static void SetDownloadABFolder(std::string r_value) { State().downloadABFolder = std::move(r_value); }
    static const std::string& subver() { return State().subver; }
    static void SetSubver(std::string r_value) { State().subver = std::move(r_value); }
    static const std::string& downloadAddress() { return State().downloadAddress; }
    static void SetDownloadAddress(std::string r_value) { State().downloadAddress = std::move(r_value); }
    static const std::string& versionCode() { return State().versionCode; }
    static void SetVersionCode(std::string r_value) { State().versionCode = std::move(r_value); }
    static bool abUpdateEnable() { return State().abUpdateEnable; }
    static void SetAbUpdateEnable(bool r_value) { State().abUpdateEnable = r_value; }

    // None until a sub-version file was read.
    static const Texts& apiUrls() { return State().apiUrls; }
    static const Texts& loginUrls() { return State().loginUrls; }
    static const Texts& affPixelUrls() { return State().affPixelUrls; }
    static const Texts& affOappUrls() { return State().affOappUrls; }
    static const Texts& affDownUrls() { return State().affDownUrls; }
    static const Endpoints& roomUrls() { return State().roomUrls; }
    static void SetApiUrls(Texts r_value) { State().apiUrls = std::move(r_value); }
    static void SetLoginUrls(Texts r_value) { State().loginUrls = std::move(r_value); }
    static void SetAffPixelUrls(Texts r_value) { State().affPixelUrls = std::move(r_value); }
    static void SetAffOappUrls(Texts r_value) { State().affOappUrls = std::move(r_value); }
    static void SetAffDownUrls(Texts r_value) { State().affDownUrls = std::move(r_value); }
    static void SetRoomUrls(Endpoints r_value) { State().roomUrls = std::move(r_value); }

    // Back to the initial values (tests).
    static void ResetForTesting() { State() = Fields(); }

private:
    struct Fields {
        std::string downloadAB;
        std::string downloadABFolder;
        std::string subver;
        std::string downloadAddress;
        std::string versionCode;
        bool abUpdateEnable = true;
        Texts apiUrls;
        Texts loginUrls;
        Texts affPixelUrls;
        Texts affOappUrls;
        Texts affDownUrls;
        Endpoints roomUrls;
        std::map<std::string, JsonTree::JsonNode, std::less<>> m_values;
    };
    static Fields& State();
};

}  // namespace GAME
