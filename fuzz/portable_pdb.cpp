// Checks arbitrary images against arbitrary symbols, and converts arbitrary text both ways
// between UTF-8 and UTF-16. Input layout: a 2-byte little-endian image length, the image, then
// the symbols (the seeds are the fixture's real image and pdb).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/clr/PortablePdb.h"
#include "platform/text/Utf16.h"

namespace {

void Check(bool r_holds) {
    if (!r_holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* r_data, std::size_t r_size) {
    std::span<const std::uint8_t> input(r_data, r_size);
    if (input.size() >= 2) {
        std::size_t imageSize = std::min<std::size_t>(input[0] | (input[1] << 8), input.size() - 2);
        (void)platform::clr::PortablePdb::Check(input.subspan(2, imageSize), input.subspan(2 + imageSize));
    }
    std::string_view text(reinterpret_cast<const char*>(r_data), r_size);
    std::string once = platform::text::Utf16::ToUtf8(platform::text::Utf16::FromUtf8(text));
    // What comes back is valid UTF-8, so it survives a second round unchanged.
    Check(platform::text::Utf16::ToUtf8(platform::text::Utf16::FromUtf8(once)) == once);
    return 0;
}
