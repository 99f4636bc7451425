#pragma once

#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "core/async/Task.h"

namespace GAME {

// The game's named configuration texts: the server's "game_configs.cfg" under the current
// asset-bundle folder, one JSON object enciphered whole with the content key (plain with an empty
// key), fetched fresh into the storage root on every start and kept in memory as name -> text.
// Static; main thread only.
class HotfixConfigure {
public:
    HotfixConfigure() = delete;

    // The base address of the configs on the server (set by the asset-bundle folder step).
    static const std::string& url_download();
    static void SetUrlDownload(std::string r_url);

    // Fetches the configs again. The task completes on the main thread with none when they were
    // read, else with an exception saying what failed; it never faults. A failed fetch leaves the
    // configs of the last good one in place. A Reload while a fetch runs answers that fetch's task.
    static core::Task<std::exception_ptr> Reload();

    // The config text under that name; "" when there is none.
    static std::string Get(std::string_view r_file_name);

    // No configs and no address (tests).
    static void ResetForTesting();

private:
    static core::Task<std::exception_ptr> Fetch();
};

}  // namespace GAME
