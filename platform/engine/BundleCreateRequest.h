#pragma once

#include <memory>

#include "platform/engine/AsyncOperation.h"

namespace platform::engine {

class Bundle;

// An asynchronous bundle open; its bundle is none when the data was not a bundle or could not
// be opened.
class BundleCreateRequest final : public AsyncOperation {
public:
    const std::shared_ptr<Bundle>& assetBundle() const { return m_bundle; }
    void Finish(std::shared_ptr<Bundle> r_bundle) {
        m_bundle = std::move(r_bundle);
        Complete();
    }

private:
    std::shared_ptr<Bundle> m_bundle;
};

}  // namespace platform::engine
