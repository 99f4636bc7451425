#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform::clr {

// Checks symbols before the runtime sees them: Mono only warns about unreadable symbols and
// goes on loading, so a bad symbols file would pass silently. Both inputs come from outside
// (downloaded content) and are read with bounds checks only.
class PortablePdb {
public:
    // Empty when r_symbols is a portable pdb whose id matches a CodeView debug entry of r_image;
    // otherwise why not.
    static std::string Check(std::span<const std::uint8_t> r_image, std::span<const std::uint8_t> r_symbols);
};

}  // namespace platform::clr
