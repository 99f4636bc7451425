#pragma once

#include <memory>

#include "platform/clr/Domain.h"
#include "scripthost/adaptors/AdaptorMethods.h"
#include "scripthost/clrtypes/IEnumerator.h"

namespace IL {

// What the non-generic collections' GetEnumerator gives host code: the interpreted enumerator
// behind a host enumerator; none for none, an invalid cast for an object that is no enumerator.
class NonGenericEnumerator {
public:
    NonGenericEnumerator() = delete;

    static std::shared_ptr<System::IEnumerator> Of(const AdaptorMethods& r_methods,
                                                   platform::clr::MethodHandle r_getEnumerator);
};

}  // namespace IL
