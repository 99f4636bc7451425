#include "boot/BundleCheck.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "core/async/ThreadPool.h"
#include "core/util/WholeFile.h"
#include "core/util/ZADozodi.h"

namespace PROGRAM {

std::string BundleCheck::FileMd5(const std::string& r_path) {
    try {
        const std::vector<std::uint8_t> bytes = core::WholeFile::Read(r_path);
        return VORODE::ZADozodi::MD5Encrypt(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (...) {
        return {};
    }
}

core::Task<std::string> BundleCheck::FileMd5Async(std::string r_path) {
    core::TaskCompletionSource<std::string> source;
    // Bundles can be large: reading and hashing them would stall frames.
    core::ThreadPool::Shared().Run([source, path = std::move(r_path)] { source.TrySetResult(FileMd5(path)); });
    return source.task();
}

bool BundleCheck::Matches(std::string_view r_actual, std::string_view r_listed) {
    if (r_actual.empty() || r_actual.size() != r_listed.size()) return false;
    return std::equal(r_actual.begin(), r_actual.end(), r_listed.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace PROGRAM
