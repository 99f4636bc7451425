#pragma once

#include <cstdint>
#include <string>

#include "core/calltable/Value.h"

namespace VORODE::SOCKET {

// The text form of a cell's tag in its log lines: an integer in decimal, an object by its text
// form, none as the empty text.
inline std::string SocketTagText(std::int32_t r_tag) { return std::to_string(r_tag); }
std::string SocketTagText(const core::Value& r_tag);

}  // namespace VORODE::SOCKET
