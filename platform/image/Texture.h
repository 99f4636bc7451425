#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::image {

// An engine texture: RGBA pixels, 8 bits a channel, rows top to bottom. Decoding takes the
// image's own size. Any thread may decode; a texture handed to the main thread is not changed
// afterwards.
class Texture {
public:
    Texture(int r_width, int r_height);  // transparent black

    // Decodes an encoded image (PNG, JPEG, BMP, GIF, TGA, ...) into this texture. False, with the
    // texture unchanged, when the bytes are not an image.
    bool LoadImage(std::span<const std::uint8_t> r_bytes);

    // A new texture of the decoded image, or nullptr when the bytes are not an image.
    static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> r_bytes);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace platform::image
