#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace VORODE {

class HttpResult;

// A request's callback, with the name of its target that failure lines print. A name not given
// is the callable's type name.
class HttpCallback {
public:
    using Function = std::function<void(const std::shared_ptr<HttpResult>&)>;

    HttpCallback() = default;
    HttpCallback(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, HttpCallback> &&
             std::is_invocable_v<F&, const std::shared_ptr<HttpResult>&>)
        HttpCallback(F&& r_function, std::string r_name = {})  // NOLINT: implicit, like a delegate
        : m_function(std::forward<F>(r_function)), m_name(std::move(r_name)) {
        if (m_name.empty()) m_name = TypeName(typeid(std::decay_t<F>));
    }

    explicit operator bool() const { return static_cast<bool>(m_function); }
    void operator()(const std::shared_ptr<HttpResult>& r_result) const { m_function(r_result); }
    const std::string& name() const { return m_name; }

private:
    static std::string TypeName(const std::type_info& r_type) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(r_type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : r_type.name();
        std::free(demangled);
        return name;
    }

    Function m_function;
    std::string m_name;
};

}  // namespace VORODE
