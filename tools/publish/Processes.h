#pragma once

#include <string>
#include <vector>

namespace publish {

// Runs a program with exactly these arguments (no shell), waits for it and throws PublishError
// naming r_what, with the program's own output, when it cannot start or ends with a failure.
void RunOrThrow(const std::vector<std::string>& r_argv, const std::string& r_what);

}  // namespace publish
