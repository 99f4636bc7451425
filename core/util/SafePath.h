#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// The one checked join for paths built from outside input: archive entry names, file names in
// server answers, manifest and save names. A name is accepted only when it is relative, contains
// no NUL, and its ".." steps never climb above the root (they are resolved as text, so the
// kernel never sees a ".." that a link could redirect). Join also refuses a name whose existing
// components below the root include a symbolic link: the host never makes links in its storage,
// so a link there was planted and may lead anywhere. Writes should go through ConfinedFolder,
// which applies the same rules at the moment of each system call.
class SafePath {
public:
    struct Joined {
        std::filesystem::path path;      // root / relative (empty on refusal)
        std::filesystem::path relative;  // the name with "." and ".." steps resolved; empty = the root
        std::string error;               // why the name was refused; empty on success
        bool ok() const { return error.empty(); }
    };

    // The name under the root, or the reason it is refused. The root itself is trusted as given.
    static Joined Join(const std::filesystem::path& r_root, std::string_view r_name);

    // The text checks of Join alone (no file-system access): `relative` and `error` are set.
    static Joined Relative(std::string_view r_name);
};

}  // namespace core
