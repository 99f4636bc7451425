#pragma once

// Header-only so that only test executables that link the image layer (and its stb) use it.
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace testsupport {

// A PNG of r_width x r_height pixels, all of one colour.
inline std::string PngBytes(int r_width, int r_height, unsigned char r_value = 0x7f) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(r_width * r_height * 4), r_value);
    std::string out;
    stbi_write_png_to_func(
        [](void* r_context, void* r_data, int r_size) {
            static_cast<std::string*>(r_context)->append(static_cast<const char*>(r_data),
                                                         static_cast<std::size_t>(r_size));
        },
        &out, r_width, r_height, 4, pixels.data(), r_width * 4);
    return out;
}

}  // namespace testsupport
