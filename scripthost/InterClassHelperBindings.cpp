// Call binding of GAME.InterClassHelper.RunMethod: the instance, the arguments and the result
// cross as the call table's values (ValueMarshal).
#include <optional>
#include <string>
#include <vector>

#include "core/calltable/InterClassHelper.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ScriptRoute.h"
#include "scripthost/ValueMarshal.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;

ManagedRef Run(std::string r_class_name, std::string r_method_name, ManagedRef r_instance, ManagedRef r_params) {
    return IL::ScriptRoute::Run([&]() -> ManagedRef {
        platform::clr::Domain& domain = IL::ClrController::appDomain();
        const core::Value instance = IL::ValueMarshal::ToHost(domain, platform::clr::Value(r_instance));
        std::vector<core::Value> params;
        if (r_params) {
            std::optional<std::vector<platform::clr::Value>> items = domain.ReadArray(r_params);
            if (items)
                for (const platform::clr::Value& item : *items)
                    params.push_back(IL::ValueMarshal::ToHost(domain, item));
        }
        InterClassHelper::Result answer = InterClassHelper::RunMethod(r_class_name, r_method_name, instance, params);
        if (!answer) return {};
        const platform::clr::Value result[] = {IL::ValueMarshal::ToManaged(domain, answer.result)};
        auto array = domain.NewArray(domain.FindType("System.Object"), result);
        if (!array) throw IL::ScriptException(array.error());
        return std::move(array).value();
    });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.InterClassHelper::Run", BindInternalCall<&Run>()},
};

}  // namespace
}  // namespace GAME
