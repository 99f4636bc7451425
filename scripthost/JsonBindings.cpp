// Call bindings of GAME.ScriptableJsonFormatter and JsonTree.JsonConvert for interpreted code:
// saves and JSON text of objects of the interpreter domain.
#include <exception>
#include <string>

#include "core/util/Exception.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/json/JsonConvert.h"
#include "scripthost/json/ScriptableJsonFormatter.h"

namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::ManagedThrow;
using platform::clr::TypeHandle;
using platform::clr::Value;

constexpr const char* kNotSupported = "不支持上层代码json序列化";

// "{0}{1}{2}": the message, a line break and the interpreted call stack.
[[noreturn]] void RethrowWithStack(Domain& r_domain) {
    throw ManagedThrow::General(core::ExceptionMessage(std::current_exception()) + "\n" + r_domain.CurrentStackText());
}

}  // namespace

namespace GAME {
namespace {

// Interpreted objects are saved here, their failures reaching the caller. A host object goes the
// host saves' way: the same file of its class's full name, its fields by the same rules, and a
// failure is logged there as the class's name, "保存本地失败 , " and the message, not thrown.
void SaveObject(ManagedRef r_obj) {
    if (!r_obj) return;
    Domain& domain = IL::ClrController::appDomain();
    TypeHandle type = domain.TypeOf(r_obj);
    if (IL::ClrController::IsInterpreted(domain, type)) {
        IL::ScriptableJsonFormatter::Save(domain, r_obj);
        return;
    }
    try {
        IL::ScriptableJsonFormatter::Save(domain, r_obj);
    } catch (...) {
        platform::log::Error(domain.FullName(type) + "保存本地失败 , " +
                             core::ExceptionMessage(std::current_exception()));
    }
}

ManagedRef LoadType(ManagedRef r_type) {
    Domain& domain = IL::ClrController::appDomain();
    TypeHandle type = domain.FromReflectionType(r_type);
    if (!IL::ClrController::IsInterpreted(domain, type))
        throw ManagedThrow::NotSupported(kNotSupported + (type ? domain.FullName(type) : std::string()) + "." + "\n" +
                                         domain.CurrentStackText());
    Value loaded = IL::ScriptableJsonFormatter::Load(domain, type);
    const ManagedRef* object = loaded.TryObject();
    return object != nullptr ? *object : ManagedRef();
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_save{"GAME.ScriptableJsonFormatter::SaveObject", BindInternalCall<&SaveObject>()};
const InternalCallRow g_load{"GAME.ScriptableJsonFormatter::LoadType", BindInternalCall<&LoadType>()};

}  // namespace
}  // namespace GAME

namespace JsonTree {
namespace {

std::string ToJsonObject(ManagedRef r_obj) {
    Domain& domain = IL::ClrController::appDomain();
    try {
        return IL::JsonConvert::ToJson(domain, Value(r_obj));
    } catch (...) {
        RethrowWithStack(domain);
    }
}

// The result in a one-item object[] (boxed as the runtime boxes it), or null for none.
ManagedRef FromJsonType(ManagedRef r_type, std::string r_json) {
    Domain& domain = IL::ClrController::appDomain();
    try {
        Value result = IL::JsonConvert::FromJson(domain, domain.FromReflectionType(r_type), r_json);
        if (result.IsNone()) return {};
        const Value items[] = {std::move(result)};
        auto box = domain.NewArray(domain.FindType("System.Object"), items);
        if (!box) throw core::Exception(box.error().message);
        return std::move(box).value();
    } catch (...) {
        RethrowWithStack(domain);
    }
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_toJson{"JsonTree.JsonConvert::ToJsonObject", BindInternalCall<&ToJsonObject>()};
const InternalCallRow g_fromJson{"JsonTree.JsonConvert::FromJsonType", BindInternalCall<&FromJsonType>()};

}  // namespace
}  // namespace JsonTree
