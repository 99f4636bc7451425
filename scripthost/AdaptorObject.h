#pragma once

#include <string>

#include "platform/clr/Handle.h"
#include "platform/clr/ManagedRef.h"

namespace platform::clr {
class Domain;
}

namespace IL {

// The host-side object standing for one interpreted instance: the base of every adaptor's nested
// Adaptor class. It keeps the instance through a GC handle (the collector moves objects) and the
// domain it lives in. Some adaptors are made first and bound later (a script component before its
// initialisation), so both may be none for a while.
class AdaptorObject {
public:
    AdaptorObject() = default;
    AdaptorObject(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance)
        : m_instance(std::move(r_instance)), m_appdomain(&r_appdomain) {}
    virtual ~AdaptorObject() = default;
    AdaptorObject(const AdaptorObject&) = delete;
    AdaptorObject& operator=(const AdaptorObject&) = delete;

    const platform::clr::ManagedRef& ILInstance() const { return m_instance; }
    platform::clr::Domain* appdomain() const { return m_appdomain; }

    // The text form host code prints: the instance's own when its class overrides ToString, else
    // the interpreted class's full name; empty while unbound.
    virtual std::string ToString() const;

protected:
    platform::clr::ManagedRef m_instance;
    platform::clr::Domain* m_appdomain = nullptr;
};

}  // namespace IL
