#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GAME {

// The game's deep-link listener: BranchIO::Listener (GAME.BranchIO.Listener on the managed side).
// Called on the plug-in's callback threads and on the main thread.
class IBranchIOListener {
public:
    virtual ~IBranchIOListener() = default;

    // The initialisation parameters, a JSON text as the plug-in gives it (none for a Java null).
    virtual void OnInitFinished(const std::optional<std::string>& r_params) = 0;
    virtual void OnCreateUrlComplete(const std::string& r_url, const std::string& r_error,
                                     std::int32_t r_error_code) = 0;
};

}  // namespace GAME
