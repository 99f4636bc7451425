#include "core/events/GameFrameEvent.h"

#include <exception>
#include <string>

#include "core/dispatch/GameThreadSingleton.h"
#include "core/util/Exception.h"
#include "platform/log/Log.h"

namespace VORODE {

struct KeybackListenerAccess {
    static void Down() {
        GameFrameEvent& hub = GameFrameEvent::instance();
        if (hub.m_enableKeybackEvent) hub.RunEvent(GameFrameEvent::EventType::OnKeybackDown);
    }
    static void Up() {
        GameFrameEvent& hub = GameFrameEvent::instance();
        if (hub.m_enableKeybackEvent) hub.RunEvent(GameFrameEvent::EventType::OnKeybackUp);
    }
};

namespace {

// The Java proxy's calls arrive on a Java thread; each one only posts to the main thread, so the
// callback lists are touched by the main thread alone.
platform::java::JavaValue OnKeybackListener(std::string_view r_method, std::span<const platform::java::JavaValue>) {
    void (*run)() = nullptr;
    if (r_method == "onKeybackDown")
        run = &KeybackListenerAccess::Down;
    else if (r_method == "onKeybackUp")
        run = &KeybackListenerAccess::Up;
    if (run == nullptr) return {};
    if (GameThreadSingleton* dispatcher = GameThreadSingleton::TryInstance()) {
        dispatcher->RunOnMainThread(std::function<void()>(run));
    } else {
        platform::log::Error(std::string("back key dropped: the main-thread dispatcher is not running (") +
                             std::string(r_method) + ")");
    }
    return {};
}

std::string ListenerInterface() { return std::string(GameFrameEvent::AndroidImpl::CLASS_NAME) + "$OnKeybackListener"; }

}  // namespace

void GameFrameEvent::AndroidImpl::SetOnKeyPressedListener() {
    platform::java::JavaBridge* java = platform::java::Current();
    if (java == nullptr) return;  // no Java side in this run
    auto proxy = java->NewProxy(ListenerInterface(), platform::java::MakeProxyHandler(&OnKeybackListener));
    const platform::java::JavaValue args[] = {proxy};
    java->CallStatic(CLASS_NAME, "SetOnKeyPressedListener", "(Lcom/corvan/game/GameFrameEvent$OnKeybackListener;)V",
                     args);
}

void GameFrameEvent::AndroidImpl::Enable(bool r_enable) {
    platform::java::JavaBridge* java = platform::java::Current();
    if (java == nullptr) return;
    const platform::java::JavaValue args[] = {r_enable};
    java->CallStatic(CLASS_NAME, "SetEnable", "(Z)V", args);
}

void GameFrameEvent::AddEvent(EventType r_type, core::Action r_callback) {
    m_dicEvent[static_cast<int>(r_type)].push_back(std::move(r_callback));
}

void GameFrameEvent::RemoveEvent(EventType r_type, const core::Action& r_callback) {
    auto found = m_dicEvent.find(static_cast<int>(r_type));
    if (found == m_dicEvent.end()) return;
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == r_callback) {
            list.erase(it);
            return;
        }
    }
}

void GameFrameEvent::SetEnableKeybackEvent(bool r_enable) {
    m_enableKeybackEvent = r_enable;
    AndroidImpl::Enable(r_enable);
}

std::size_t GameFrameEvent::CallbackCount(EventType r_type) const {
    auto found = m_dicEvent.find(static_cast<int>(r_type));
    return found == m_dicEvent.end() ? 0 : found->second.size();
}

void GameFrameEvent::RunEvent(EventType r_type) {
    auto found = m_dicEvent.find(static_cast<int>(r_type));
    if (found == m_dicEvent.end()) return;
    auto& list = found->second;
    // Newest first, by index, reading the list afresh at each index: callbacks added during the
    // walk wait for the next raise, and a callback that removes itself leaves the ones below it
    // in place. The callback is copied before the call, since it may grow the list under itself.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= list.size()) continue;
        if (!list[i]) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        core::Action callback = list[i];
        callback();
    }
}

void GameFrameEvent::OnInit() {
    PersistentObject::OnInit();
    AndroidImpl::SetOnKeyPressedListener();
}

void GameFrameEvent::OnUpdate() {
    PersistentObject::OnUpdate();
    RunEvent(EventType::Update);
}

void GameFrameEvent::OnFixedUpdate() {
    PersistentObject::OnFixedUpdate();
    RunEvent(EventType::FixedUpdate);
}

void GameFrameEvent::OnRelease() {
    PersistentObject::OnRelease();
    RunEvent(EventType::OnApplicationQuit);
}

void GameFrameEvent::OnKeybackDown() {
    if (m_enableKeybackEvent) RunEvent(EventType::OnKeybackDown);
}

void GameFrameEvent::OnKeybackUp() {
    if (m_enableKeybackEvent) RunEvent(EventType::OnKeybackUp);
}

}  // namespace VORODE
