#pragma once

#include <memory>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/Disposable.h"

namespace platform::clr {
class Domain;
}

namespace IL {

// The fixed list of cross-binding adaptors registered with the domain on each assembly load: the
// contract naming every host type interpreted code may derive or implement (and, for the generic
// collection and comparison types, every element type). One object per load: made, started,
// disposed, also when Start throws.
class ClrCrossBinding : public Disposable {
public:
    ClrCrossBinding() = default;

    // Builds the list and registers its entries in order. The walk stops at the first refusal
    // (an adapted host type that already has an adaptor, as on a second load), whose exception
    // propagates; entries before it stay registered.
    void Start(platform::clr::Domain& r_appDomain);

    // The 99 adaptor objects in registration order: 15 fixed, then 7 per element type.
    static std::vector<std::shared_ptr<const AdaptorBinding>> Adaptors();

private:
    template <class T>
    static void AddAdaptorsT(std::vector<std::shared_ptr<const AdaptorBinding>>& r_list);
};

}  // namespace IL
