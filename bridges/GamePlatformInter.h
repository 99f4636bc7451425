#pragma once

#include <memory>

#include "bridges/IPlatform.h"

namespace GAMEPLATFORM {

// The device services' implementation class, found through the call table
// ("GAMEPLATFORM.GamePlatformInter" / "CreatePlatform").
class GamePlatformInter {
public:
    GamePlatformInter() = delete;
    // A new Android implementation.
    static std::shared_ptr<PLATFORM::IPlatform> CreatePlatform();
};

}  // namespace GAMEPLATFORM
