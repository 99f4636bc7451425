#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace GAME {

// Deep links of one platform, in their fixed slot order.
class IBranchIOPlatform {
public:
    using ParamsListener = std::function<void(const std::optional<std::string>& r_params)>;
    using CreateUrlListener =
        std::function<void(const std::string& r_url, const std::string& r_error, std::int32_t r_error_code)>;

    virtual ~IBranchIOPlatform() = default;
    virtual void SetListeners(ParamsListener r_onInitializeParamsListener, CreateUrlListener r_onCreateUrlListener) = 0;
    // None when the plug-in answers null.
    virtual std::optional<std::string> GetFirstReferringParams() = 0;
    virtual std::optional<std::string> GetLatestReferringParams() = 0;
    virtual void CreateUrl(const std::string& r_identifier, const std::string& r_title,
                           const std::string& r_description, const std::string& r_imageUrl,
                           const std::string& r_params) = 0;
};

}  // namespace GAME
