#include "content/streaming/StreamingAssetsLoaderInter.h"

#include <exception>
#include <variant>
#include <vector>

#include "core/lifecycle/Log.h"
#include "core/util/Exception.h"
#include "platform/java/JavaBridge.h"

namespace GAME {

using Info = StreamingAssetsLoader::Info;

StreamingAssetsLoader::InfoTask StreamingAssetsLoaderInter::Load(const std::string& r_fileFullName, bool r_isByte) {
    core::TaskCompletionSource<std::shared_ptr<Info>> tsk;
    OnLoad(tsk, r_fileFullName, r_isByte);
    return tsk.task();
}

void StreamingAssetsLoaderInter::OnLoad(const core::TaskCompletionSource<std::shared_ptr<Info>>& r_tsk,
                                        const std::string& r_fileFullName, bool r_isByte) {
    try {
        platform::java::JavaBridge* bridge = platform::java::Current();
        if (bridge == nullptr)
            throw platform::java::JavaException("no Java runtime to reach " + std::string(JAVA_CLASS));
        // The bridge releases the class handle and the call's local references itself, also
        // when Java throws.
        const platform::java::JavaValue args[] = {platform::java::JavaValue(r_fileFullName)};
        platform::java::JavaValue answer = bridge->CallStatic(JAVA_CLASS, JAVA_METHOD, JAVA_SIGNATURE, args);
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&answer)) {
            auto info = std::make_shared<Info>();
            info->resultType = StreamingAssetsLoader::LoadResultType::SUCCESS;
            if (r_isByte) {
                info->bytes = std::move(*bytes);
            } else {
                info->text.assign(bytes->begin(), bytes->end());  // the device's default text is UTF-8
            }
            r_tsk.TrySetResult(std::move(info));
            return;
        }
        // A null answer is an unreadable file and is not logged.
        if (!std::holds_alternative<std::monostate>(answer))
            throw platform::java::JavaException(std::string(JAVA_METHOD) +
                                                " answered something other than a byte array");
    } catch (...) {
        RURIZODEVU::Log::Error(core::ExceptionMessage(std::current_exception()));
    }
    auto failed = std::make_shared<Info>();
    failed->resultType = StreamingAssetsLoader::LoadResultType::FAILED;
    r_tsk.TrySetResult(std::move(failed));
}

}  // namespace GAME
