#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IList.h"

namespace IL {

// The cross-binding adaptor for non-generic lists. Every member runs the interpreted one (plain or
// explicit, with its parameter count, so IndexOf never binds LastIndexOf and Remove never an
// explicit RemoveAt) and nothing is checked beforehand: where the class lacks a member with a
// value result host code gets a null-reference error, the indexer and GetEnumerator answer none,
// and the other members do nothing.
class IListAdapter final : public AdaptorBindingOf<IListAdapter> {
public:
    class Adaptor : public AdaptorObject, public System::IList {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        bool IsFixedSize() override;
        bool IsReadOnly() override;
        int Count() override;
        bool IsSynchronized() override;
        platform::clr::Value SyncRoot() override;
        platform::clr::Value GetItem(int r_index) override;
        void SetItem(int r_index, const platform::clr::Value& r_value) override;
        int Add(const platform::clr::Value& r_value) override;
        void Clear() override;
        bool Contains(const platform::clr::Value& r_value) override;
        int IndexOf(const platform::clr::Value& r_value) override;
        void Insert(int r_index, const platform::clr::Value& r_value) override;
        void Remove(const platform::clr::Value& r_value) override;
        void RemoveAt(int r_index) override;
        void CopyTo(std::vector<platform::clr::Value>& r_array, int r_index) override;
        std::shared_ptr<System::IEnumerator> GetEnumerator() override;

    private:
        platform::clr::MethodHandle m_methodIsFiexdSize;
        platform::clr::MethodHandle m_methodIsReadOnly;
        platform::clr::MethodHandle m_methodCount;
        platform::clr::MethodHandle m_IsSynchronized;
        platform::clr::MethodHandle m_SyncRoot;
        platform::clr::MethodHandle m_getItem;
        platform::clr::MethodHandle m_setItem;
        platform::clr::MethodHandle m_add;
        platform::clr::MethodHandle m_clear;
        platform::clr::MethodHandle m_contains;
        platform::clr::MethodHandle m_indexOf;
        platform::clr::MethodHandle m_insert;
        platform::clr::MethodHandle m_remove;
        platform::clr::MethodHandle m_removeAt;
        platform::clr::MethodHandle m_copyTo;
        platform::clr::MethodHandle m_methodGetEnumerator;
    };

    static std::string Name() { return "IL.IListAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override { return {HostType::Named("System.Collections.IList")}; }
};

}  // namespace IL
