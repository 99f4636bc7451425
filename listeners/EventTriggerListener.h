#pragma once

#include <functional>

#include "platform/engine/EventTrigger.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"

namespace GAME {

// Hands a UI element's input events to game code: each of the seventeen handlers runs the base
// trigger's own handling first, then the event's delegate, when set, with the element's scene
// object and the same event data. What a delegate throws is not caught here; it reaches the UI's
// event dispatch. Main thread only.
class EventTriggerListener : public platform::engine::EventTrigger {
public:
    using PointerDelegate =
        std::function<void(platform::engine::SceneObject& r_go, platform::engine::PointerEventData& r_data)>;
    using BasePointerDelegate =
        std::function<void(platform::engine::SceneObject& r_go, platform::engine::BaseEventData& r_data)>;
    using AxisEventDataDelegate =
        std::function<void(platform::engine::SceneObject& r_go, platform::engine::AxisEventData& r_data)>;

    PointerDelegate onClick;
    PointerDelegate onDown;
    PointerDelegate onEnter;
    PointerDelegate onExit;
    PointerDelegate onUp;
    PointerDelegate onDrag;
    PointerDelegate onBeginDrag;
    PointerDelegate onEndDrag;
    PointerDelegate onDrop;
    BasePointerDelegate onSelect;
    BasePointerDelegate onDeselect;
    PointerDelegate onScroll;
    AxisEventDataDelegate onMove;
    BasePointerDelegate onUpdateSelected;
    PointerDelegate onInitializePotentialDrag;
    BasePointerDelegate onSubmit;
    BasePointerDelegate onCancel;

    // The object's listener, added when it has none; none for a none or destroyed graphic or object.
    static EventTriggerListener* Get(platform::engine::Image* r_graphic);
    static EventTriggerListener* Get(platform::engine::SceneObject* r_go);

    void OnPointerEnter(platform::engine::PointerEventData& r_eventData) override;
    void OnPointerExit(platform::engine::PointerEventData& r_eventData) override;
    void OnDrag(platform::engine::PointerEventData& r_eventData) override;
    void OnDrop(platform::engine::PointerEventData& r_eventData) override;
    void OnPointerDown(platform::engine::PointerEventData& r_eventData) override;
    void OnPointerUp(platform::engine::PointerEventData& r_eventData) override;
    void OnPointerClick(platform::engine::PointerEventData& r_eventData) override;
    void OnSelect(platform::engine::BaseEventData& r_eventData) override;
    void OnDeselect(platform::engine::BaseEventData& r_eventData) override;
    void OnScroll(platform::engine::PointerEventData& r_eventData) override;
    void OnMove(platform::engine::AxisEventData& r_eventData) override;
    void OnUpdateSelected(platform::engine::BaseEventData& r_eventData) override;
    void OnInitializePotentialDrag(platform::engine::PointerEventData& r_eventData) override;
    void OnBeginDrag(platform::engine::PointerEventData& r_eventData) override;
    void OnEndDrag(platform::engine::PointerEventData& r_eventData) override;
    void OnSubmit(platform::engine::BaseEventData& r_eventData) override;
    void OnCancel(platform::engine::BaseEventData& r_eventData) override;

private:
    // Calls a copy: a handler may replace or clear its own property (a one-shot click), which
    // would otherwise destroy the running handler under its feet.
    template <class Data>
    void Raise(const std::function<void(platform::engine::SceneObject&, Data&)>& r_delegate, Data& r_eventData) {
        if (!r_delegate) return;
        const std::function<void(platform::engine::SceneObject&, Data&)> handler = r_delegate;
        handler(sceneObject(), r_eventData);
    }
};

}  // namespace GAME
