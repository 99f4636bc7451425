#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clr/Handle.h"
#include "platform/clr/InternalCall.h"

namespace platform::clr {

class Domain;

// The host's internal calls, one row per extern method of the host surface, filled by static
// InternalCallRow objects next to the C++ bodies. The C# declarations and these rows are kept
// from drifting apart by Mismatches, which a test runs over the host-surface assembly.
class InternalCallTable {
public:
    struct Row {
        std::string name;  // "Namespace.Type::Method"
        InternalCall call;
    };

    // A second row for the same name is a programming error (std::logic_error).
    static void Add(std::string r_name, InternalCall r_call);
    static std::vector<Row> Rows();  // by name
    // Binds every row in r_domain; answers the names that were already bound there.
    static std::vector<std::string> InstallAll(Domain& r_domain);
    // One line per difference between the externs r_assembly declares and the rows for its types:
    // "no row for X" and "no extern for X".
    static std::vector<std::string> Mismatches(const Domain& r_domain, AssemblyHandle r_assembly);
};

// Registers one row at static initialisation: `const InternalCallRow row{"NS.T::M", BindInternalCall<&Fn>()};`
struct InternalCallRow {
    InternalCallRow(const char* r_name, InternalCall r_call);
};

}  // namespace platform::clr
