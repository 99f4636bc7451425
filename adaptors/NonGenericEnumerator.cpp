#include "adaptors/NonGenericEnumerator.h"

#include "adaptors/AdaptorResults.h"
#include "adaptors/IEnumerableAdapter.h"

namespace IL {

std::shared_ptr<System::IEnumerator> NonGenericEnumerator::Of(const AdaptorMethods& r_methods,
                                                              platform::clr::MethodHandle r_getEnumerator) {
    platform::clr::ManagedRef enumerator = AdaptorResults::Enumerator(
        r_methods.domain(), r_methods.Call(r_getEnumerator), "System.Collections.IEnumerator");
    if (!enumerator) return nullptr;
    return std::make_shared<IEnumerableAdapter::Adaptor>(r_methods.domain(), std::move(enumerator));
}

}  // namespace IL
