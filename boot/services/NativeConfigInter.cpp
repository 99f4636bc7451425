#include "boot/services/NativeConfigInter.h"

#include "boot/services/SecretInter.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAME {
namespace {

const CallTableRow g_getValue("GAME.NativeConfig", "GetValue",
                              [](const core::Value&, auto) { return core::Value(NativeConfigInter::GetValue()); });
const CallTableRow g_isTestMode("GAME.NativeConfig", "IsTestMode",
                                [](const core::Value&, auto) { return core::Value(NativeConfigInter::IsTestMode()); });

struct DisposeHolder {
    IAutoScripts& holder;
    ~DisposeHolder() { holder.Dispose(); }
};

}  // namespace

std::string NativeConfigInter::GetValue() {
    std::shared_ptr<IAutoScripts> holder = InterClassHelperAdaptor::CreateAutoScripts();
    if (!holder) return {};
    DisposeHolder dispose{*holder};
    return SecretInter::ByteToString(std::make_shared<std::vector<std::uint8_t>>(holder->GetBytes()));
}

bool NativeConfigInter::IsTestMode() {
    std::shared_ptr<IAutoScripts> holder = InterClassHelperAdaptor::CreateAutoScripts();
    if (!holder) return false;
    DisposeHolder dispose{*holder};
    return holder->IsTestMode();
}

}  // namespace GAME
