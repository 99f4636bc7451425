// Call bindings of GAME.GZIP: a blocking call on the caller's thread, bytes in and out.
#include <cstdint>
#include <optional>
#include <vector>

#include "content/archive/GZIP.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;

ManagedRef Ungzip(ManagedRef r_bytesToDecompress) {
    if (!r_bytesToDecompress) return {};
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    std::optional<std::vector<std::uint8_t>> input = domain.ReadBytes(r_bytesToDecompress);
    if (!input) return {};
    std::optional<std::vector<std::uint8_t>> output = GZIP::Ungzip(*input);
    if (!output) return {};
    return domain.NewBytes(*output);
}

const platform::clr::InternalCallRow g_ungzip{"GAME.GZIP::Ungzip", platform::clr::BindInternalCall<&Ungzip>()};

}  // namespace
}  // namespace GAME
