#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/lifecycle/PersistentObject.h"
#include "core/util/Delegate.h"
#include "platform/java/JavaBridge.h"

namespace VORODE {

// The hub through which code that is not a component itself is called every frame, every fixed
// step, when the host's persistent objects are released (quit or restart), and when the Android
// back key goes down or up. Each kind's callbacks run newest registration first; a callback added
// during a raise first runs at the next raise; a callback that removes itself does not disturb the
// ones below it. Callbacks are not guarded: an exception ends that raise and reaches the engine.
// Main thread only; the back-key callbacks arrive on a Java thread and are posted to the main
// thread before any list runs.
class GameFrameEvent final : public RURIZODEVU::PersistentObject<GameFrameEvent> {
public:
    static constexpr std::string_view kFullTypeName = "VORODE.GameFrameEvent";

    enum class EventType : int {
        Update = 0,
        FixedUpdate = 1,
        OnApplicationQuit = 2,
        OnKeybackDown = 3,
        OnKeybackUp = 4,
        OnIPhoneSwipeRightBegin = 5,
        OnIPhoneSwipeLeftBegin = 6,
        OnIPhoneSwipeRightEnd = 7,
        OnIPhoneSwipeLeftEnd = 8,
    };

    // The app's plug-in class that reports the back key.
    struct AndroidImpl {
        static constexpr std::string_view CLASS_NAME = "com.corvan.game.GameFrameEvent";
        static void SetOnKeyPressedListener();
        static void Enable(bool r_enable);
    };

    void AddEvent(EventType r_type, core::Action r_callback);
    // Removes the first entry equal to the callback; nothing when there is none.
    void RemoveEvent(EventType r_type, const core::Action& r_callback);

    bool enableKeybackEvent() const { return m_enableKeybackEvent; }
    // Stores the value, then tells the plug-in ("SetEnable").
    void SetEnableKeybackEvent(bool r_enable);
    // Switches the back key on; called once at start, which also makes the hub exist.
    void Cache() { SetEnableKeybackEvent(true); }

    std::size_t CallbackCount(EventType r_type) const;

protected:
    void OnInit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnRelease() override;

private:
    void RunEvent(EventType r_type);
    void OnKeybackDown();
    void OnKeybackUp();
    friend struct KeybackListenerAccess;

    std::unordered_map<int, std::vector<core::Action>> m_dicEvent;
    bool m_enableKeybackEvent = false;
};

}  // namespace VORODE
