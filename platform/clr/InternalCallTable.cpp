#include "platform/clr/InternalCallTable.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/clr/Domain.h"

namespace platform::clr {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, InternalCall, std::less<>> rows;
};

Table& TheTable() {
    static Table table;
    return table;
}

std::string_view TypeOfRow(std::string_view r_name) {
    std::size_t separator = r_name.find("::");
    return separator == std::string_view::npos ? r_name : r_name.substr(0, separator);
}

}  // namespace

void InternalCallTable::Add(std::string r_name, InternalCall r_call) {
    Table& table = TheTable();
    std::scoped_lock lock(table.mutex);
    if (!table.rows.emplace(r_name, std::move(r_call)).second)
        throw std::logic_error("internal call row " + r_name + " registered twice");
}

std::vector<InternalCallTable::Row> InternalCallTable::Rows() {
    Table& table = TheTable();
    std::scoped_lock lock(table.mutex);
    std::vector<Row> rows;
    for (const auto& [name, call] : table.rows) rows.push_back(Row{name, call});
    return rows;
}

std::vector<std::string> InternalCallTable::InstallAll(Domain& r_domain) {
    std::vector<std::string> refused;
    for (const Row& row : Rows())
        if (!r_domain.AddInternalCall(row.name, row.call)) refused.push_back(row.name);
    return refused;
}

std::vector<std::string> InternalCallTable::Mismatches(const Domain& r_domain, AssemblyHandle r_assembly) {
    std::vector<std::string> declared = r_domain.DeclaredInternalCalls(r_assembly);
    std::set<std::string, std::less<>> declaredSet(declared.begin(), declared.end());
    std::vector<std::string> problems;
    std::vector<Row> rows = Rows();
    std::set<std::string, std::less<>> rowNames;
    for (const Row& row : rows) rowNames.insert(row.name);
    for (const std::string& name : declared)
        if (!rowNames.contains(name)) problems.push_back("no row for " + name);
    for (const Row& row : rows) {
        // Rows of types that live in other assemblies are theirs to check.
        TypeHandle type = r_domain.FindType(r_assembly, std::string(TypeOfRow(row.name)));
        if (type && !declaredSet.contains(row.name)) problems.push_back("no extern for " + row.name);
    }
    return problems;
}

InternalCallRow::InternalCallRow(const char* r_name, InternalCall r_call) {
    InternalCallTable::Add(r_name, std::move(r_call));
}

}  // namespace platform::clr
