#pragma once

namespace platform::engine {

// The camera a UI event was seen through. The headless engine draws nothing, so a camera only
// names the view; screen and canvas coordinates coincide.
class Camera {};

}  // namespace platform::engine
