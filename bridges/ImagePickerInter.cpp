#include "bridges/ImagePickerInter.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <mutex>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "core/async/DelayScheduler.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/util/Exception.h"
#include "platform/device/Device.h"
#include "platform/engine/FileReadRequest.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using TextureRef = ImagePicker::TextureRef;
using platform::java::JavaValue;

constexpr std::int32_t kIPhonePlayer = 8;
constexpr std::int32_t kAndroid = 11;
constexpr std::chrono::milliseconds kLookEvery{100};

struct State {
    std::mutex mutex;
    std::optional<ImagePickerInter::Result> result;
};

State& Shared() {
    static State state;
    return state;
}

bool OnMobile() {
    const std::int32_t platform = platform::engine::RuntimePlatform();
    return platform == kIPhonePlayer || platform == kAndroid;
}

// The file read off the main thread; resumes on the main thread.
core::Task<platform::engine::FileReadRequest::Outcome> ReadAll(const std::string& r_path) {
    core::TaskCompletionSource<platform::engine::FileReadRequest::Outcome> read;
    auto request = platform::engine::FileReadRequest::Start(r_path);
    request->OnCompleted([read, request](platform::engine::AsyncOperation&) { read.TrySetResult(request->outcome()); });
    return read.task();
}

}  // namespace

void ImagePickerInter::Reset() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.result.reset();
}

core::Task<TextureRef> ImagePickerInter::LoadFromAlbum(std::int32_t r_width, std::int32_t r_height) {
    return Start(true, r_width, r_height);
}

core::Task<TextureRef> ImagePickerInter::LoadFromCamera(std::int32_t r_width, std::int32_t r_height) {
    return Start(false, r_width, r_height);
}

void ImagePickerInter::OnResult(std::int32_t r_result, std::string r_path) {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.result = Result{r_result, std::move(r_path)};
}

std::optional<ImagePickerInter::Result> ImagePickerInter::Look() {
    State& state = Shared();
    std::scoped_lock lock(state.mutex);
    return state.result;
}

core::Task<TextureRef> ImagePickerInter::Start(bool r_album, std::int32_t r_width, std::int32_t r_height) {
    {
        State& state = Shared();
        std::scoped_lock lock(state.mutex);
        state.result.reset();
    }
    core::TaskCompletionSource<TextureRef> source;
    (void)OnLoad(source, r_album, r_width, r_height);  // the routine completes the source itself
    return source.task();
}

core::Task<void> ImagePickerInter::OnLoad(core::TaskCompletionSource<TextureRef> r_tsk, bool r_album,
                                          std::int32_t r_width, std::int32_t r_height) {
    // Every way out completes the task: a failure nobody expected (the plug-in call, the file)
    // is logged and answers none like the expected ones, so an awaiting caller never hangs.
    try {
        if (!OnMobile()) {
            platform::log::Error("ImagePicker 不支持平台 " + platform::device::Current().platformName());
            r_tsk.TrySetResult(nullptr);
            co_return;
        }
        {
            auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
                LISTENER,
                GAMEPLATFORM::ProxyEntry::Make(
                    "ImagePickerInter.OnLaunchBillingFlowListener",
                    [](std::string_view r_method, std::span<const JavaValue> r_args) {
                        if (r_method == "onCallback") {
                            std::string path;
                            if (r_args.size() > 1)
                                path =
                                    GAMEPLATFORM::PlugIn::OptionalText(r_args[1], "onCallback").value_or(std::string());
                            OnResult(GAMEPLATFORM::ProxyEntry::Int(r_args, 0), std::move(path));
                        }
                        return JavaValue();
                    }));
            constexpr GAMEPLATFORM::PlugIn plugIn{JAVA_CLASS};
            plugIn.Call(r_album ? "OpenAlbum" : "OpenCamera", "(IILcom/corvan/game/ImagePickerActivity$OnListener;)V",
                        {r_width, r_height, listener});
        }
        std::optional<Result> answer = Look();
        while (!answer) {
            co_await core::Delay(kLookEvery);
            answer = Look();
        }
        const std::string code = std::to_string(answer->result);
        if (answer->result != 0) {
            platform::log::Error("ImagePicker 读取本地图片失败 , error = " + code);
            r_tsk.TrySetResult(nullptr);
            co_return;
        }
        std::error_code error;  // a folder (or what cannot be looked at) is no picture file
        if (!std::filesystem::is_regular_file(answer->path, error)) {
            platform::log::Error("ImagePicker 读取本地图片失败 , 文件不存在 , error = " + code);
            r_tsk.TrySetResult(nullptr);
            co_return;
        }
        const platform::engine::FileReadRequest::Outcome read = co_await ReadAll(answer->path);
        if (!read.error.empty())
            throw core::Exception("the picture " + answer->path + " cannot be read: " + read.error);
        if (read.bytes->size() < read.length) {
            platform::log::Error("ImagePicker 读取本地图片失败 , error = " + code + " , 读取到的大小 : " +
                                 std::to_string(read.bytes->size()) + " , 文件大小 : " + std::to_string(read.length));
            r_tsk.TrySetResult(nullptr);
            co_return;
        }
        auto texture = std::make_shared<platform::image::Texture>(r_width, r_height);
        if (texture->LoadImage(*read.bytes)) {
            r_tsk.TrySetResult(std::move(texture));
        } else {
            platform::log::Error("ImagePicker 读取本地图片失败 , error = " + code);
            r_tsk.TrySetResult(nullptr);
        }
    } catch (...) {
        platform::log::Error("ImagePicker 失败 : " + core::ExceptionReport(std::current_exception()));
        r_tsk.TrySetResult(nullptr);
    }
}

namespace {

core::Value Loaded(core::Task<TextureRef> r_task) {
    return core::Value(std::make_shared<core::Task<TextureRef>>(r_task));
}

const GAME::CallTableRow g_loadFromAlbum(
    "GAME.ImagePickerInter", "LoadFromAlbum",
    [](const core::Value&, std::span<const core::Value> r_params) {
        return Loaded(ImagePickerInter::LoadFromAlbum(InterClassHelperAdaptor::Arg(r_params, 0).Unbox<std::int32_t>(),
                                                      InterClassHelperAdaptor::Arg(r_params, 1).Unbox<std::int32_t>()));
    },
    &GAMEPLATFORM::HasJavaSide);

const GAME::CallTableRow g_loadFromCamera(
    "GAME.ImagePickerInter", "LoadFromCamera",
    [](const core::Value&, std::span<const core::Value> r_params) {
        return Loaded(
            ImagePickerInter::LoadFromCamera(InterClassHelperAdaptor::Arg(r_params, 0).Unbox<std::int32_t>(),
                                             InterClassHelperAdaptor::Arg(r_params, 1).Unbox<std::int32_t>()));
    },
    &GAMEPLATFORM::HasJavaSide);

}  // namespace
}  // namespace GAME
