#include "core/util/HostTemporary.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

namespace core {
namespace {

bool AllDigits(std::string_view r_text) {
    if (r_text.empty()) return false;
    for (char c : r_text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string HostTemporary::PathBeside(const std::string& r_target) {
    static std::atomic<unsigned> counter{0};
    return r_target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

bool HostTemporary::IsTemporaryName(std::string_view r_fileName) {
    const std::size_t at = r_fileName.rfind(".tmp");
    // The name of the file replaced comes first: ".tmp5.1" alone is no temporary of ours.
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view rest = r_fileName.substr(at + 4);
    if (rest == ".merge") return true;
    if (rest.starts_with(".part")) return AllDigits(rest.substr(5));
    const std::size_t dot = rest.find('.');
    return dot != std::string_view::npos && AllDigits(rest.substr(0, dot)) && AllDigits(rest.substr(dot + 1));
}

std::size_t HostTemporary::Sweep(const std::filesystem::path& r_root) {
    namespace fs = std::filesystem;
    std::size_t removed = 0;
    std::error_code error;
    fs::recursive_directory_iterator it(r_root, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code status;
        const fs::file_status kind = it->symlink_status(status);
        if (status || fs::is_directory(kind)) continue;  // folders are walked (links to them are not)
        if (!IsTemporaryName(it->path().filename().string())) continue;
        if (fs::remove(it->path(), status)) ++removed;
    }
    return removed;
}

}  // namespace core
