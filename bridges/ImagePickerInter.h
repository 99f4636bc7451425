#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridges/ImagePicker.h"

namespace GAME {

// The picture requests on Android: the plug-in runs the album or camera screen and answers a code
// and the path of a picture file, which a main-thread routine polls for every 100 ms, then reads
// and decodes. Every failure is logged and answers none; the task always completes.
class ImagePickerInter {
public:
    static constexpr std::string_view JAVA_CLASS = "com.corvan.game.ImagePickerActivity";
    static constexpr std::string_view LISTENER = "com.corvan.game.ImagePickerActivity$OnListener";

    struct Result {
        std::int32_t result = 0;  // 0: a picture was delivered; else the plug-in's failure code
        std::string path;
    };

    ImagePickerInter() = delete;

    static core::Task<ImagePicker::TextureRef> LoadFromAlbum(std::int32_t r_width, std::int32_t r_height);
    static core::Task<ImagePicker::TextureRef> LoadFromCamera(std::int32_t r_width, std::int32_t r_height);
    // The plug-in's answer (its thread): only stored.
    static void OnResult(std::int32_t r_result, std::string r_path);

    static void Reset();  // a fresh process (tests)

private:
    static core::Task<ImagePicker::TextureRef> Start(bool r_album, std::int32_t r_width, std::int32_t r_height);
    static core::Task<void> OnLoad(core::TaskCompletionSource<ImagePicker::TextureRef> r_tsk, bool r_album,
                                   std::int32_t r_width, std::int32_t r_height);
    static std::optional<Result> Look();
};

}  // namespace GAME
