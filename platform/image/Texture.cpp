#include "platform/image/Texture.h"

#include <stb_image.h>

#include <climits>

namespace platform::image {

Texture::Texture(int r_width, int r_height)
    : m_width(r_width > 0 ? r_width : 0),
      m_height(r_height > 0 ? r_height : 0),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0) {}

bool Texture::LoadImage(std::span<const std::uint8_t> r_bytes) {
    if (r_bytes.empty() || r_bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(r_bytes.data(), static_cast<int>(r_bytes.size()), &width, &height,
                                             &channels, STBI_rgb_alpha);
    if (decoded == nullptr) return false;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    m_pixels.assign(decoded, decoded + size);
    stbi_image_free(decoded);
    m_width = width;
    m_height = height;
    return true;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const std::uint8_t> r_bytes) {
    auto texture = std::make_shared<Texture>(0, 0);
    if (!texture->LoadImage(r_bytes)) return nullptr;
    return texture;
}

}  // namespace platform::image
