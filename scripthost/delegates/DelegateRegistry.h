#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "scripthost/delegates/DelegateInvoker.h"
#include "scripthost/delegates/DelegateSignature.h"
#include "scripthost/delegates/HostDelegate.h"

namespace IL {

// The domain's delegate registry. Signatures say in which shapes an interpreted method may become
// a host delegate of the generic action or function type; convertors turn such a generic delegate
// into a host delegate of another type. Registration happens during the assembly load on the main
// thread; lookups and conversions may come from any thread.
//
// Rules: a repeated signature is accepted and changes nothing (the first registration serves); a
// method without parameters and result needs no signature; a second convertor for the same host
// delegate type replaces the first, in place; a type that is no delegate type is refused with
// System.NotSupportedException.
class DelegateRegistry {
public:
    // A new host delegate (in a std::any, as HostDelegate<Tag>) calling the generic delegate.
    using Convertor = std::function<std::any(std::shared_ptr<const DelegateInvoker> r_act)>;
    struct ConvertorEntry {
        HostDelegateType type;
        Convertor convertor;
    };

    // Throws ManagedThrow (System.ArgumentException) for a function signature given as a method
    // signature and the other way round.
    void RegisterMethodDelegate(DelegateSignature r_signature);
    void RegisterFunctionDelegate(DelegateSignature r_signature);
    void RegisterConvertor(HostDelegateType r_type, Convertor r_convertor);

    // Every signature registration in order, repeats included.
    std::vector<DelegateSignature> Registrations() const;
    std::size_t DistinctSignatures() const;
    // The position of the registration that serves r_signature (the first equal one).
    std::optional<std::size_t> Serving(const DelegateSignature& r_signature) const;
    // Whether an interpreted method of r_signature can become a generic delegate.
    bool Accepts(const DelegateSignature& r_signature) const;

    // The convertors in the order their types were first registered.
    std::vector<ConvertorEntry> Convertors() const;
    bool HasConvertor(std::string_view r_type) const;
    // The host delegate of type r_type over r_act; ManagedThrow (System.NotSupportedException)
    // when no convertor is registered for r_type.
    std::any Convert(std::string_view r_type, std::shared_ptr<const DelegateInvoker> r_act) const;

private:
    void Add(DelegateSignature r_signature);

    mutable std::shared_mutex m_mutex;
    std::vector<DelegateSignature> m_registrations;
    std::size_t m_distinct = 0;
    std::vector<ConvertorEntry> m_convertors;
    std::map<std::string, std::size_t, std::less<>> m_convertorIndex;
};

}  // namespace IL
