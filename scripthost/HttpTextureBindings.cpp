// Call bindings of VORODE.HttpTextureInstance and Engine.Texture: a loaded image reaches managed
// code as a number in HostHandles with its size (0 for none); the managed texture lets the number
// go when it is collected, the image itself stays in the cache for the run.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "content/image/HttpTextureInstance.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/image/Texture.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;
using DoneShape = IL::Action<IL::words::Long, IL::words::Int, IL::words::Int>;

// The managed callback runs inside the cache's guard, which logs what it throws.
void Load(std::string r_url, std::int32_t r_timeOut, bool r_repeatWhenFail, ManagedRef r_done) {
    auto done = IL::WrapDelegate<DoneShape>(IL::ClrController::appDomain(), std::move(r_done));
    HttpTextureInstance::GetTexture(
        r_url, r_timeOut,
        [done](const std::shared_ptr<platform::image::Texture>& r_texture) {
            const std::int64_t handle = r_texture ? IL::HostHandles::Take(r_texture) : 0;
            const std::int32_t width = r_texture ? r_texture->width() : 0;
            const std::int32_t height = r_texture ? r_texture->height() : 0;
            IL::ScriptCallback::Run([&] { done(handle, width, height); });
        },
        r_repeatWhenFail);
}

bool GetAbort() { return HttpTextureInstance::abort(); }
void SetAbort(bool r_abort) { HttpTextureInstance::SetAbort(r_abort); }
std::string PicDirectory() { return HttpTextureInstance::GetPicDirectoryFullName(); }
std::string PicFile(std::string r_url) { return HttpTextureInstance::GetPicFullName(r_url); }
void ReleaseTexture(std::int64_t r_handle) { IL::HostHandles::Release(r_handle); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"VORODE.HttpTextureInstance::Load", BindInternalCall<&Load>()},
    {"VORODE.HttpTextureInstance::GetAbort", BindInternalCall<&GetAbort>()},
    {"VORODE.HttpTextureInstance::SetAbort", BindInternalCall<&SetAbort>()},
    {"VORODE.HttpTextureInstance::PicDirectory", BindInternalCall<&PicDirectory>()},
    {"VORODE.HttpTextureInstance::PicFile", BindInternalCall<&PicFile>()},
    {"Engine.Texture::Release", BindInternalCall<&ReleaseTexture>()},
};

}  // namespace
}  // namespace VORODE
