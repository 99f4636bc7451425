#pragma once

#include <string>

#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/types/HostType.h"
#include "scripthost/types/TypeWords.h"

// The host delegate types that interpreted methods can be converted to, one tag each (see
// HostDelegate.h): the managed name and the shape of the generic delegate a value is built over.
// Engine, tweening and skeletal-animation types are named in our own namespaces, as in
// TypeWords.h; the class library's types by their own names.
namespace IL::delegates {

#define IL_HOST_DELEGATE(Tag, ManagedName, ...)           \
    struct Tag {                                          \
        using Shape = __VA_ARGS__;                        \
        static std::string Name() { return ManagedName; } \
    }

IL_HOST_DELEGATE(LogCallback, "Engine.Application+LogCallback", Action<words::Text, words::Text, words::LogType>);
IL_HOST_DELEGATE(ObjectFunction, "System.Func`2[System.Object,System.Object]", Func<words::Object, words::Object>);
IL_HOST_DELEGATE(EngineAction, "Engine.Events.Action", Action<>);
IL_HOST_DELEGATE(WaitCallback, "System.Threading.WaitCallback", Action<words::Object>);
IL_HOST_DELEGATE(ThreadStart, "System.Threading.ThreadStart", Action<>);
IL_HOST_DELEGATE(SocketCompleted, "System.EventHandler`1[System.Net.Sockets.SocketAsyncEventArgs]",
                 Action<words::Object, words::SocketOperation>);
IL_HOST_DELEGATE(PointerDelegate, "GAME.EventTriggerListener+PointerDelegate",
                 Action<words::SceneObject, words::PointerEventData>);
IL_HOST_DELEGATE(AxisEventDataDelegate, "GAME.EventTriggerListener+AxisEventDataDelegate",
                 Action<words::SceneObject, words::AxisEventData>);
IL_HOST_DELEGATE(BasePointerDelegate, "GAME.EventTriggerListener+BasePointerDelegate",
                 Action<words::SceneObject, words::BaseEventData>);
IL_HOST_DELEGATE(SampleReaderCallback, "Engine.AudioClip+SampleReaderCallback", Action<words::FloatArray>);
IL_HOST_DELEGATE(SetPositionCallback, "Engine.AudioClip+SetPositionCallback", Action<words::Int>);
IL_HOST_DELEGATE(ValidateInput, "Engine.UI.InputField+ValidateInput",
                 Func<words::Character, words::Text, words::Int, words::Character>);
IL_HOST_DELEGATE(JsonNodePredicate, "System.Predicate`1[JsonTree.JsonNode]", Func<words::Bool, words::JsonNode>);
IL_HOST_DELEGATE(TweenCallback, "Tweening.TweenCallback", Action<>);
IL_HOST_DELEGATE(TrackEntryDelegate, "Skeletal.TrackEntryDelegate", Action<words::TrackEntry>);
IL_HOST_DELEGATE(TrackEntryEventDelegate, "Skeletal.TrackEntryEventDelegate",
                 Action<words::TrackEntry, words::SkeletonEvent>);

#undef IL_HOST_DELEGATE

// The per-element types, over an element type word T.
template <class T>
struct TweenGetter {
    using Shape = Func<T>;
    static std::string Name() { return HostType::Generic("Tweening.Getter`1", {T::Managed()}); }
};
template <class T>
struct TweenSetter {
    using Shape = Action<T>;
    static std::string Name() { return HostType::Generic("Tweening.Setter`1", {T::Managed()}); }
};
template <class T>
struct EngineActionOf {
    using Shape = Action<T>;
    static std::string Name() { return HostType::Generic("Engine.Events.Action`1", {T::Managed()}); }
};
template <class T>
struct Comparison {
    using Shape = Func<words::Int, T, T>;
    static std::string Name() { return HostType::Generic("System.Comparison`1", {T::Managed()}); }
};

}  // namespace IL::delegates
