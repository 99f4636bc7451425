#pragma once

#include <optional>
#include <string>
#include <vector>

namespace IL {

// The shape of a delegate as the delegate registry keeps it: a method delegate (parameters, no
// result) or a function delegate (parameters and a result). Types are named by their managed full
// names, with the word the registries print them by; two signatures are the same when their kinds
// and managed names agree, type by type.
struct DelegateSignature {
    struct Type {
        std::string word;
        std::string managed;
        friend bool operator==(const Type& r_a, const Type& r_b) { return r_a.managed == r_b.managed; }
    };
    enum class Kind { Method, Function };

    Kind kind = Kind::Method;
    std::vector<Type> parameters;
    std::optional<Type> result;  // present exactly for function delegates

    static DelegateSignature Action(std::vector<Type> r_parameters) {
        return {Kind::Method, std::move(r_parameters), std::nullopt};
    }
    static DelegateSignature Function(std::vector<Type> r_parameters, Type r_result) {
        return {Kind::Function, std::move(r_parameters), std::move(r_result)};
    }
    template <class Word>
    static Type Of() {
        return {Word::Word(), Word::Managed()};
    }

    // The one shape every interpreted method without parameters and result has, registered or not.
    bool IsNoArgumentAction() const { return kind == Kind::Method && parameters.empty(); }
    // "action(text, text, log type)", "function(object → text)", "function(→ int)".
    std::string Text() const;

    friend bool operator==(const DelegateSignature& r_a, const DelegateSignature& r_b) = default;
};

}  // namespace IL
