#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform::engine {

// A UI label: the text it shows. Main thread only.
class Text : public Component {
public:
    std::string text;
};

}  // namespace platform::engine
