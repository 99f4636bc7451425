/*
 * Finds or adds the listener of a UI element and passes the element's input events on. The
 * handlers share one shape: the base trigger runs first, so the delegate sees the event data as
 * the base left it, and an exception from the base keeps the delegate from running. With no
 * delegate set, Raise returns at once and the element behaves as a plain EventTrigger.
 */
#include "listeners/EventTriggerListener.h"

namespace GAME {

using platform::engine::AxisEventData;
using platform::engine::BaseEventData;
using platform::engine::PointerEventData;

EventTriggerListener* EventTriggerListener::Get(platform::engine::Image* r_graphic) {
    // The null test has to come before alive(), which would otherwise be called through a null
    // pointer. The scene object gets its own check in the overload below.
    if (r_graphic == nullptr || !r_graphic->alive()) return nullptr;
    return Get(&r_graphic->sceneObject());
}

EventTriggerListener* EventTriggerListener::Get(platform::engine::SceneObject* r_go) {
    if (r_go == nullptr || !r_go->alive()) return nullptr;
    // Reusing the listener keeps the delegates already set on it. Adding another would leave two
    // components on the object, each with its own delegates.
    if (auto* existing = r_go->GetComponent<EventTriggerListener>()) return existing;
    return &r_go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerEnter(PointerEventData& r_eventData) {
    EventTrigger::OnPointerEnter(r_eventData);
    // Raise is the last step in each handler, so nothing here reads the listener after the
    // delegate has returned.
    Raise(onEnter, r_eventData);
}
void EventTriggerListener::OnPointerExit(PointerEventData& r_eventData) {
    EventTrigger::OnPointerExit(r_eventData);
    Raise(onExit, r_eventData);
}
void EventTriggerListener::OnDrag(PointerEventData& r_eventData) {
    EventTrigger::OnDrag(r_eventData);
    Raise(onDrag, r_eventData);
}
void EventTriggerListener::OnDrop(PointerEventData& r_eventData) {
    EventTrigger::OnDrop(r_eventData);
    Raise(onDrop, r_eventData);
}
void EventTriggerListener::OnPointerDown(PointerEventData& r_eventData) {
    EventTrigger::OnPointerDown(r_eventData);
    Raise(onDown, r_eventData);
}
void EventTriggerListener::OnPointerUp(PointerEventData& r_eventData) {
    EventTrigger::OnPointerUp(r_eventData);
    Raise(onUp, r_eventData);
}
void EventTriggerListener::OnPointerClick(PointerEventData& r_eventData) {
    EventTrigger::OnPointerClick(r_eventData);
    Raise(onClick, r_eventData);
}
// Raise deduces its data type from both arguments, so a BaseEventData handler pairs only with a
// BasePointerDelegate; a mismatched pair does not compile.
void EventTriggerListener::OnSelect(BaseEventData& r_eventData) {
    EventTrigger::OnSelect(r_eventData);
    Raise(onSelect, r_eventData);
}
void EventTriggerListener::OnDeselect(BaseEventData& r_eventData) {
    EventTrigger::OnDeselect(r_eventData);
    Raise(onDeselect, r_eventData);
}
void EventTriggerListener::OnScroll(PointerEventData& r_eventData) {
    EventTrigger::OnScroll(r_eventData);
    Raise(onScroll, r_eventData);
}
// The one event with AxisEventData, hence the separate delegate type of onMove.
void EventTriggerListener::OnMove(AxisEventData& r_eventData) {
    EventTrigger::OnMove(r_eventData);
    Raise(onMove, r_eventData);
}
void EventTriggerListener::OnUpdateSelected(BaseEventData& r_eventData) {
    EventTrigger::OnUpdateSelected(r_eventData);
    Raise(onUpdateSelected, r_eventData);
}
void EventTriggerListener::OnInitializePotentialDrag(PointerEventData& r_eventData) {
    EventTrigger::OnInitializePotentialDrag(r_eventData);
    Raise(onInitializePotentialDrag, r_eventData);
}
void EventTriggerListener::OnBeginDrag(PointerEventData& r_eventData) {
    EventTrigger::OnBeginDrag(r_eventData);
    Raise(onBeginDrag, r_eventData);
}
void EventTriggerListener::OnEndDrag(PointerEventData& r_eventData) {
    EventTrigger::OnEndDrag(r_eventData);
    Raise(onEndDrag, r_eventData);
}
void EventTriggerListener::OnSubmit(BaseEventData& r_eventData) {
    EventTrigger::OnSubmit(r_eventData);
    Raise(onSubmit, r_eventData);
}
void EventTriggerListener::OnCancel(BaseEventData& r_eventData) {
    EventTrigger::OnCancel(r_eventData);
    Raise(onCancel, r_eventData);
}

}  // namespace GAME
