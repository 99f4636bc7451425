#pragma once

#include <string>
#include <string_view>

#include "content/streaming/StreamingAssetsLoader.h"

namespace GAME {

// The Android hook behind the call-table row "GAME.StreamingAssetsLoaderInter" / "Load": asks the
// app's Java plug-in for a packaged file's bytes (its static GetAssets(String) answers the file's
// bytes, or null when it cannot read it). The call runs on the calling thread; the task is complete
// when Load returns. Keeps no state.
class StreamingAssetsLoaderInter {
public:
    static constexpr std::string_view JAVA_CLASS = "com.corvan.game.StreamingAssetsLoader";
    static constexpr std::string_view JAVA_METHOD = "GetAssets";
    static constexpr std::string_view JAVA_SIGNATURE = "(Ljava/lang/String;)[B";

    static StreamingAssetsLoader::InfoTask Load(const std::string& r_fileFullName, bool r_isByte);

private:
    static void OnLoad(const core::TaskCompletionSource<std::shared_ptr<StreamingAssetsLoader::Info>>& r_tsk,
                       const std::string& r_fileFullName, bool r_isByte);
};

}  // namespace GAME
