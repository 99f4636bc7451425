#pragma once

#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/calltable/Value.h"
#include "platform/clr/Domain.h"

namespace IL {

// The interpreted methods a socket receiver adaptor forwards to, looked up once by exact name and
// parameter count, and what both receiver adaptors need to call them: the managed forms of
// buffers and failures, and the domain path, on which what the method throws comes back as a
// ScriptException.
class SocketReceiverMethods {
public:
    struct Member {
        const char* name;
        int parameters;
    };

    SocketReceiverMethods(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance,
                          std::initializer_list<Member> r_members);

    // Tests the members in r_order and fails, for the first one missing, with the not-implemented
    // error: the interpreted class's full name, "没有实现函数" and the member's name.
    void Require(std::initializer_list<int> r_order) const;
    // Runs member r_index on the instance; nothing for a missing one.
    void Invoke(int r_index, std::span<const platform::clr::Value> r_args) const;

    platform::clr::Value Bytes(const core::Bytes& r_buffer) const;
    // None for none, else a System.Exception with the failure's message.
    platform::clr::Value Exception(const std::exception_ptr& r_failure) const;
    std::string ClassName() const;

    // A tag in its argument slot: an integer boxed, a reference unchanged.
    template <class T>
    static platform::clr::Value Box(const T& r_tag) {
        return platform::clr::Value(r_tag);
    }

private:
    platform::clr::Domain& m_domain;
    const platform::clr::ManagedRef& m_instance;
    std::vector<Member> m_members;
    std::vector<platform::clr::MethodHandle> m_handles;
};

}  // namespace IL
