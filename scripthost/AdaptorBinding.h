#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/clr/ManagedRef.h"
#include "scripthost/AdaptorObject.h"
#include "scripthost/types/HostType.h"

namespace platform::clr {
class Domain;
}

namespace IL {

// A cross-binding adaptor: what lets an interpreted class derive a host class or implement a host
// interface where host code calls it. The registry files it under BaseCLRType, or under each of
// BaseCLRTypes when BaseCLRType is none; CreateCLRInstance makes the host-side object for one
// interpreted instance, which looks up the interpreted methods it forwards to once.
class AdaptorBinding {
public:
    virtual ~AdaptorBinding() = default;

    virtual std::optional<HostType> BaseCLRType() const = 0;
    virtual std::vector<HostType> BaseCLRTypes() const = 0;
    virtual HostType AdaptorType() const = 0;
    virtual std::shared_ptr<AdaptorObject> CreateCLRInstance(platform::clr::Domain& r_domain,
                                                             const platform::clr::ManagedRef& r_instance) const = 0;

    // The types the adaptor is filed under.
    std::vector<HostType> AdaptedTypes() const {
        if (std::optional<HostType> single = BaseCLRType()) return {*std::move(single)};
        return BaseCLRTypes();
    }
};

// The common part of the adaptor classes: Self names itself (Self::Name(), its managed full
// name) and nests its instance-object class Adaptor, made from the domain and the instance.
template <class Self>
class AdaptorBindingOf : public AdaptorBinding {
public:
    HostType AdaptorType() const override { return HostType::Of<typename Self::Adaptor>(Self::Name() + "+Adaptor"); }
    std::shared_ptr<AdaptorObject> CreateCLRInstance(platform::clr::Domain& r_domain,
                                                     const platform::clr::ManagedRef& r_instance) const override {
        return std::make_shared<typename Self::Adaptor>(r_domain, r_instance);
    }
};

}  // namespace IL
