// Call binding of GAME.ServerUrlInfomation.TryGetValue: the member's copy travels as JSON text.
#include <optional>
#include <string>

#include "boot/ServerUrlInfomation.h"
#include "core/json/JsonNode.h"
#include "platform/clr/InternalCallTable.h"

namespace GAME {
namespace {

std::optional<std::string> ValueText(std::string r_key) {
    JsonTree::JsonNode value;
    if (!ServerUrlInfomation::TryGetValue(r_key, value)) return std::nullopt;
    return value.ToString();
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.ServerUrlInfomation::ValueText", BindInternalCall<&ValueText>()},
};

}  // namespace
}  // namespace GAME
