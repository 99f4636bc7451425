#include "bridges/ImagePicker.h"

#include <array>

#include "core/calltable/InterClassHelper.h"

namespace GAME {

core::Task<ImagePicker::TextureRef> ImagePicker::LoadFromAlbum(std::int32_t r_width, std::int32_t r_height) {
    return Load("LoadFromAlbum", r_width, r_height);
}

core::Task<ImagePicker::TextureRef> ImagePicker::LoadFromCamera(std::int32_t r_width, std::int32_t r_height) {
    return Load("LoadFromCamera", r_width, r_height);
}

core::Task<ImagePicker::TextureRef> ImagePicker::Load(std::string_view r_method, std::int32_t r_width,
                                                      std::int32_t r_height) {
    // One argument array for every call, overwritten in place (main thread only).
    static std::array<core::Value, 2> s_args;
    s_args[0] = r_width;
    s_args[1] = r_height;
    if (auto answer = InterClassHelper::RunMethod(CLASS_NAME, r_method, {}, s_args))
        if (auto task = answer.result.TryHost<core::Task<TextureRef>>()) return *task;
    return core::Task<TextureRef>::FromResult(nullptr);
}

}  // namespace GAME
