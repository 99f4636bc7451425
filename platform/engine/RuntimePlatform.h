#pragma once

#include <cstdint>

namespace platform::engine {

// The engine's platform numbering of the running player: 2 for a Windows player, 8 for an
// iPhone, 11 for Android, 13 for a Linux player, from the device's "platform" setting
// ("WindowsPlayer", "IPhonePlayer", "Android", "LinuxPlayer"; anything else counts as Android).
std::int32_t RuntimePlatform();

}  // namespace platform::engine
