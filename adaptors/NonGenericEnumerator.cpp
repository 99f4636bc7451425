/*
 * Runs a GetEnumerator method on the domain and gives its result a host face: the cached instance
 * object of an interpreted enumerator if it fits, else a new wrapper.
 */
#include "adaptors/NonGenericEnumerator.h"

#include "adaptors/AdaptorResults.h"
#include "adaptors/IEnumerableAdapter.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostSideObjects.h"

namespace IL {

std::shared_ptr<System::IEnumerator> NonGenericEnumerator::Of(const AdaptorMethods& r_methods,
                                                              platform::clr::MethodHandle r_getEnumerator) {
    platform::clr::ManagedRef enumerator = AdaptorResults::Enumerator(
        r_methods.domain(), r_methods.Call(r_getEnumerator), "System.Collections.IEnumerator");
    if (!enumerator) return nullptr;
    // The lambda may capture by reference because Face calls it, if at all, before returning.
    return Face<System::IEnumerator>(r_methods.domain(), enumerator, [&] {
        return std::make_shared<IEnumerableAdapter::Adaptor>(r_methods.domain(), enumerator);
    });
}

std::shared_ptr<AdaptorObject> NonGenericEnumerator::InstanceObjectOf(platform::clr::Domain& r_domain,
                                                                      const platform::clr::ManagedRef& r_enumerator) {
    // Tested first so that instance objects are sought only for interpreted enumerators; null
    // sends Face to its wrapper.
    if (!ClrController::IsInterpreted(r_domain, r_domain.TypeOf(r_enumerator))) return nullptr;
    return HostSideObjects::Of(r_domain, r_enumerator).TryHost<AdaptorObject>();
}

}  // namespace IL
