// The call-table row "GAMEPLATFORM.GamePlatformInter" / "CreatePlatform": the Android device
// services, there when the run has a Java side.
#include <memory>

#include "bridges/Android.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {
namespace {

const GAME::CallTableRow g_createPlatform(
    "GAMEPLATFORM.GamePlatformInter", "CreatePlatform",
    [](const core::Value&, std::span<const core::Value>) {
        std::shared_ptr<PLATFORM::IPlatform> platform = std::make_shared<PLATFORM::Android>();
        return core::Value(std::move(platform));
    },
    [] { return platform::java::Current() != nullptr; });

}  // namespace
}  // namespace GAMEPLATFORM
