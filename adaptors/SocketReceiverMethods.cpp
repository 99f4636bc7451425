#include "adaptors/SocketReceiverMethods.h"

#include "core/util/Exception.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ManagedBuffers.h"
#include "scripthost/ScriptException.h"

namespace IL {

SocketReceiverMethods::SocketReceiverMethods(platform::clr::Domain& r_domain,
                                             const platform::clr::ManagedRef& r_instance,
                                             std::initializer_list<Member> r_members)
    : m_domain(r_domain), m_instance(r_instance), m_members(r_members) {
    const platform::clr::TypeHandle type = m_domain.TypeOf(m_instance);
    for (const Member& member : m_members)
        m_handles.push_back(m_domain.FindMethod(type, member.name, member.parameters));
}

void SocketReceiverMethods::Require(std::initializer_list<int> r_order) const {
    for (int index : r_order)
        if (!m_handles[index])
            throw platform::clr::ManagedThrow("System.NotImplementedException",
                                              ClassName() + "没有实现函数" + m_members[index].name);
}

void SocketReceiverMethods::Invoke(int r_index, std::span<const platform::clr::Value> r_args) const {
    const platform::clr::MethodHandle method = m_handles[r_index];
    if (!method) return;
    platform::clr::Outcome<platform::clr::Value> outcome =
        m_domain.Invoke(method, platform::clr::Value(m_instance), r_args);
    if (!outcome) throw ScriptException(outcome.error());
}

platform::clr::Value SocketReceiverMethods::Bytes(const core::Bytes& r_buffer) const {
    return platform::clr::Value(ManagedBuffers::Of(m_domain, r_buffer));
}

platform::clr::Value SocketReceiverMethods::Exception(const std::exception_ptr& r_failure) const {
    if (!r_failure) return {};
    const platform::clr::Value message[] = {platform::clr::Value(core::ExceptionMessage(r_failure))};
    platform::clr::Outcome<platform::clr::ManagedRef> made =
        m_domain.NewObject(m_domain.FindType("System.Exception"), message);
    if (!made) throw ScriptException(made.error());
    return platform::clr::Value(std::move(made).value());
}

std::string SocketReceiverMethods::ClassName() const { return m_domain.FullName(m_domain.TypeOf(m_instance)); }

}  // namespace IL
