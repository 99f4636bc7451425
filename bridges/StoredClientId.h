#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/calltable/IAutoScripts.h"

namespace GAMEPLATFORM {

// A sign-in service's client id from the build's stored values (enciphered with the content key),
// "" when the build has none. The value is a secret: callers pass it to the plug-in and nowhere
// else, never to a log line.
class StoredClientId {
public:
    using Blob = std::vector<std::uint8_t> (GAME::IAutoScripts::*)();

    StoredClientId() = delete;
    // The holder of the values is disposed also when the reading fails.
    static std::string Read(Blob r_blob);
};

}  // namespace GAMEPLATFORM
