#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "bridges/IBranchIOPlatform.h"

namespace GAME {

// Deep links on Android: one static call of the plug-in class per operation; the plug-in's
// reports come through a listener whose calls go to the two actions given to SetListeners.
class BranchIO_Android final : public IBranchIOPlatform, public std::enable_shared_from_this<BranchIO_Android> {
public:
    static constexpr std::string_view CLASS_NAME = "com.corvan.game.BranchIO";
    static constexpr std::string_view LISTENER = "com.corvan.game.BranchIO$OnListener";

    void SetListeners(ParamsListener r_onInitializeParamsListener, CreateUrlListener r_onCreateUrlListener) override;
    std::optional<std::string> GetFirstReferringParams() override;
    std::optional<std::string> GetLatestReferringParams() override;
    void CreateUrl(const std::string& r_identifier, const std::string& r_title, const std::string& r_description,
                   const std::string& r_imageUrl, const std::string& r_params) override;

private:
    void OnInitFinished(const std::optional<std::string>& r_json);
    void OnLinkCreate(std::int32_t r_error_code, const std::string& r_error, const std::string& r_url);

    std::mutex m_mutex;  // the actions are set on the main thread and read on the plug-in's
    ParamsListener m_onInitializeParamsListener;
    CreateUrlListener m_onCreateUrlListener;
};

// The deep-link service's implementation class, found through the call table under
// "GAMEPLATFORM.BranchIOInter" / "CreatePlatform" (the key is written so).
class BranchIOInter {
public:
    BranchIOInter() = delete;
    // A new Android implementation.
    static std::shared_ptr<IBranchIOPlatform> CreatePlatform();
};

}  // namespace GAME
