#include "scripthost/delegates/DelegateConvertor.h"

#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/HostDelegateTypes.h"

namespace ScriptBindings {
namespace {

using namespace IL::words;
using IL::DelegateRegistry;

// Each conversion wraps the generic delegate in a new callable: it checks nothing here, and every
// call of the host delegate checks the generic delegate's presence and shape.
template <class Tag>
void Register(DelegateRegistry& r_registry) {
    r_registry.RegisterConvertor(IL::HostDelegateType::Of<Tag>(),
                                 [](std::shared_ptr<const IL::DelegateInvoker> r_act) -> std::any {
                                     return IL::HostDelegate<Tag>(Tag::Shape::Over(std::move(r_act)));
                                 });
}

}  // namespace

template <class T>
void DelegateConvertor::RegisterDelegateConvertor(platform::clr::Domain& r_appdomain, bool r_has_tween) {
    DelegateRegistry& registry = IL::ScriptRegistries::Of(r_appdomain).delegates();
    if (r_has_tween) {
        Register<IL::delegates::TweenGetter<T>>(registry);
        Register<IL::delegates::TweenSetter<T>>(registry);
    }
    Register<IL::delegates::EngineActionOf<T>>(registry);
    Register<IL::delegates::Comparison<T>>(registry);
}

void DelegateConvertor::Initialize(platform::clr::Domain& r_appdomain) {
    namespace d = IL::delegates;
    DelegateRegistry& registry = IL::ScriptRegistries::Of(r_appdomain).delegates();
    Register<d::LogCallback>(registry);
    Register<d::ObjectFunction>(registry);
    Register<d::EngineAction>(registry);
    Register<d::WaitCallback>(registry);
    Register<d::ThreadStart>(registry);
    Register<d::SocketCompleted>(registry);
    Register<d::PointerDelegate>(registry);
    Register<d::AxisEventDataDelegate>(registry);
    Register<d::BasePointerDelegate>(registry);
    Register<d::SampleReaderCallback>(registry);
    Register<d::SetPositionCallback>(registry);
    Register<d::ValidateInput>(registry);
    Register<d::JsonNodePredicate>(registry);
    Register<d::TweenCallback>(registry);
    Register<d::TrackEntryDelegate>(registry);
    Register<d::TrackEntryEventDelegate>(registry);

    RegisterDelegateConvertor<Object>(r_appdomain, false);
    RegisterDelegateConvertor<Float>(r_appdomain, true);
    RegisterDelegateConvertor<Double>(r_appdomain, true);
    RegisterDelegateConvertor<Int>(r_appdomain, true);
    RegisterDelegateConvertor<UInt>(r_appdomain, true);
    RegisterDelegateConvertor<Long>(r_appdomain, true);
    RegisterDelegateConvertor<ULong>(r_appdomain, true);
    RegisterDelegateConvertor<Text>(r_appdomain, true);
    RegisterDelegateConvertor<Bool>(r_appdomain, false);
    RegisterDelegateConvertor<Vector2>(r_appdomain, true);
    RegisterDelegateConvertor<Vector3>(r_appdomain, true);
    RegisterDelegateConvertor<Vector4>(r_appdomain, true);
    RegisterDelegateConvertor<Colour>(r_appdomain, true);
    RegisterDelegateConvertor<Rectangle>(r_appdomain, true);
    RegisterDelegateConvertor<PaddingOffsets>(r_appdomain, true);
    RegisterDelegateConvertor<Decimal>(r_appdomain, true);
    RegisterDelegateConvertor<Rotation>(r_appdomain, true);
    RegisterDelegateConvertor<JsonNode>(r_appdomain, false);
    RegisterDelegateConvertor<JsonObjectNode>(r_appdomain, false);
    RegisterDelegateConvertor<JsonArrayNode>(r_appdomain, false);
    RegisterDelegateConvertor<InterpretedInstance>(r_appdomain, false);
    RegisterDelegateConvertor<ScriptBehaviourAdaptor>(r_appdomain, false);
}

}  // namespace ScriptBindings
