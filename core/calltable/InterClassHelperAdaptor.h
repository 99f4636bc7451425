#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calltable/HostClass.h"
#include "core/calltable/IAutoScripts.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/Value.h"

namespace GAME {

// The system's call table: a fixed set of (class key, method key) rows, each bound to one host
// call. The classes that serve rows add them through CallTableRow registrars in their own source
// files, so a build that leaves a class out simply has no row for it and callers get a miss.
// Keys are compared whole and case-sensitively. The table holds no state of its own at run time.
class InterClassHelperAdaptor final : public InterClassHelper::IAdaptor {
public:
    // A row: takes its arguments by position from r_params (or from r_instance where the row says
    // so) and answers its result (none for calls without one). Throws when it fails.
    using Row = std::function<core::Value(const core::Value& r_instance, std::span<const core::Value> r_params)>;

    InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                       const core::Value& r_instance, std::span<const core::Value> r_params) override;

    // Makes "GAME.AutoScripts" by name; none when the build has no such class (or it is not an
    // IAutoScripts). The caller disposes it after use.
    static std::shared_ptr<IAutoScripts> CreateAutoScripts();

    // Whether a row's serving class can work in this run (rows of the Android plug-in classes need
    // a Java side); none means always. A row whose class cannot work fails when it is called.
    using Presence = bool (*)();

    // Called by CallTableRow before main(); a second row for the same pair is a build error and
    // aborts the start.
    static void AddRow(std::string r_classKey, std::string r_methodKey, Row r_row, Presence r_presence = nullptr);
    static std::size_t RowCount();
    // The class keys of the rows, each once, in key order.
    static std::vector<std::string> ClassKeys();

    // Argument r_index of a row, or the error a too short argument list gives.
    static const core::Value& Arg(std::span<const core::Value> r_params, std::size_t r_index);

private:
    static void Cache();
    static const core::HostClass& s_class;
};

// Adds one row to the table from a source file's static initialisation.
struct CallTableRow {
    CallTableRow(const char* r_classKey, const char* r_methodKey, InterClassHelperAdaptor::Row r_row,
                 InterClassHelperAdaptor::Presence r_presence = nullptr) {
        InterClassHelperAdaptor::AddRow(r_classKey, r_methodKey, std::move(r_row), r_presence);
    }
};

}  // namespace GAME
