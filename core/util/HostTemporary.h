#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// The names of the host's own temporary files. Whatever replaces a file whole (atomic writes,
// downloads, merges) writes beside it under a name made here and renames over it at the end, so a
// crash leaves the old file and, at worst, such a temporary, which the next start-up sweeps.
//
//   <target>.tmp<pid>.<n>   a file being written (atomic writes, download bodies, merges)
//   <target>.tmp.part<k>    part k of a ranged download, kept until the merge
//   <target>.tmp.merge      the merge target of earlier builds
class HostTemporary {
public:
    HostTemporary() = delete;

    // A new name beside r_target, unique within this process and across processes.
    static std::string PathBeside(const std::string& r_target);
    // Whether a file name (no folder part) is one of the names above.
    static bool IsTemporaryName(std::string_view r_fileName);
    // Removes every file below r_root (at any depth) whose name is a host temporary, without
    // following links; nothing else is touched. Returns how many were removed.
    static std::size_t Sweep(const std::filesystem::path& r_root);
};

}  // namespace core
