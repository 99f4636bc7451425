#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/async/Task.h"
#include "platform/image/Texture.h"

namespace GAME {

// A picture from the device's album or camera, as a texture (none when there is none). Reaches its
// implementation through the call table; a build without it answers none at once. Main thread.
class ImagePicker {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.ImagePickerInter";

    using TextureRef = std::shared_ptr<platform::image::Texture>;

    ImagePicker() = delete;

    static core::Task<TextureRef> LoadFromAlbum(std::int32_t r_width, std::int32_t r_height);
    static core::Task<TextureRef> LoadFromCamera(std::int32_t r_width, std::int32_t r_height);

private:
    static core::Task<TextureRef> Load(std::string_view r_method, std::int32_t r_width, std::int32_t r_height);
};

}  // namespace GAME
