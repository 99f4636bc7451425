#include "scripthost/delegates/DelegateRegistry.h"

#include <algorithm>
#include <mutex>

#include "platform/clr/ManagedThrow.h"

namespace IL {

void DelegateRegistry::RegisterMethodDelegate(DelegateSignature r_signature) {
    if (r_signature.kind != DelegateSignature::Kind::Method || r_signature.result)
        throw platform::clr::ManagedThrow::Argument(r_signature.Text() + " is no method-delegate signature");
    Add(std::move(r_signature));
}

void DelegateRegistry::RegisterFunctionDelegate(DelegateSignature r_signature) {
    if (r_signature.kind != DelegateSignature::Kind::Function || !r_signature.result)
        throw platform::clr::ManagedThrow::Argument(r_signature.Text() + " is no function-delegate signature");
    Add(std::move(r_signature));
}

void DelegateRegistry::Add(DelegateSignature r_signature) {
    std::unique_lock lock(m_mutex);
    if (std::find(m_registrations.begin(), m_registrations.end(), r_signature) == m_registrations.end()) ++m_distinct;
    m_registrations.push_back(std::move(r_signature));
}

void DelegateRegistry::RegisterConvertor(HostDelegateType r_type, Convertor r_convertor) {
    if (!r_type.shape) throw platform::clr::ManagedThrow::NotSupported(r_type.name + " is not a delegate type");
    std::unique_lock lock(m_mutex);
    if (auto found = m_convertorIndex.find(r_type.name); found != m_convertorIndex.end()) {
        m_convertors[found->second] = {std::move(r_type), std::move(r_convertor)};
        return;
    }
    m_convertorIndex.emplace(r_type.name, m_convertors.size());
    m_convertors.push_back({std::move(r_type), std::move(r_convertor)});
}

std::vector<DelegateSignature> DelegateRegistry::Registrations() const {
    std::shared_lock lock(m_mutex);
    return m_registrations;
}

std::size_t DelegateRegistry::DistinctSignatures() const {
    std::shared_lock lock(m_mutex);
    return m_distinct;
}

std::optional<std::size_t> DelegateRegistry::Serving(const DelegateSignature& r_signature) const {
    std::shared_lock lock(m_mutex);
    auto found = std::find(m_registrations.begin(), m_registrations.end(), r_signature);
    if (found == m_registrations.end()) return std::nullopt;
    return static_cast<std::size_t>(found - m_registrations.begin());
}

bool DelegateRegistry::Accepts(const DelegateSignature& r_signature) const {
    return r_signature.IsNoArgumentAction() || Serving(r_signature).has_value();
}

std::vector<DelegateRegistry::ConvertorEntry> DelegateRegistry::Convertors() const {
    std::shared_lock lock(m_mutex);
    return m_convertors;
}

bool DelegateRegistry::HasConvertor(std::string_view r_type) const {
    std::shared_lock lock(m_mutex);
    return m_convertorIndex.contains(r_type);
}

std::any DelegateRegistry::Convert(std::string_view r_type, std::shared_ptr<const DelegateInvoker> r_act) const {
    Convertor convertor;
    {
        std::shared_lock lock(m_mutex);
        auto found = m_convertorIndex.find(r_type);
        if (found == m_convertorIndex.end())
            throw platform::clr::ManagedThrow::NotSupported("no delegate convertor for " + std::string(r_type));
        convertor = m_convertors[found->second].convertor;
    }
    // Called outside the lock: a convertor is user code as far as the registry is concerned.
    return convertor(std::move(r_act));
}

}  // namespace IL
