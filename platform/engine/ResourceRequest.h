#pragma once

#include <memory>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace platform::engine {

// An asynchronous load from the built-in resources; its asset is none when nothing was found.
class ResourceRequest final : public AsyncOperation {
public:
    const std::shared_ptr<Object>& asset() const { return m_asset; }
    void Finish(std::shared_ptr<Object> r_asset) {
        m_asset = std::move(r_asset);
        Complete();
    }

private:
    std::shared_ptr<Object> m_asset;
};

}  // namespace platform::engine
