// The device services' implementation class and its call-table row "GAMEPLATFORM.GamePlatformInter"
// / "CreatePlatform", there when the run has a Java side.
#include "bridges/GamePlatformInter.h"

#include "bridges/Android.h"
#include "bridges/PlugIn.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {

std::shared_ptr<PLATFORM::IPlatform> GamePlatformInter::CreatePlatform() {
    return std::make_shared<PLATFORM::Android>();
}

namespace {

const GAME::CallTableRow g_createPlatform =
    GAMEPLATFORM::PlatformRow<&GamePlatformInter::CreatePlatform>("GAMEPLATFORM.GamePlatformInter");

}  // namespace
}  // namespace GAMEPLATFORM
