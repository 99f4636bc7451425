#pragma once

#include <memory>

#include "adaptors/AdaptorMethods.h"
#include "platform/clr/Domain.h"
#include "scripthost/AdaptorObject.h"
#include "scripthost/clrtypes/IEnumerator.h"

namespace IL {

// What the collections' GetEnumerator gives host code. An interpreted enumerator arrives as its
// instance object from the adaptor-instance cache, as every interpreted object crossing into host
// code does: an iterator method's enumerator is the routine adaptor's, whose steps go the guarded
// way (a step that throws is one error line and ends the walk). Any other enumerator (the class
// library's own, as when an interpreted list hands out its inner list's, or one whose instance
// object is no enumerator of the kind asked) is walked through a host enumerator that calls its
// members on the domain path. None for none, an invalid cast for an object that is no enumerator.
class NonGenericEnumerator {
public:
    NonGenericEnumerator() = delete;

    static std::shared_ptr<System::IEnumerator> Of(const AdaptorMethods& r_methods,
                                                   platform::clr::MethodHandle r_getEnumerator);

    // The host face F of the enumerator r_enumerator (not none): its cached instance object when
    // that is an F, else r_wrap().
    template <class F, class Wrap>
    static std::shared_ptr<F> Face(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_enumerator,
                                   Wrap&& r_wrap) {
        if (auto face = std::dynamic_pointer_cast<F>(InstanceObjectOf(r_domain, r_enumerator))) return face;
        return r_wrap();
    }

private:
    // The instance object of an interpreted enumerator; none for the class library's.
    static std::shared_ptr<AdaptorObject> InstanceObjectOf(platform::clr::Domain& r_domain,
                                                           const platform::clr::ManagedRef& r_enumerator);
};

}  // namespace IL
