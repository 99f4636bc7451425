/*
 * Turns each delivered UI event into a walk over one shared list of event and callback pairs.
 * Callers fill the list through AddTrigger; an event enters by its own virtual handler, which
 * hands a fixed event value and the data to Execute, and Execute runs the matching entries. An
 * override that does not call the base handler keeps the callbacks registered for that event from
 * running.
 */
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/AxisEventData.h"
#include "platform/engine/BaseEventData.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventTriggerType.h"
#include "platform/engine/PointerEventData.h"

namespace platform::engine {

// A UI element's receiver of the seventeen UI input events. Each handler runs the callbacks
// registered for its event, in the order they were added; subclasses override the handlers and
// call the base's. Main thread only: the UI delivers its events there.
class EventTrigger : public Component {
public:
    using Callback = std::function<void(BaseEventData& r_eventData)>;

    // Appends and never replaces, so two callbacks added for the same event both run. An empty
    // callback is stored as well and throws std::bad_function_call when its event comes.
    void AddTrigger(EventTriggerType r_event, Callback r_callback) {
        m_triggers.emplace_back(r_event, std::move(r_callback));
    }

    virtual void OnPointerEnter(PointerEventData& r_eventData) { Execute(EventTriggerType::PointerEnter, r_eventData); }
    virtual void OnPointerExit(PointerEventData& r_eventData) { Execute(EventTriggerType::PointerExit, r_eventData); }
    virtual void OnDrag(PointerEventData& r_eventData) { Execute(EventTriggerType::Drag, r_eventData); }
    virtual void OnDrop(PointerEventData& r_eventData) { Execute(EventTriggerType::Drop, r_eventData); }
    virtual void OnPointerDown(PointerEventData& r_eventData) { Execute(EventTriggerType::PointerDown, r_eventData); }
    virtual void OnPointerUp(PointerEventData& r_eventData) { Execute(EventTriggerType::PointerUp, r_eventData); }
    virtual void OnPointerClick(PointerEventData& r_eventData) { Execute(EventTriggerType::PointerClick, r_eventData); }
    virtual void OnSelect(BaseEventData& r_eventData) { Execute(EventTriggerType::Select, r_eventData); }
    virtual void OnDeselect(BaseEventData& r_eventData) { Execute(EventTriggerType::Deselect, r_eventData); }
    virtual void OnScroll(PointerEventData& r_eventData) { Execute(EventTriggerType::Scroll, r_eventData); }
    // Callbacks receive the data as a BaseEventData reference, so one that needs the axis fields
    // has to cast back to the type this handler takes.
    virtual void OnMove(AxisEventData& r_eventData) { Execute(EventTriggerType::Move, r_eventData); }
    virtual void OnUpdateSelected(BaseEventData& r_eventData) {
        Execute(EventTriggerType::UpdateSelected, r_eventData);
    }
    virtual void OnInitializePotentialDrag(PointerEventData& r_eventData) {
        Execute(EventTriggerType::InitializePotentialDrag, r_eventData);
    }
    virtual void OnBeginDrag(PointerEventData& r_eventData) { Execute(EventTriggerType::BeginDrag, r_eventData); }
    virtual void OnEndDrag(PointerEventData& r_eventData) { Execute(EventTriggerType::EndDrag, r_eventData); }
    virtual void OnSubmit(BaseEventData& r_eventData) { Execute(EventTriggerType::Submit, r_eventData); }
    virtual void OnCancel(BaseEventData& r_eventData) { Execute(EventTriggerType::Cancel, r_eventData); }

private:
    // Scans the whole list for every event. A callback that throws ends the walk, and the later
    // ones do not run. The list must not grow during the walk, since adding an entry may move its
    // storage.
    void Execute(EventTriggerType r_event, BaseEventData& r_eventData) {
        for (const auto& [event, callback] : m_triggers)
            if (event == r_event) callback(r_eventData);
    }

    std::vector<std::pair<EventTriggerType, Callback>> m_triggers;
};

}  // namespace platform::engine
