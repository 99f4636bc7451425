// The host types that the script host's registries and adaptors name by text are declared by the
// host surface under exactly those names, so interpreted code compiles against them and the
// registries find them on the embedded Mono. One process per case (CTest).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/calltable/InterClassHelperAdaptor.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/HostDelegateTypes.h"
#include "scripthost/types/TypeWords.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"

namespace {

using IL::ClrController;

class HostSurfaceTypesOnMono : public contenttest::ContentTest {
protected:
    HostSurfaceTypesOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }
};

TEST_F(HostSurfaceTypesOnMono, EveryTypeTheRegistriesNameIsDeclared) {
    const std::vector<std::string> names = {
        IL::words::PushMessageType::Managed(),
        IL::words::Downloader::Managed(),
        IL::words::PointerEventData::Managed(),
        IL::words::BaseEventData::Managed(),
        IL::words::AxisEventData::Managed(),
        IL::words::SceneObject::Managed(),
        IL::words::Component::Managed(),
        IL::words::ScriptComponent::Managed(),
        IL::delegates::PointerDelegate::Name(),
        IL::delegates::BasePointerDelegate::Name(),
        IL::delegates::AxisEventDataDelegate::Name(),
        "GAME.DownloaderGroup",
        "GAME.PushNotification+IListener",
        "GAME.BranchIO+Listener",
        "GAME.IScriptBehaviourListener",
        "GAMEPLATFORM.AlertDialog+Result",
        "VORODE.SOCKET.TCP.IMultipleSocketReceiver`1",
        "VORODE.SOCKET.UDP.IMultipleSocketReceiver`1",
    };
    for (const std::string& name : names) EXPECT_TRUE(ClrController::appDomain().FindType(name)) << name;
    EXPECT_FALSE(ClrController::appDomain().FindType("GAME.PushNotification+NoSuchType"));
}

// Whether the domain knows a host type name in the registries' notation: a generic instance
// ("Def`2[A,B]") when its definition and each argument are known, an array when its element is.
bool Declared(const platform::clr::Domain& r_domain, const std::string& r_name) {
    if (r_name.ends_with("[]")) return Declared(r_domain, r_name.substr(0, r_name.size() - 2));
    const std::size_t open = r_name.find('[');
    if (open == std::string::npos) return static_cast<bool>(r_domain.FindType(r_name));
    std::string rest = r_name.substr(open + 1);
    std::size_t close = r_name.rfind(']');
    if (close == std::string::npos || close < open) return false;
    // A nested class after the arguments ("...`1[T]+Adaptor") is looked up on the instance.
    std::string tail = r_name.substr(close + 1);
    if (!tail.empty()) return false;
    if (!r_domain.FindType(r_name.substr(0, open))) return false;
    int depth = 0;
    std::string argument;
    for (char c : r_name.substr(open + 1, close - open - 1)) {
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0) {
            if (!Declared(r_domain, argument)) return false;
            argument.clear();
            continue;
        }
        argument += c;
    }
    return Declared(r_domain, argument);
}

// Every host type named by the call table, the adaptor registry, the delegate registries and the
// generated call bindings, from the registries themselves after a load.
std::set<std::string> NamedHostTypes(platform::clr::Domain& r_domain) {
    std::set<std::string> names;
    for (const std::string& key : GAME::InterClassHelperAdaptor::ClassKeys()) names.insert(key);
    IL::ScriptRegistries& registries = IL::ScriptRegistries::Of(r_domain);
    for (const auto& adaptor : registries.adaptors().Adaptors()) {
        if (auto base = adaptor->BaseCLRType()) names.insert(base->name);
        for (const IL::HostType& type : adaptor->BaseCLRTypes()) names.insert(type.name);
        names.insert(adaptor->AdaptorType().name);
    }
    auto signature = [&](const IL::DelegateSignature& r_signature) {
        for (const auto& parameter : r_signature.parameters) names.insert(parameter.managed);
        if (r_signature.result) names.insert(r_signature.result->managed);
    };
    for (const IL::DelegateSignature& registered : registries.delegates().Registrations()) signature(registered);
    for (const auto& convertor : registries.delegates().Convertors()) {
        names.insert(convertor.type.name);
        if (convertor.type.shape) signature(*convertor.type.shape);
    }
    // The generated call bindings' types.
    for (const char* bound : {"GAME.HotfixHelper",
                              "GAME.HotfixConfigure",
                              "GAME.NativeConfig",
                              "GAME.ServerUrlInfomation",
                              "GAME.ServerUrlInfomation+UDPUrl",
                              "GAME.ScriptableJsonFormatter",
                              "GAMEPLATFORM.GamePlatform",
                              "GAMEPLATFORM.AlertDialog",
                              "GAMEPLATFORM.Toast",
                              "GAMEPLATFORM.InAppReview",
                              "GAME.UINativeTips",
                              "GAME.ImagePicker",
                              "GAME.PushNotification",
                              "GAME.BranchIO",
                              "GAME.LocationMgr",
                              "GAME.MediaRecorder",
                              "GAME.Google",
                              "GAME.Line",
                              "GAME.Apple",
                              "GAME.EventTriggerListener",
                              "GAME.CircleImage",
                              "GAME.IScriptBehaviourListenerHelper"})
        names.insert(bound);
    return names;
}

// Why a named host type has no managed face, or nothing when it must have one. The reasons are
// those of this host, where interpreted code runs as real managed code on Mono.
std::optional<std::string> WithoutFace(const std::string& r_name) {
    static const std::map<std::string, std::string> listed = {
        {"GAME.SecretInter",
         "answers the content key and the assembly mask: host code only, never handed to game code"},
        {"IL.InterpretedInstance",
         "the registries' word for any interpreted class: under Mono the class itself takes the place"},
        {"System.Net.Sockets.SocketAsyncEventArgs",
         "a class-library type of System.dll, not a host type: game code reaches it through the class library"},
        {"System.EventHandler`1[System.Net.Sockets.SocketAsyncEventArgs]",
         "the class library's socket completion handler, reached through the class library"},
    };
    if (auto found = listed.find(r_name); found != listed.end()) return found->second;
    // The nested instance-object class of an adaptor, also in its call-table key form.
    if (r_name.ends_with("+Adaptor") || r_name.ends_with(".Adaptor"))
        return "the C++ instance object through which host code holds an interpreted object; interpreted code "
               "sees its own class";
    if (r_name.find("[IL.InterpretedInstance]") != std::string::npos ||
        r_name.find("[IL.ScriptBehaviourAdapter+Adaptor]") != std::string::npos)
        return "a generic type over the registries' word for an interpreted class: under Mono it is the same "
               "generic over the class itself";
    // The implementation classes behind the platform facades.
    if (r_name.ends_with("Inter"))
        return "an implementation class the host reaches only through the call table; game code uses its facade";
    return std::nullopt;
}

TEST_F(HostSurfaceTypesOnMono, EveryNamedHostTypeHasItsFaceOrIsListedWithItsReason) {
    platform::clr::Domain& domain = ClrController::appDomain();
    const std::set<std::string> names = NamedHostTypes(domain);
    EXPECT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        const bool declared = Declared(domain, name);
        const bool listed = WithoutFace(name).has_value();
        EXPECT_TRUE(declared || listed) << name << " has no managed face and is not listed";
        EXPECT_FALSE(declared && listed) << name << " has a managed face now: take it off the list";
    }
}

}  // namespace
