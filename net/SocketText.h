#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/calltable/Value.h"

namespace VORODE::SOCKET {

// The byte-and-text conversions both socket kinds offer the game and write into their log lines.
class SocketText {
public:
    SocketText() = delete;

    // The bytes as UTF-8 text; the empty text for none.
    static std::string BytesToString(const core::Bytes& r_data);
    // The UTF-8 bytes of the text; none for the empty text.
    static core::Bytes StringToBytes(std::string_view r_str);
    // Every byte in decimal followed by "," (1, 2, 255 give "1,2,255,"); empty for none or no bytes.
    static std::string BytesToDotted(const core::Bytes& r_byteArray);
    static std::string BytesToDotted(std::span<const std::uint8_t> r_bytes);
};

}  // namespace VORODE::SOCKET
