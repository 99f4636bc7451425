#include "scripthost/binders/MethodBinding.h"

#include <string>

#include "core/util/Exception.h"
#include "core/util/NullReferenceException.h"
#include "platform/log/Log.h"

namespace IL {

void MethodBinding::CheckKind(const Kind& r_kind, const platform::clr::MethodInfo* r_method) {
    const std::string prefix = std::string(r_kind.binder) + ".Binding失败 , ";
    if (r_method == nullptr) throw core::Exception(prefix + "传入r_method为空");
    const bool hasResult = !r_method->ReturnsVoid();
    if (r_method->isStatic == r_kind.isStatic && hasResult == r_kind.hasResult) return;
    const std::size_t actual = (r_method->isStatic ? 2 : 0) + (hasResult ? 0 : 1);
    throw core::Exception(prefix + r_method->name + std::string(r_kind.advice[actual]));
}

void MethodBinding::ThrowNotAnInstance(const Interpreter& r_intp) {
    constexpr const char* message = "Object reference not set to an instance of an object.";
    platform::log::Error(std::string("NullReferenceException: ") + message + "\n" + r_intp.StackText());
    throw core::NullReferenceException(message);
}

}  // namespace IL
