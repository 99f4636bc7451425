// Call bindings of the JSON parameters of GAME.PushNotification's local notifications and of
// GAME.BranchIO's referring parameters: the nodes travel as JSON text.
#include <cstdint>
#include <optional>
#include <string>

#include "bridges/BranchIO.h"
#include "bridges/ManagedFailure.h"
#include "bridges/PushNotification.h"
#include "core/json/JsonNode.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"

namespace GAME {
namespace {

bool NotificationDelayText(std::int32_t r_id, std::string r_title, std::string r_content, float r_delay,
                           std::optional<std::string> r_params) {
    std::optional<JsonTree::JsonNode> params;
    if (r_params) {
        try {
            params = JsonTree::JsonNode::Parse(*r_params);
        } catch (const std::exception& e) {
            throw platform::clr::ManagedThrow::Argument(std::string("GAME.PushNotification: ") + e.what());
        }
    }
    return GAMEPLATFORM::ForManaged([&] {
        return PushNotification::NotificationDelay(r_id, r_title, r_content, r_delay, params ? &*params : nullptr);
    });
}

std::string ReferringText(bool r_first) {
    return GAMEPLATFORM::ForManaged([&] {
        return (r_first ? BranchIO::GetFirstReferringParams() : BranchIO::GetLatestReferringParams()).ToString();
    });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.PushNotification::NotificationDelayText", BindInternalCall<&NotificationDelayText>()},
    {"GAME.BranchIO::ReferringText", BindInternalCall<&ReferringText>()},
};

}  // namespace
}  // namespace GAME
