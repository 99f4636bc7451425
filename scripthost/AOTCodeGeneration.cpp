#include "scripthost/AOTCodeGeneration.h"

#include "core/util/NullReferenceException.h"
#include "scripthost/types/TypeWords.h"

namespace IL {
namespace {

using Operation = AOTCodeGeneration::Operation;

constexpr std::string_view kListener = "GAME.IScriptBehaviourListener";
constexpr std::string_view kListenerAdaptor = "IL.IScriptBehaviourListenerAdapter+Adaptor";
constexpr std::string_view kScriptAdaptor = "IL.ScriptBehaviourAdapter+Adaptor";
constexpr std::string_view kStateMachine = "IL.IAsyncStateMachineAdaptor+Adaptor";

// The types of engine packages and of the interpreter that this host has no managed face for are
// named by what they are.
constexpr AOTCodeGeneration::Call kCalls[] = {
    {Operation::RegisterComponentT, kScriptAdaptor, false},
    {Operation::RegisterGetComponentT, kListener, true},
    {Operation::RegisterGetComponentT, kListenerAdaptor, false},
    {Operation::RegisterIScriptBehaviourListenerT, kListener, true},
    {Operation::RegisterIScriptBehaviourListenerT, kListenerAdaptor, false},
    {Operation::RegisterComponentT, "Tweening.AnimationComponent", false},
    {Operation::RegisterCustonAttributeExtensions, "IL.AdaptedAttributeInstance", false},
    {Operation::RegisterCustonAttributeExtensions, "System.SerializableAttribute", true},
    {Operation::RegisterCustonAttributeExtensions, "System.NonSerializedAttribute", true},
    {Operation::RegisterCustonAttributeExtensions, "Engine.SerializeField", false},
    {Operation::RegisterCustonAttributeExtensions, "Engine.HideInInspector", false},
    {Operation::RegisterCustonAttributeExtensions, "JsonTree.JsonIgnore", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Object", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.String", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Int32", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Int64", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.UInt32", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.UInt64", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Boolean", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Double", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Single", true},
    {Operation::AddAsyncVoidMethodBuilder, "System.Decimal", true},
    {Operation::AddAsyncVoidMethodBuilder, "JsonTree.JsonNode", true},
    {Operation::AddAsyncVoidMethodBuilder, kScriptAdaptor, false},
    {Operation::AddAsyncVoidMethodBuilder, "IL.InterpretedInstance", false},
    {Operation::AddAsyncVoidMethodBuilder, "GAMEPLATFORM.AlertDialog+Result", true},
};

std::string Member(std::string_view r_declaring, std::string_view r_member, std::string_view r_arguments,
                   std::string_view r_parameters) {
    return std::string(r_declaring) + "." + std::string(r_member) + "<" + std::string(r_arguments) + ">(" +
           std::string(r_parameters) + ")";
}

std::vector<std::string> ListenerLookups(std::string_view r_type) {
    constexpr std::string_view helper = "GAME.IScriptBehaviourListenerHelper";
    constexpr std::string_view withoutFlag[] = {"GetScriptBehaviourListener", "GetScriptBehaviourListeners",
                                                "GetScriptBehaviourListenerInParent"};
    constexpr std::string_view withFlag[] = {"GetScriptBehaviourListenerInChildren",
                                             "GetScriptBehaviourListenersInChildren",
                                             "GetScriptBehaviourListenersInParent"};
    std::vector<std::string> names;
    for (std::string_view receiver : {words::SceneObject::Managed(), words::Component::Managed()}) {
        const std::string self(receiver);
        // The generic forms for T, then the forms taking a type with both listener types.
        for (std::string_view lookup : withoutFlag) names.push_back(Member(helper, lookup, r_type, self));
        for (std::string_view lookup : withFlag)
            for (std::string_view flag : {",False", ",True"})
                names.push_back(Member(helper, lookup, r_type, self + std::string(flag)));
        for (std::string_view listener : {kListener, kListenerAdaptor}) {
            for (std::string_view lookup : withoutFlag)
                names.push_back(Member(helper, lookup, listener, self + ",System.Type"));
            for (std::string_view lookup : withFlag)
                for (std::string_view flag : {",False", ",True"})
                    names.push_back(Member(helper, lookup, listener, self + ",System.Type" + std::string(flag)));
        }
    }
    return names;
}

std::vector<std::string> AttributeQueries(std::string_view r_type) {
    constexpr std::string_view extensions = "System.Reflection.CustomAttributeExtensions";
    std::vector<std::string> names;
    for (std::string_view query : {"GetCustomAttribute", "GetCustomAttributes"})
        for (std::string_view target : {"System.Reflection.MemberInfo", "System.Reflection.MemberInfo,False",
                                        "System.Reflection.ParameterInfo", "System.Reflection.ParameterInfo,False"})
            names.push_back(Member(extensions, query, r_type, target));
    return names;
}

std::vector<std::string> AsyncMachinery(std::string_view r_type) {
    const std::string awaiter = "System.Runtime.CompilerServices.TaskAwaiter`1[" + std::string(r_type) + "]";
    const std::string awaiterAndMachine = awaiter + "," + std::string(kStateMachine);
    const std::string builderOfT =
        "System.Runtime.CompilerServices.AsyncTaskMethodBuilder`1[" + std::string(r_type) + "]";
    std::vector<std::string> names;
    for (const std::string& builder :
         {std::string("System.Runtime.CompilerServices.AsyncVoidMethodBuilder"), builderOfT}) {
        names.push_back(Member(builder, "AwaitUnsafeOnCompleted", awaiterAndMachine, "ref,ref"));
        names.push_back(Member(builder, "AwaitOnCompleted", awaiterAndMachine, "ref,ref"));
        names.push_back(Member(builder, "Start", kStateMachine, "ref"));
    }
    names.push_back("System.Threading.Tasks.TaskCompletionSource`1[" + std::string(r_type) + "]..ctor()");
    names.push_back("System.Threading.Tasks.Task`1[" + std::string(r_type) + "]..ctor(System.Func`2[System.Object," +
                    std::string(r_type) + "],System.Object)");
    names.push_back(Member("System.Runtime.CompilerServices.AsyncTaskMethodBuilder", "AwaitUnsafeOnCompleted",
                           awaiterAndMachine, "ref,ref"));
    return names;
}

}  // namespace

std::span<const AOTCodeGeneration::Call> AOTCodeGeneration::Calls() { return kCalls; }

std::string_view AOTCodeGeneration::NameOf(Operation r_operation) {
    switch (r_operation) {
        case Operation::RegisterComponentT:
            return "RegisterComponentT";
        case Operation::RegisterGetComponentT:
            return "RegisterGetComponentT";
        case Operation::RegisterIScriptBehaviourListenerT:
            return "RegisterIScriptBehaviourListenerT";
        case Operation::RegisterCustonAttributeExtensions:
            return "RegisterCustonAttributeExtensions";
        case Operation::AddAsyncVoidMethodBuilder:
            return "AddAsyncVoidMethodBuilder";
    }
    return {};
}

std::vector<std::string> AOTCodeGeneration::Instantiations(const Call& r_call) {
    switch (r_call.operation) {
        case Operation::RegisterComponentT:
            return {Member(words::SceneObject::Managed(), "AddComponent", r_call.typeArgument, "")};
        case Operation::RegisterGetComponentT:
            return {Member(words::SceneObject::Managed(), "GetComponent", r_call.typeArgument, "")};
        case Operation::RegisterIScriptBehaviourListenerT:
            return ListenerLookups(r_call.typeArgument);
        case Operation::RegisterCustonAttributeExtensions:
            return AttributeQueries(r_call.typeArgument);
        case Operation::AddAsyncVoidMethodBuilder:
            return AsyncMachinery(r_call.typeArgument);
    }
    return {};
}

void AOTCodeGeneration::UsedOnlyForAOTCodeGeneration() {
    throw core::NullReferenceException("Object reference not set to an instance of an object.");
}

}  // namespace IL
