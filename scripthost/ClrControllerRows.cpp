// The call table's rows of the script host, class key "IL.ClrController": "Load" ([0] assembly
// image, [1] symbols image or none), "CallFunction" ([0] class, [1] method, [2] instance or none,
// [3] arguments or none) and "Instantiate" ([0] class, [1] constructor arguments or none).
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/calltable/Parameter.h"
#include "scripthost/ClrController.h"

namespace GAME {
namespace {

using Args = std::span<const core::Value>;

core::Value Param(Args r_params, std::size_t r_index) { return InterClassHelperAdaptor::Arg(r_params, r_index); }

const CallTableRow g_load("IL.ClrController", "Load", [](const core::Value&, Args r_params) {
    IL::ClrController::Load(core::ConvertArgument<core::Bytes>(Param(r_params, 0)),
                            core::ConvertArgument<core::Bytes>(Param(r_params, 1)));
    return core::Value();
});

const CallTableRow g_callFunction("IL.ClrController", "CallFunction", [](const core::Value&, Args r_params) {
    return IL::ClrController::CallFunctionDynamic(core::ConvertArgument<std::string_view>(Param(r_params, 0)),
                                                  core::ConvertArgument<std::string_view>(Param(r_params, 1)),
                                                  Param(r_params, 2),
                                                  core::ConvertArgument<core::ObjectArray>(Param(r_params, 3)));
});

const CallTableRow g_instantiate("IL.ClrController", "Instantiate", [](const core::Value&, Args r_params) {
    return IL::ClrController::Instantiate(core::ConvertArgument<std::string_view>(Param(r_params, 0)),
                                          core::ConvertArgument<core::ObjectArray>(Param(r_params, 1)));
});

}  // namespace
}  // namespace GAME
