#include "core/json/native/Record.h"

#include "core/json/TypeModel.h"

namespace JsonTree::NATIVE {

void HostField::Load(const void* r_object, core::FunctionRef<void(const void*)> r_visit) const {
    r_visit(static_cast<const char*>(r_object) + m_offset);
}

void HostField::Store(void* r_object, void* r_value) const {
    Type().MoveAssign(static_cast<char*>(r_object) + m_offset, r_value);
}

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
