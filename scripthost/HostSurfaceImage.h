#pragma once

#include <cstdint>
#include <span>

namespace IL {

// The host surface assembly (HostSurface.dll: the host types interpreted code compiles against,
// whose bodies are this host's internal calls), built into the host so the two always match.
std::span<const std::uint8_t> HostSurfaceImage();

}  // namespace IL
