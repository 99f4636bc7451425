#pragma once

#include <cstdint>
#include <string>

#include "platform/clr/Value.h"
#include "scripthost/types/HostType.h"

// The types that delegate signatures and adaptor element types are written in, one tag each.
// A tag gives the word by which the registries print it, the managed full name of the type
// interpreted code uses for it, and the C++ type in which host code passes it (Cpp): managed
// primitives and texts as themselves, every other managed value as the layer's Value (a reference,
// boxed structs and enums included, so a value type crosses whole).
//
// Engine, UI, JSON, tweening and skeletal-animation types are named in namespaces of our own
// (Engine, Json, Tweening, Skeletal); the host surface gives them their managed faces under these
// names. Tags are distinct types even where their C++ types agree, so templates over them
// (delegate shapes, per-element adaptors and convertors) stay distinct.
namespace IL::words {

#define IL_TYPE_WORD(Tag, WordText, ManagedText, CppType)    \
    struct Tag {                                             \
        using Cpp = CppType;                                 \
        static std::string Word() { return WordText; }       \
        static std::string Managed() { return ManagedText; } \
    }

IL_TYPE_WORD(Object, "object", "System.Object", platform::clr::Value);
IL_TYPE_WORD(Int, "int", "System.Int32", std::int32_t);
IL_TYPE_WORD(UInt, "uint", "System.UInt32", std::uint32_t);
IL_TYPE_WORD(Long, "long", "System.Int64", std::int64_t);
IL_TYPE_WORD(ULong, "ulong", "System.UInt64", std::uint64_t);
IL_TYPE_WORD(Float, "float", "System.Single", float);
IL_TYPE_WORD(Double, "double", "System.Double", double);
IL_TYPE_WORD(Decimal, "decimal", "System.Decimal", platform::clr::Value);
IL_TYPE_WORD(Bool, "bool", "System.Boolean", bool);
IL_TYPE_WORD(Character, "character", "System.Char", char16_t);
IL_TYPE_WORD(Text, "text", "System.String", std::string);
IL_TYPE_WORD(ByteArray, "byte array", "System.Byte[]", platform::clr::Value);
IL_TYPE_WORD(FloatArray, "float array", "System.Single[]", platform::clr::Value);
IL_TYPE_WORD(TextArray, "text array", "System.String[]", platform::clr::Value);
IL_TYPE_WORD(Exception, "exception", "System.Exception", platform::clr::Value);
IL_TYPE_WORD(Guid, "globally unique identifier", "System.Guid", platform::clr::Value);
IL_TYPE_WORD(FieldDescriptor, "field descriptor", "System.Reflection.FieldInfo", platform::clr::Value);
IL_TYPE_WORD(TypeDescriptor, "type descriptor", "System.Type", platform::clr::Value);
IL_TYPE_WORD(TaskOfText, "task of text", "System.Threading.Tasks.Task`1[System.String]", platform::clr::Value);
IL_TYPE_WORD(SocketOperation, "socket operation record", "System.Net.Sockets.SocketAsyncEventArgs",
             platform::clr::Value);
IL_TYPE_WORD(TransformStack, "stack of transforms", "System.Collections.Generic.Stack`1[Engine.Transform]",
             platform::clr::Value);

IL_TYPE_WORD(EngineObject, "engine object", "Engine.Object", platform::clr::Value);
IL_TYPE_WORD(Component, "component", "Engine.Component", platform::clr::Value);
IL_TYPE_WORD(ScriptComponent, "script component", "Engine.ScriptBehaviour", platform::clr::Value);
IL_TYPE_WORD(SceneObject, "scene object", "Engine.SceneObject", platform::clr::Value);
IL_TYPE_WORD(Transform, "transform", "Engine.Transform", platform::clr::Value);
IL_TYPE_WORD(RectTransform, "rectangle transform", "Engine.RectTransform", platform::clr::Value);
IL_TYPE_WORD(Sprite, "sprite", "Engine.Sprite", platform::clr::Value);
IL_TYPE_WORD(Texture, "texture", "Engine.Texture", platform::clr::Value);
IL_TYPE_WORD(Texture2D, "2D texture", "Engine.Texture2D", platform::clr::Value);
IL_TYPE_WORD(AudioClip, "audio clip", "Engine.AudioClip", platform::clr::Value);
IL_TYPE_WORD(TextAsset, "text asset", "Engine.TextAsset", platform::clr::Value);
IL_TYPE_WORD(Material, "material", "Engine.Material", platform::clr::Value);
IL_TYPE_WORD(Shader, "shader", "Engine.Shader", platform::clr::Value);
IL_TYPE_WORD(Vector2, "2D vector", "Engine.Vector2", platform::clr::Value);
IL_TYPE_WORD(Vector3, "3D vector", "Engine.Vector3", platform::clr::Value);
IL_TYPE_WORD(Vector4, "4D vector", "Engine.Vector4", platform::clr::Value);
IL_TYPE_WORD(Colour, "colour", "Engine.Color", platform::clr::Value);
IL_TYPE_WORD(Rectangle, "rectangle", "Engine.Rect", platform::clr::Value);
IL_TYPE_WORD(Rotation, "rotation quaternion", "Engine.Quaternion", platform::clr::Value);
IL_TYPE_WORD(PaddingOffsets, "padding offsets", "Engine.RectOffset", platform::clr::Value);
IL_TYPE_WORD(LogType, "log type", "Engine.LogType", platform::clr::Value);
IL_TYPE_WORD(PointerEventData, "pointer event data", "Engine.UI.PointerEventData", platform::clr::Value);
IL_TYPE_WORD(BaseEventData, "base event data", "Engine.UI.BaseEventData", platform::clr::Value);
IL_TYPE_WORD(AxisEventData, "axis event data", "Engine.UI.AxisEventData", platform::clr::Value);

IL_TYPE_WORD(JsonNode, "JSON node", "JsonTree.JsonNode", platform::clr::Value);
IL_TYPE_WORD(JsonObjectNode, "JSON object node", "JsonTree.JsonObject", platform::clr::Value);
IL_TYPE_WORD(JsonArrayNode, "JSON array node", "JsonTree.JsonArray", platform::clr::Value);
IL_TYPE_WORD(TrackEntry, "track entry", "Skeletal.TrackEntry", platform::clr::Value);
IL_TYPE_WORD(SkeletonEvent, "skeleton event", "Skeletal.Event", platform::clr::Value);

// An object of an interpreted class as host code receives it. Interpreted classes have no common
// host base under the runtime, so this name stands for "any interpreted object" and matches every
// reference type when a managed delegate's shape is checked.
IL_TYPE_WORD(InterpretedInstance, "interpreted instance", "IL.InterpretedInstance", platform::clr::Value);
IL_TYPE_WORD(ScriptBehaviourAdaptor, "ScriptBehaviourAdapter.Adaptor", "IL.ScriptBehaviourAdapter+Adaptor",
             platform::clr::Value);
IL_TYPE_WORD(IComparableAdaptor, "IComparableAdapter.Adaptor", "IL.IComparableAdapter+Adaptor", platform::clr::Value);

IL_TYPE_WORD(HttpResult, "HttpResult", "VORODE.HttpResult", platform::clr::Value);
IL_TYPE_WORD(Downloader, "Downloader", "GAME.Downloader", platform::clr::Value);
IL_TYPE_WORD(PushMessageType, "PushNotification.MessageType", "GAME.PushNotification+MessageType",
             platform::clr::Value);

#undef IL_TYPE_WORD

// A one-dimensional array of the element word.
template <class E>
struct ArrayOf {
    using Cpp = platform::clr::Value;
    static std::string Word() { return E::Word() + " array"; }
    static std::string Managed() { return E::Managed() + "[]"; }
};

}  // namespace IL::words
