#pragma once

#include <functional>
#include <string_view>

#include "platform/java/JavaBridge.h"

namespace GAMEPLATFORM {

// The app's current activity as the Java side keeps it: the host activity class holds it in a
// static field (the app's launch activity sets it in onCreate).
class AndroidActivity {
public:
    static constexpr std::string_view HOLDER_CLASS = "com.corvan.game.GameActivity";
    static constexpr std::string_view FIELD = "currentActivity";
    static constexpr std::string_view FIELD_SIGNATURE = "Landroid/app/Activity;";
    // The activity's engine player (its view is what the game is drawn into).
    static constexpr std::string_view PLAYER_FIELD = "mGamePlayer";
    static constexpr std::string_view PLAYER_SIGNATURE = "Lcom/corvan/game/GamePlayer;";

    AndroidActivity() = delete;

    // The running bridge; throws JavaException when the run has no Java side.
    static platform::java::JavaBridge& Bridge();
    // The current activity; throws JavaException when there is none.
    static platform::java::JavaObjectRef Current(platform::java::JavaBridge& r_bridge);
    // Hands r_work to the activity's "runOnUiThread" as a runnable: it runs on the app's UI thread.
    static void RunOnUiThread(platform::java::JavaBridge& r_bridge, const platform::java::JavaObjectRef& r_activity,
                              std::function<void()> r_work);
};

}  // namespace GAMEPLATFORM
