// The UI event forwarders: every event of EventTriggerListener runs the base trigger's handling,
// then its delegate with the element and the same data; Get's one-component rule; the animation
// event's action.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "listeners/AnimationCustomEvent.h"
#include "listeners/EventTriggerListener.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using GAME::EventTriggerListener;
using platform::engine::AxisEventData;
using platform::engine::BaseEventData;
using platform::engine::EventTriggerType;
using platform::engine::PointerEventData;
using platform::engine::SceneObject;

class UiEventForwarders : public testsupport::EngineTest {};

TEST_F(UiEventForwarders, EachEventRunsTheBaseHandlingThenItsDelegateWithTheElementAndTheSameData) {
    SceneObject& button = player().CreateObject("button");
    EventTriggerListener& listener = *EventTriggerListener::Get(&button);
    std::vector<std::string> seen;
    using L = EventTriggerListener;
    struct Case {
        EventTriggerType type;
        const char* name;
        // Sets the event's delegate to record into seen, then delivers the event with r_data.
        std::function<void(L&, std::vector<std::string>&, BaseEventData*&)> wireAndRaise;
    };
    auto pointer = [](L::PointerDelegate L::*r_member, void (L::*r_handler)(PointerEventData&)) {
        return [=](L& r_listener, std::vector<std::string>& r_seen, BaseEventData*& r_sent) {
            r_listener.*r_member = [&r_seen, &r_sent](SceneObject& r_go, PointerEventData& r_data) {
                r_seen.push_back("delegate " + r_go.name() + (&r_data == r_sent ? " same data" : " other data"));
            };
            static PointerEventData data;
            r_sent = &data;
            (r_listener.*r_handler)(data);
        };
    };
    auto base = [](L::BasePointerDelegate L::*r_member, void (L::*r_handler)(BaseEventData&)) {
        return [=](L& r_listener, std::vector<std::string>& r_seen, BaseEventData*& r_sent) {
            r_listener.*r_member = [&r_seen, &r_sent](SceneObject& r_go, BaseEventData& r_data) {
                r_seen.push_back("delegate " + r_go.name() + (&r_data == r_sent ? " same data" : " other data"));
            };
            static BaseEventData data;
            r_sent = &data;
            (r_listener.*r_handler)(data);
        };
    };
    auto axis = [](L::AxisEventDataDelegate L::*r_member, void (L::*r_handler)(AxisEventData&)) {
        return [=](L& r_listener, std::vector<std::string>& r_seen, BaseEventData*& r_sent) {
            r_listener.*r_member = [&r_seen, &r_sent](SceneObject& r_go, AxisEventData& r_data) {
                r_seen.push_back("delegate " + r_go.name() + (&r_data == r_sent ? " same data" : " other data"));
            };
            static AxisEventData data;
            r_sent = &data;
            (r_listener.*r_handler)(data);
        };
    };
    const Case cases[] = {
        {EventTriggerType::PointerClick, "click", pointer(&L::onClick, &L::OnPointerClick)},
        {EventTriggerType::PointerDown, "down", pointer(&L::onDown, &L::OnPointerDown)},
        {EventTriggerType::PointerEnter, "enter", pointer(&L::onEnter, &L::OnPointerEnter)},
        {EventTriggerType::PointerExit, "exit", pointer(&L::onExit, &L::OnPointerExit)},
        {EventTriggerType::PointerUp, "up", pointer(&L::onUp, &L::OnPointerUp)},
        {EventTriggerType::Drag, "drag", pointer(&L::onDrag, &L::OnDrag)},
        {EventTriggerType::BeginDrag, "begin drag", pointer(&L::onBeginDrag, &L::OnBeginDrag)},
        {EventTriggerType::EndDrag, "end drag", pointer(&L::onEndDrag, &L::OnEndDrag)},
        {EventTriggerType::Drop, "drop", pointer(&L::onDrop, &L::OnDrop)},
        {EventTriggerType::Select, "select", base(&L::onSelect, &L::OnSelect)},
        {EventTriggerType::Deselect, "deselect", base(&L::onDeselect, &L::OnDeselect)},
        {EventTriggerType::Scroll, "scroll", pointer(&L::onScroll, &L::OnScroll)},
        {EventTriggerType::Move, "move", axis(&L::onMove, &L::OnMove)},
        {EventTriggerType::UpdateSelected, "update selected", base(&L::onUpdateSelected, &L::OnUpdateSelected)},
        {EventTriggerType::InitializePotentialDrag, "potential drag",
         pointer(&L::onInitializePotentialDrag, &L::OnInitializePotentialDrag)},
        {EventTriggerType::Submit, "submit", base(&L::onSubmit, &L::OnSubmit)},
        {EventTriggerType::Cancel, "cancel", base(&L::onCancel, &L::OnCancel)},
    };
    BaseEventData* sent = nullptr;
    for (const Case& c : cases)
        listener.AddTrigger(c.type, [&seen, &sent, name = c.name](BaseEventData& r_data) {
            seen.push_back(std::string("base ") + name + (&r_data == sent ? " same data" : " other data"));
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        c.wireAndRaise(listener, seen, sent);
        EXPECT_EQ(seen, (std::vector<std::string>{std::string("base ") + c.name + " same data",
                                                  "delegate button same data"}));
    }
}

TEST_F(UiEventForwarders, AnEventWithoutItsDelegateStillRunsTheBaseHandling) {
    SceneObject& button = player().CreateObject("button");
    EventTriggerListener& listener = *EventTriggerListener::Get(&button);
    int baseRuns = 0;
    listener.AddTrigger(EventTriggerType::PointerClick, [&](BaseEventData&) { ++baseRuns; });
    PointerEventData click;
    listener.OnPointerClick(click);
    EXPECT_EQ(baseRuns, 1);
}

TEST_F(UiEventForwarders, GetAddsOneListenerPerObjectAndNoneForAMissingOrDestroyedOne) {
    SceneObject& button = player().CreateObject("button");
    EventTriggerListener* first = EventTriggerListener::Get(&button);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EventTriggerListener::Get(&button), first);
    auto& image = button.AddComponent<platform::engine::Image>();
    EXPECT_EQ(EventTriggerListener::Get(&image), first) << "a graphic's object";
    std::size_t triggers = 0;
    for (const auto& component : button.components())
        if (dynamic_cast<EventTriggerListener*>(component.get()) != nullptr) ++triggers;
    EXPECT_EQ(triggers, 1u);

    EXPECT_EQ(EventTriggerListener::Get(static_cast<SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(EventTriggerListener::Get(static_cast<platform::engine::Image*>(nullptr)), nullptr);
    SceneObject& gone = player().CreateObject("gone");
    auto& goneImage = gone.AddComponent<platform::engine::Image>();
    const auto keepObject = gone.shared_from_this();
    const auto keepImage = goneImage.shared_from_this();
    player().Destroy(gone);
    Frame();
    EXPECT_EQ(EventTriggerListener::Get(&gone), nullptr);
    EXPECT_EQ(EventTriggerListener::Get(&goneImage), nullptr);
    EXPECT_EQ(gone.GetComponent<EventTriggerListener>(), nullptr);
}

TEST_F(UiEventForwarders, ACustomAnimationEventRunsItsActionWhenSet) {
    SceneObject& hero = player().CreateObject("hero");
    auto& event = hero.AddComponent<GAME::AnimationCustomEvent>();
    event.CustomEvent();  // nothing set: nothing happens
    int runs = 0;
    event.Action = [&] { ++runs; };
    event.CustomEvent();
    EXPECT_EQ(runs, 1);
}

// A one-shot handler clears (or replaces) its own property while it runs: what it captured must
// still be there for the rest of its run. The capture is a long text (held on the heap), so a
// handler destroyed under its feet reads freed memory.
TEST_F(UiEventForwarders, AHandlerThatClearsOrReplacesItselfRunsToItsEnd) {
    const std::string text(200, 'x');
    SceneObject& button = player().CreateObject("button");
    EventTriggerListener& listener = *EventTriggerListener::Get(&button);
    std::vector<std::string> seen;
    listener.onClick = [&listener, &seen, text](SceneObject&, PointerEventData&) {
        listener.onClick = nullptr;
        seen.push_back(text);
    };
    listener.onDown = [&listener, &seen, text](SceneObject&, PointerEventData&) {
        listener.onDown = [&seen](SceneObject&, PointerEventData&) { seen.push_back("replacement"); };
        seen.push_back(text);
    };
    PointerEventData data;
    listener.OnPointerClick(data);
    listener.OnPointerClick(data);  // cleared: nothing runs
    listener.OnPointerDown(data);
    listener.OnPointerDown(data);
    EXPECT_EQ(seen, (std::vector<std::string>{text, text, "replacement"}));

    auto& event = button.AddComponent<GAME::AnimationCustomEvent>();
    event.Action = [&event, &seen, text] {
        event.Action = nullptr;
        seen.push_back(text);
    };
    event.CustomEvent();
    event.CustomEvent();
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back(), text);
}

}  // namespace
