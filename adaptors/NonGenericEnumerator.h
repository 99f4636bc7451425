#pragma once

#include <memory>

#include "adaptors/AdaptorMethods.h"
#include "platform/clr/Domain.h"
#include "scripthost/clrtypes/IEnumerator.h"

namespace IL {

// What the non-generic collections' GetEnumerator gives host code: the enumerator behind a host
// enumerator that calls its members on the domain path (it may be the class library's own, as
// when an interpreted list hands out its inner list's); none for none, an invalid cast for an
// object that is no enumerator.
class NonGenericEnumerator {
public:
    NonGenericEnumerator() = delete;

    static std::shared_ptr<System::IEnumerator> Of(const AdaptorMethods& r_methods,
                                                   platform::clr::MethodHandle r_getEnumerator);
};

}  // namespace IL
