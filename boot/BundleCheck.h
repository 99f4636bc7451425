#pragma once

#include <string>
#include <string_view>

#include "core/async/Task.h"

namespace PROGRAM {

// The check that a bundle on disk is the one a bundle list names: the MD5 of its bytes against
// the list's MD5 text (hexadecimal, either letter case).
class BundleCheck {
public:
    BundleCheck() = delete;

    // The file's MD5 in upper-case hexadecimal; "" when it cannot be read.
    static std::string FileMd5(const std::string& r_path);
    // The same, computed on a pool thread; the task completes on the main thread.
    static core::Task<std::string> FileMd5Async(std::string r_path);
    // Whether a computed MD5 matches a list's text; an empty text matches nothing.
    static bool Matches(std::string_view r_actual, std::string_view r_listed);
};

}  // namespace PROGRAM
