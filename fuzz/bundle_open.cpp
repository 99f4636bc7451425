// Opens arbitrary bytes as an asset bundle and takes everything from it: a bundle file is content
// from the server, so a damaged or hostile one must give no bundle or a bundle whose every asset
// and manifest list reads within its data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Bundle.h"
#include "platform/engine/BundleManifest.h"
#include "platform/log/Log.h"

namespace {

void Check(bool r_holds) {
    if (!r_holds) __builtin_trap();
}

// Lines of refused bundles would only slow the run down.
class Quiet final : public platform::log::Sink {
public:
    void Write(platform::log::Level, std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* r_data, std::size_t r_size) {
    static Quiet quiet;
    static bool installed = (platform::log::SetSink(&quiet), true);
    (void)installed;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(r_data, r_data + r_size);
    std::shared_ptr<platform::engine::Bundle> bundle = platform::engine::Bundle::OpenMemory(bytes);
    if (!bundle) return 0;
    Check(!bundle->name().empty());
    for (const auto& name : bundle->GetAllAssetNames()) {
        auto asset = bundle->GetAsset(name);
        if (auto manifest = platform::engine::As<platform::engine::BundleManifest>(asset))
            for (const auto& listed : manifest->AllAssetBundles()) (void)manifest->Dependencies(listed).size();
    }
    Check(bundle->GetAllAssets().size() <= bundle->GetAllAssetNames().size());
    bundle->Close(true);
    Check(bundle->GetAllAssets().empty());
    return 0;
}
