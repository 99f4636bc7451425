#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace VORODE {

// The storage root under which every persistent file of the host lives (downloaded bundles, the
// update state, caches, saves, recordings). Fixed once by OnInitalize on the main thread at
// start-up, before other threads exist; read from any thread afterwards.
class PathController {
public:
    static constexpr std::string_view kDesktopFolderName = "persistent_data_path";

    PathController() = delete;

    // On the Windows desktop player the root is the folder "persistent_data_path" inside the
    // packaged-content folder, created when missing (a failure to create it throws); everywhere
    // else it is the platform's persistent data folder of the app.
    static void OnInitalize();

    // The storage root; the empty text until OnInitalize has run.
    static const std::string& persistentDataPath();

    // The app's package identifier, or "app.<platform>.<version type>" when the platform gives
    // none. The version type comes from the build configuration, which installs its source at
    // start-up (the first read of that configuration must be on the main thread); without a
    // source it is the empty text.
    static std::string identifier();
    // nullptr forgets the source.
    static void SetVersionTypeSource(std::function<std::string()> r_source);

    // Forgets the root again, as before OnInitalize (tests only).
    static void ResetForTesting();
};

}  // namespace VORODE
