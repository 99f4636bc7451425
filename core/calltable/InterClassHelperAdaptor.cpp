#include "core/calltable/InterClassHelperAdaptor.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/calltable/ClassRegistrar.h"
#include "core/calltable/ClassRegistry.h"
#include "core/util/Exception.h"

namespace GAME {
namespace {

// Orders (class key, method key) pairs of owned or borrowed texts alike, so a lookup copies nothing.
struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& r_a, const B& r_b) const {
        std::string_view a1 = r_a.first, b1 = r_b.first;
        if (a1 != b1) return a1 < b1;
        return std::string_view(r_a.second) < std::string_view(r_b.second);
    }
};
struct Entry {
    InterClassHelperAdaptor::Row row;
    InterClassHelperAdaptor::Presence presence;
};
using RowMap = std::map<std::pair<std::string, std::string>, Entry, KeyLess>;

RowMap& Rows() {
    static RowMap rows;  // filled before main(), read-only afterwards
    return rows;
}

}  // namespace

const core::HostClass& InterClassHelperAdaptor::s_class =
    core::ClassRegistrar<InterClassHelperAdaptor>("GAME.InterClassHelperAdaptor")
        .Constructor()
        .Static("Cache", core::Access::NonPublic, &InterClassHelperAdaptor::Cache)
        .Register();

void InterClassHelperAdaptor::Cache() { InterClassHelper::SetAdaptor(std::make_shared<InterClassHelperAdaptor>()); }

void InterClassHelperAdaptor::AddRow(std::string r_classKey, std::string r_methodKey, Row r_row, Presence r_presence) {
    auto key = std::make_pair(std::move(r_classKey), std::move(r_methodKey));
    if (Rows().contains(key)) {
        std::fprintf(stderr, "call table: two rows for %s / %s\n", key.first.c_str(), key.second.c_str());
        std::abort();
    }
    Rows().emplace(std::move(key), Entry{std::move(r_row), r_presence});
}

std::size_t InterClassHelperAdaptor::RowCount() { return Rows().size(); }

std::vector<std::string> InterClassHelperAdaptor::ClassKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : Rows())
        if (keys.empty() || keys.back() != key.first) keys.push_back(key.first);
    return keys;
}

InterClassHelper::Result InterClassHelperAdaptor::RunMethod(std::string_view r_class_name,
                                                            std::string_view r_method_name,
                                                            const core::Value& r_instance,
                                                            std::span<const core::Value> r_params) {
    auto found = Rows().find(std::make_pair(r_class_name, r_method_name));
    if (found == Rows().end()) return {};
    // The row is there; its class cannot work without its Java side, so the call fails (and the
    // table writes its failure lines) rather than passing for a build without the class.
    if (found->second.presence != nullptr && !found->second.presence())
        throw core::Exception("没有Java端，无法调用" + std::string(r_class_name) + "." + std::string(r_method_name));
    return InterClassHelper::Result{true, found->second.row(r_instance, r_params)};
}

const core::Value& InterClassHelperAdaptor::Arg(std::span<const core::Value> r_params, std::size_t r_index) {
    if (r_index >= r_params.size()) throw core::Exception("Index was outside the bounds of the array.");
    return r_params[r_index];
}

std::shared_ptr<IAutoScripts> InterClassHelperAdaptor::CreateAutoScripts() {
    const core::HostClass* holder = core::ClassRegistry::Global().FindClass("GAME.AutoScripts", core::Reach::All);
    if (holder == nullptr || !holder->CanCreate()) return nullptr;
    return core::ClassRegistry::Global().As<IAutoScripts>(holder->Create());
}

}  // namespace GAME
