// Call bindings of GAME.EventTriggerListener: the face keeps its component's number; the
// component hands every event to the face's dispatcher, which runs the game's delegate. The game's
// own handler calls run the component's handler (the engine's handling, then the delegate).
#include <cstdint>
#include <memory>

#include "listeners/EventTriggerListener.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedSceneObject.h"
#include "scripthost/ScriptRoute.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::engine::AxisEventData;
using platform::engine::BaseEventData;
using platform::engine::PointerEventData;
using platform::engine::Ref;
using Listener = EventTriggerListener;
namespace words = IL::words;

using DispatchShape =
    IL::Func<words::Bool, words::Int, words::Float, words::Float, words::Float, words::Float, words::Int, words::Bool>;

// The events in the order of the delegate properties.
enum Event : std::int32_t {
    // The numbers, from 0 here to 16 for kCancel, cross to the managed side: Bind's delegates send
    // them and RaiseOn takes them. Reordering the list changes what each number means there.
    kClick,
    kDown,
    kEnter,
    kExit,
    kUp,
    kDrag,
    kBeginDrag,
    kEndDrag,
    kDrop,
    kSelect,
    kDeselect,
    kScroll,
    kMove,
    kUpdateSelected,
    kInitializePotentialDrag,
    kSubmit,
    kCancel,
    // Comes out as 17, the exclusive upper bound for RaiseOn's range test; it is no event itself,
    // so new events go above it.
    kEventCount
};

// Answers null instead of throwing for an unknown number or a destroyed component, and leaves each
// caller to choose its own result: zero, false, no action or the unchanged used flag.
Listener* Find(std::int64_t r_component) {
    std::shared_ptr<Ref<Listener>> ref = IL::HostHandles::Get<Ref<Listener>>(r_component);
    Listener* listener = ref ? ref->Get() : nullptr;
    return listener != nullptr && listener->alive() ? listener : nullptr;
}

// Adds the listener when the object has none, so this call can change the object. Each success
// stores a new Ref, so asking twice for one object makes two Refs to the same component.
std::int64_t GetOn(std::int64_t r_gameObject) {
    Listener* listener = Listener::Get(&IL::ManagedSceneObject::Require(r_gameObject));
    if (listener == nullptr) return 0;
    return IL::HostHandles::Take(
        std::make_shared<Ref<Listener>>(std::static_pointer_cast<Listener>(listener->shared_from_this())));
}

// Looks without adding, unlike GetOn.
bool Has(std::int64_t r_gameObject) {
    return IL::ManagedSceneObject::Require(r_gameObject).GetComponent<Listener>() != nullptr;
}

// The component's address serves as its identity: two numbers that lead to the same listener give
// the same value, and a dead or unknown one gives 0. The value means something only while the
// component lives, as an address can be used again afterwards.
std::int64_t Identity(std::int64_t r_component) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(Find(r_component)));
}

bool Alive(std::int64_t r_component) { return Find(r_component) != nullptr; }

// Sets all seventeen delegates at once, so a second Bind replaces the first dispatcher and
// whatever host code had set. A dead component or a null dispatcher leaves the delegates as they
// were.
void Bind(std::int64_t r_component, platform::clr::ManagedRef r_dispatch) {
    Listener* listener = Find(r_component);
    if (listener == nullptr || !r_dispatch) return;
    // The wrapped dispatcher is shared: every delegate captures the pointer by value, so it lives
    // until the last of them is replaced or destroyed.
    auto dispatch = std::make_shared<DispatchShape::Callable>(
        IL::WrapDelegate<DispatchShape>(IL::ClrController::appDomain(), std::move(r_dispatch)));
    // Builds the delegate for one event number. With kDown, a press sends 1, the position, the
    // delta, the click count and the current used flag. A true answer marks the event used; a
    // false one leaves the flag alone, so the dispatcher cannot clear it.
    auto pointer = [dispatch](std::int32_t r_event) {
        return [dispatch, r_event](platform::engine::SceneObject&, PointerEventData& r_data) {
            if ((*dispatch)(r_event, r_data.position.x, r_data.position.y, r_data.delta.x, r_data.delta.y,
                            r_data.clickCount, r_data.used))
                r_data.used = true;
        };
    };
    // These events have no pointer values, so zeros fill the four floats and the click count, and
    // only the event number and the used flag carry meaning.
    auto base = [dispatch](std::int32_t r_event) {
        return [dispatch, r_event](platform::engine::SceneObject&, BaseEventData& r_data) {
            if ((*dispatch)(r_event, 0.0f, 0.0f, 0.0f, 0.0f, 0, r_data.used)) r_data.used = true;
        };
    };
    listener->onClick = pointer(kClick);
    listener->onDown = pointer(kDown);
    listener->onEnter = pointer(kEnter);
    listener->onExit = pointer(kExit);
    listener->onUp = pointer(kUp);
    listener->onDrag = pointer(kDrag);
    listener->onBeginDrag = pointer(kBeginDrag);
    listener->onEndDrag = pointer(kEndDrag);
    listener->onDrop = pointer(kDrop);
    listener->onSelect = base(kSelect);
    listener->onDeselect = base(kDeselect);
    listener->onScroll = pointer(kScroll);
    // The move vector travels in the two floats that hold the position for pointer events. RaiseOn
    // reads them back from the same places, so both sides have to change together.
    listener->onMove = [dispatch](platform::engine::SceneObject&, AxisEventData& r_data) {
        if ((*dispatch)(kMove, r_data.moveVector.x, r_data.moveVector.y, 0.0f, 0.0f, 0, r_data.used))
            r_data.used = true;
    };
    listener->onUpdateSelected = base(kUpdateSelected);
    listener->onInitializePotentialDrag = pointer(kInitializePotentialDrag);
    listener->onSubmit = base(kSubmit);
    listener->onCancel = base(kCancel);
}

