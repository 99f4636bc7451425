#include "platform/clr/ManagedError.h"

namespace platform::clr {

std::string ManagedError::Text() const {
    std::string text = type + ": " + message;
    if (!stackText.empty()) text += "\n" + stackText;
    return text;
}

}  // namespace platform::clr
