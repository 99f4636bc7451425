#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace IL {

// A host type as the script host's registries name it: its managed full name (generic instances
// in reflection notation, "System.Collections.Generic.IList`1[System.String]"; nested types with
// "+") and, where the host type is a C++ class, that class. Two host types are the same when
// their managed names are: the managed name is what interpreted code sees and refers to.
struct HostType {
    std::string name;
    std::optional<std::type_index> native;

    static HostType Named(std::string r_name) { return HostType{std::move(r_name), std::nullopt}; }
    template <class T>
    static HostType Of(std::string r_name) {
        return HostType{std::move(r_name), std::type_index(typeid(T))};
    }

    // "Definition`N[Arg1,Arg2]" from the generic definition's name and its arguments' names.
    static std::string Generic(std::string_view r_definition, std::initializer_list<std::string_view> r_arguments) {
        std::string name(r_definition);
        name += '[';
        bool first = true;
        for (std::string_view argument : r_arguments) {
            if (!first) name += ',';
            name += argument;
            first = false;
        }
        name += ']';
        return name;
    }

    friend bool operator==(const HostType& r_a, const HostType& r_b) { return r_a.name == r_b.name; }
};

}  // namespace IL
