#include "core/json/native/Record.h"

namespace JsonTree::NATIVE {

void Record::AddLevel(std::vector<std::unique_ptr<HostField>> r_level) {
    std::vector<const HostField*> level;
    for (auto& field : r_level) {
        level.push_back(field.get());
        m_owned.push_back(std::move(field));
    }
    m_chain.push_back(std::move(level));
}

void Record::Finish() {
    std::vector<std::vector<const FieldModel*>> chain;
    for (const auto& level : m_chain) chain.emplace_back(level.begin(), level.end());
    m_fields = SerializedFields(chain);
}

}  // namespace JsonTree::NATIVE
