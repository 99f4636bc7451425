#include "scripthost/AdaptorRegistry.h"

#include <mutex>
#include <set>

#include "platform/clr/Domain.h"
#include "platform/clr/ManagedThrow.h"

namespace IL {

void AdaptorRegistry::Register(std::shared_ptr<const AdaptorBinding> r_adaptor) {
    if (!r_adaptor) throw platform::clr::ManagedThrow::NullReference("no adaptor to register");
    std::vector<HostType> types = r_adaptor->AdaptedTypes();
    std::unique_lock lock(m_mutex);
    // Every type is checked before any is filed, so a refused adaptor leaves no partial entry.
    std::set<std::string_view> seen;
    for (const HostType& type : types)
        if (m_byHostType.contains(type.name) || !seen.insert(type.name).second)
            throw platform::clr::ManagedThrow::Argument("an adaptor is already registered for " + type.name);
    for (const HostType& type : types) m_byHostType.emplace(type.name, r_adaptor.get());
    m_adaptors.push_back(std::move(r_adaptor));
}

const AdaptorBinding* AdaptorRegistry::Find(std::string_view r_hostType) const {
    std::shared_lock lock(m_mutex);
    auto found = m_byHostType.find(r_hostType);
    return found != m_byHostType.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<const AdaptorBinding>> AdaptorRegistry::Adaptors() const {
    std::shared_lock lock(m_mutex);
    return m_adaptors;
}

std::size_t AdaptorRegistry::size() const {
    std::shared_lock lock(m_mutex);
    return m_adaptors.size();
}

std::string AdaptorRegistry::Normalised(std::string_view r_runtimeName) {
    // Runtimes print generic instances as "Name`1<Arg>" or, like Mono, without the arity
    // ("Name<Arg>"); both become "Name`1[Arg]", the form adaptors are filed under.
    std::string name;
    name.reserve(r_runtimeName.size() + 4);
    for (std::size_t i = 0; i < r_runtimeName.size(); ++i) {
        const char c = r_runtimeName[i];
        if (c == ' ') continue;
        if (c == '<') {
            if (name.rfind('`') == std::string::npos ||
                name.find_first_of("[],", name.rfind('`')) != std::string::npos) {
                int depth = 0;
                int arguments = 1;
                for (std::size_t j = i + 1; j < r_runtimeName.size() && depth >= 0; ++j) {
                    if (r_runtimeName[j] == '<') ++depth;
                    if (r_runtimeName[j] == '>') --depth;
                    if (r_runtimeName[j] == ',' && depth == 0) ++arguments;
                }
                name += '`' + std::to_string(arguments);
            }
            name += '[';
            continue;
        }
        name += c == '>' ? ']' : c;
    }
    return name;
}

const AdaptorBinding* AdaptorRegistry::AdaptorFor(const platform::clr::Domain& r_domain,
                                                  platform::clr::TypeHandle r_type) const {
    std::vector<platform::clr::TypeHandle> chain;
    for (platform::clr::TypeHandle type = r_type; type; type = r_domain.BaseType(type)) chain.push_back(type);
    for (platform::clr::TypeHandle type : chain)
        if (const AdaptorBinding* found = Find(Normalised(r_domain.FullName(type)))) return found;
    for (platform::clr::TypeHandle type : chain) {
        std::vector<platform::clr::TypeHandle> pending = r_domain.Interfaces(type);
        for (std::size_t next = 0; next < pending.size(); ++next) {
            if (const AdaptorBinding* found = Find(Normalised(r_domain.FullName(pending[next])))) return found;
            for (platform::clr::TypeHandle extended : r_domain.Interfaces(pending[next])) pending.push_back(extended);
        }
    }
    return nullptr;
}

}  // namespace IL
