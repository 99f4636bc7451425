#include "core/util/SafePath.h"

#include <sys/stat.h>

#include <vector>

namespace core {

SafePath::Joined SafePath::Relative(std::string_view r_name) {
    Joined joined;
    auto refuse = [&](std::string_view r_why) {
        joined.error = std::string(r_why) + ": \"" + std::string(r_name) + "\"";
        return joined;
    };
    if (r_name.empty()) return refuse("empty name");
    if (r_name.find('\0') != std::string_view::npos) return refuse("name contains a NUL character");
    if (r_name.front() == '/') return refuse("absolute name");

    std::vector<std::string_view> steps;
    std::size_t begin = 0;
    while (begin <= r_name.size()) {
        std::size_t end = r_name.find('/', begin);
        if (end == std::string_view::npos) end = r_name.size();
        std::string_view step = r_name.substr(begin, end - begin);
        if (step == "..") {
            if (steps.empty()) return refuse("name leaves the target folder");
            steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }
    for (std::string_view step : steps) joined.relative /= std::filesystem::path(step);
    return joined;
}

SafePath::Joined SafePath::Join(const std::filesystem::path& r_root, std::string_view r_name) {
    Joined joined = Relative(r_name);
    if (!joined.ok()) return joined;
    // Existing components must be real folders (or, for the last one, anything but a link).
    std::filesystem::path walked = r_root;
    for (const auto& step : joined.relative) {
        walked /= step;
        struct stat info {};
        if (::lstat(walked.c_str(), &info) != 0) break;  // the rest does not exist yet
        if (S_ISLNK(info.st_mode)) {
            joined.error = "name leads through a symbolic link: \"" + std::string(r_name) + "\"";
            joined.relative.clear();
            return joined;
        }
        if (!S_ISDIR(info.st_mode)) break;  // a file: whatever comes below it fails on use
    }
    joined.path = joined.relative.empty() ? r_root : r_root / joined.relative;
    return joined;
}

}  // namespace core
