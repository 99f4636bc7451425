#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridges/IBranchIOPlatform.h"
#include "core/json/JsonNode.h"
#include "listeners/IBranchIOListener.h"

namespace GAME {

// Deep links: the referring parameters of the links that led to the app, the initialisation
// parameters the plug-in reports (kept, and replayed to a listener registered later), and share
// links whose outcome reaches the same listener. The platform object comes from
// "GAMEPLATFORM.BranchIOInter" / "CreatePlatform" in OnInitialize. Operations run on the main
// thread; reports arrive on the plug-in's thread and reach the listener there (outside the lock).
class BranchIO {
public:
    static constexpr std::string_view CLASS_NAME = "GAMEPLATFORM.BranchIOInter";
    static constexpr std::int32_t NO_PLATFORM_ERROR = -10001;

    // One listener type, whoever implements it (an interpreted listener's adaptor among them).
    using Listener = IBranchIOListener;
    // Link parameters in the caller's order.
    using Params = std::vector<std::pair<std::string, std::string>>;

    BranchIO() = delete;

    static void OnInitialize();
    static void SetListener(std::shared_ptr<Listener> r_listener);
    // Never none: an empty object without a platform (logged) or when the plug-in's text is empty
    // or no JSON.
    static JsonTree::JsonNode GetFirstReferringParams();
    static JsonTree::JsonNode GetLatestReferringParams();
    static void CreateUrl(const std::string& r_identifier, const std::string& r_title, const std::string& r_description,
                          const std::string& r_imageUrl, const Params* r_params);

    // The callback path.
    static void OnInitializeCallback(const std::optional<std::string>& r_params);
    static void OnCreateUrlCallback(const std::string& r_url, const std::string& r_error, std::int32_t r_error_code);

    static void Reset();  // a fresh process (tests)

private:
    static JsonTree::JsonNode Referring(std::string_view r_operation,
                                        std::optional<std::string> (IBranchIOPlatform::*r_read)());
};

}  // namespace GAME
