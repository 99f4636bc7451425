#include "core/boot_services/NativeConfig.h"

#include "core/calltable/InterClassHelper.h"

namespace GAME {

bool NativeConfig::IsTestMode() {
    InterClassHelper::Result answer = InterClassHelper::RunMethod(kTableKey, "IsTestMode");
    const bool* flag = answer.result.TryGet<bool>();
    return answer.hit && flag != nullptr && *flag;
}

}  // namespace GAME
