#include "content/streaming/StreamingAssetsLoader.h"

#include <exception>
#include <filesystem>

#include "core/calltable/InterClassHelper.h"
#include "core/util/Exception.h"
#include "core/util/WholeFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace GAME {
std::array<core::Value, 2> StreamingAssetsLoader::m_args;

std::string_view StreamingAssetsLoader::NameOf(LoadResultType r_type) {
    switch (r_type) {
        case LoadResultType::SUCCESS:
            return "SUCCESS";
        case LoadResultType::FAILED:
            return "FAILED";
    }
    return "";
}

void StreamingAssetsLoader::Info::OnDispose() {
    bytes.clear();
    text.clear();
    Disposable::OnDispose();
}

StreamingAssetsLoader::InfoTask StreamingAssetsLoader::Load(const std::string& r_fileFullName, bool r_isByte) {
    m_args[0] = r_fileFullName;
    m_args[1] = r_isByte;
    if (InterClassHelper::Result answer = InterClassHelper::RunMethod(CLASS_NAME, "Load", {}, m_args)) {
        if (std::shared_ptr<InfoTask> task = answer.result.TryHost<InfoTask>()) return *task;
        platform::log::Error(std::string(CLASS_NAME) + ".Load answered " + answer.result.TypeName() +
                             " instead of a load task");
    }
    core::TaskCompletionSource<std::shared_ptr<Info>> tsk;
    OnLoad(tsk, r_fileFullName, r_isByte);
    return tsk.task();
}

void StreamingAssetsLoader::OnLoad(const core::TaskCompletionSource<std::shared_ptr<Info>>& r_tsk,
                                   const std::string& r_fileFullName, bool r_isByte) {
    try {
        auto info = std::make_shared<Info>();
        info->resultType = LoadResultType::SUCCESS;
        std::filesystem::path path =
            std::filesystem::path(platform::device::Current().streamingAssetsPath()) / r_fileFullName;
        std::vector<std::uint8_t> content = core::WholeFile::Read(path);
        if (r_isByte) {
            info->bytes = std::move(content);
        } else {
            // UTF-8 text; a byte-order mark is not part of the text.
            std::size_t skip =
                content.size() >= 3 && content[0] == 0xEF && content[1] == 0xBB && content[2] == 0xBF ? 3 : 0;
            info->text.assign(content.begin() + static_cast<std::ptrdiff_t>(skip), content.end());
        }
        r_tsk.TrySetResult(std::move(info));
    } catch (...) {
        platform::log::Error("读取StreamAssets失败 , ex = " + core::ExceptionMessage(std::current_exception()));
        auto failed = std::make_shared<Info>();
        failed->resultType = LoadResultType::FAILED;
        r_tsk.TrySetResult(std::move(failed));
    }
}

}  // namespace GAME
