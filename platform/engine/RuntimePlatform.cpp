#include "platform/engine/RuntimePlatform.h"

#include "platform/device/Device.h"

namespace platform::engine {

std::int32_t RuntimePlatform() {
    const std::string name = device::Current().platformName();
    if (name == "WindowsPlayer") return 2;
    if (name == "IPhonePlayer") return 8;
    if (name == "LinuxPlayer") return 13;
    return 11;
}

}  // namespace platform::engine
