#pragma once

#include <memory>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace platform::engine {

// An asynchronous load from a bundle: one asset (none when absent), or every asset of a type
// (an array, empty when none matched; none when the bundle was closed meanwhile).
class BundleAssetRequest final : public AsyncOperation {
public:
    using Assets = std::shared_ptr<std::vector<std::shared_ptr<Object>>>;

    const std::shared_ptr<Object>& asset() const { return m_asset; }
    const Assets& allAssets() const { return m_all; }
    void Finish(std::shared_ptr<Object> r_asset, Assets r_all) {
        m_asset = std::move(r_asset);
        m_all = std::move(r_all);
        Complete();
    }

private:
    std::shared_ptr<Object> m_asset;
    Assets m_all;
};

}  // namespace platform::engine