// The way in from game code: the event data is rebuilt from plain values and the matching handler
// is called, which after Bind leads through Raise back to the dispatcher. The result is the used
// flag after handling.
bool RaiseOn(std::int64_t r_component, std::int32_t r_event, float r_a, float r_b, float r_c, float r_d,
             std::int32_t r_clicks, bool r_used) {
    return IL::ScriptRoute::Run([&] {
        Listener* listener = Find(r_component);
        // A dead listener or a number outside 0 to 16 runs no handler and gives the caller's flag
        // back, so 17 with r_used false answers false.
        if (listener == nullptr || r_event < 0 || r_event >= kEventCount) return r_used;
        // One object of each data type is filled, all starting from the same used flag, and the
        // switch passes on the one its handler takes. r_a and r_b serve as position or as move
        // vector, depending on the event.
        PointerEventData pointer;
        pointer.position = {r_a, r_b};
        pointer.delta = {r_c, r_d};
        pointer.clickCount = r_clicks;
        pointer.used = r_used;
        AxisEventData axis;
        axis.moveVector = {r_a, r_b};
        axis.used = r_used;
        BaseEventData plain;
        plain.used = r_used;
        switch (r_event) {
            case kClick:
                listener->OnPointerClick(pointer);
                break;
            case kDown:
                listener->OnPointerDown(pointer);
                break;
            case kEnter:
                listener->OnPointerEnter(pointer);
                break;
            case kExit:
                listener->OnPointerExit(pointer);
                break;
            case kUp:
                listener->OnPointerUp(pointer);
                break;
            case kDrag:
                listener->OnDrag(pointer);
                break;
            case kBeginDrag:
                listener->OnBeginDrag(pointer);
                break;
            case kEndDrag:
                listener->OnEndDrag(pointer);
                break;
            case kDrop:
                listener->OnDrop(pointer);
                break;
            case kSelect:
                listener->OnSelect(plain);
                break;
            case kDeselect:
                listener->OnDeselect(plain);
                break;
            case kScroll:
                listener->OnScroll(pointer);
                break;
            case kMove:
                listener->OnMove(axis);
                break;
            case kUpdateSelected:
                listener->OnUpdateSelected(plain);
                break;
            case kInitializePotentialDrag:
                listener->OnInitializePotentialDrag(pointer);
                break;
            case kSubmit:
                listener->OnSubmit(plain);
                break;
            case kCancel:
                listener->OnCancel(plain);
                break;
            // Not reached: the range test lets through 0 to 16 and each of those has its case.
            default:
                break;
        }
        // When r_used was false, only the object given to the handler can have turned true, so the
        // combined test finds it without knowing which was used. When it was true, the two
        // untouched objects keep the answer true.
        return pointer.used || axis.used || plain.used;
    });
}

void Release(std::int64_t r_component) { IL::HostHandles::Release(r_component); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.EventTriggerListener::GetOn", BindInternalCall<&GetOn>()},
    {"GAME.EventTriggerListener::Has", BindInternalCall<&Has>()},
    {"GAME.EventTriggerListener::Identity", BindInternalCall<&Identity>()},
    {"GAME.EventTriggerListener::Alive", BindInternalCall<&Alive>()},
    {"GAME.EventTriggerListener::Bind", BindInternalCall<&Bind>()},
    {"GAME.EventTriggerListener::RaiseOn", BindInternalCall<&RaiseOn>()},
    {"GAME.EventTriggerListener::Release", BindInternalCall<&Release>()},
};

}  // namespace
}  // namespace GAME
