#include "scripthost/delegates/DelegateRegister.h"

#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/types/TypeWords.h"

namespace ScriptBindings {
namespace {

using namespace IL::words;
using IL::DelegateRegistry;

template <class... Ws>
void A(DelegateRegistry& r_registry) {
    r_registry.RegisterMethodDelegate(IL::Action<Ws...>::Signature());
}
template <class R, class... Ws>
void F(DelegateRegistry& r_registry) {
    r_registry.RegisterFunctionDelegate(IL::Func<R, Ws...>::Signature());
}

// The element types shared with the convertors, in their order.
template <class... Es>
struct ElementList {
    static void Actions(DelegateRegistry& r_registry) { (A<Es>(r_registry), ...); }
    static void Getters(DelegateRegistry& r_registry) { (F<Es>(r_registry), ...); }
};
using Elements = ElementList<Object, Float, Double, Int, UInt, Long, ULong, Text, Bool, Vector2, Vector3, Vector4,
                             Colour, Rectangle, PaddingOffsets, Decimal, Rotation, JsonNode, JsonObjectNode,
                             JsonArrayNode, InterpretedInstance, ScriptBehaviourAdaptor>;

}  // namespace

void DelegateRegister::Initialize(platform::clr::Domain& r_appdomain) {
    DelegateRegistry& r = IL::ScriptRegistries::Of(r_appdomain).delegates();

    F<TaskOfText>(r);                                     // 1
    A<Text, Text, LogType>(r);                            // 2: the engine's log-message callback
    F<ScriptBehaviourAdaptor, Object>(r);                 // 3
    F<Text, Object>(r);                                   // 4
    F<Bool, InterpretedInstance>(r);                      // 5
    F<Int, IComparableAdaptor, IComparableAdaptor>(r);    // 6
    A<Object, SocketOperation>(r);                        // 7: the socket completion handler
    F<Bool, FieldDescriptor>(r);                          // 8
    F<InterpretedInstance, TypeDescriptor, JsonNode>(r);  // 9
    A<Int, Int, ByteArray, Int>(r);                       // 10
    A<Int, ByteArray>(r);                                 // 11
    F<Int, JsonNode, JsonNode>(r);                        // 12
    A<Bool, Bool>(r);                                     // 13
    F<Int, InterpretedInstance, InterpretedInstance>(r);  // 14
    A<SceneObject, PointerEventData>(r);                  // 15 to 17: the UI event delegates
    A<SceneObject, BaseEventData>(r);
    A<SceneObject, AxisEventData>(r);
    F<Guid, TransformStack>(r);  // 18
    F<Bool, Text>(r);            // 19: the bundle-asset selector
    A<PointerEventData>(r);      // 20 to 22
    A<BaseEventData>(r);
    A<AxisEventData>(r);
    A<HttpResult>(r);             // 23: HTTP completion
    A<Downloader, Exception>(r);  // 24, 25: download completion and progress
    A<Downloader, Float>(r);
    A<EngineObject>(r);  // 26 to 35: asset loads
    A<SceneObject>(r);
    A<Transform>(r);
    A<RectTransform>(r);
    A<Sprite>(r);
    A<Texture>(r);
    A<AudioClip>(r);
    A<TextAsset>(r);
    A<Material>(r);
    A<Shader>(r);
    A<ArrayOf<EngineObject>>(r);  // 36 to 45: the same as arrays
    A<ArrayOf<SceneObject>>(r);
    A<ArrayOf<Transform>>(r);
    A<ArrayOf<RectTransform>>(r);
    A<ArrayOf<Sprite>>(r);
    A<ArrayOf<Texture>>(r);
    A<ArrayOf<AudioClip>>(r);
    A<ArrayOf<TextAsset>>(r);
    A<ArrayOf<Material>>(r);
    A<ArrayOf<Shader>>(r);
    A<FloatArray>(r);                                           // 46
    F<Character, Text, Int, Character>(r);                      // 47: input validation
    F<Bool, JsonNode>(r);                                       // 48
    A<Bool, Text>(r);                                           // 49
    A<TextArray>(r);                                            // 50
    Elements::Actions(r);                                       // 51 to 72
    A<Texture2D>(r);                                            // 73
    Elements::Getters(r);                                       // 74 to 95
    F<Int, ScriptBehaviourAdaptor, ScriptBehaviourAdaptor>(r);  // 96 to 102: comparisons
    F<Int, InterpretedInstance, InterpretedInstance>(r);        // the same as 14: the first one serves
    F<Int, Object, Object>(r);
    F<Int, Int, Int>(r);
    F<Int, Float, Float>(r);
    F<Int, Double, Double>(r);
    F<Int, Text, Text>(r);
    A<TrackEntry>(r);  // 103, 104: track-entry callbacks
    A<TrackEntry, SkeletonEvent>(r);
    A<Text, PushMessageType>(r);  // 105
}

}  // namespace ScriptBindings
