// Call bindings of GAME.ImagePicker: the picture reaches interpreted code as a number in
// HostHandles with its size (0 for none), on the main thread.
#include <cstdint>
#include <memory>
#include <tuple>

#include "bridges/ImagePicker.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using DoneShape = IL::Action<IL::words::Long, IL::words::Int, IL::words::Int>;

void Hand(const core::Task<ImagePicker::TextureRef>& r_task, ManagedRef r_done) {
    IL::ManagedTask::Hand<DoneShape>(r_task, std::move(r_done), [](const ImagePicker::TextureRef& r_texture) {
        if (!r_texture) return std::make_tuple(std::int64_t{0}, std::int32_t{0}, std::int32_t{0});
        return std::make_tuple(IL::HostHandles::Take(r_texture), std::int32_t{r_texture->width()},
                               std::int32_t{r_texture->height()});
    });
}

void LoadFromAlbum(std::int32_t r_width, std::int32_t r_height, ManagedRef r_done) {
    Hand(ImagePicker::LoadFromAlbum(r_width, r_height), std::move(r_done));
}

void LoadFromCamera(std::int32_t r_width, std::int32_t r_height, ManagedRef r_done) {
    Hand(ImagePicker::LoadFromCamera(r_width, r_height), std::move(r_done));
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.ImagePicker::Album", BindInternalCall<&LoadFromAlbum>()},
    {"GAME.ImagePicker::Camera", BindInternalCall<&LoadFromCamera>()},
};

}  // namespace
}  // namespace GAME
