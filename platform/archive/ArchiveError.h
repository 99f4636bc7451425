#pragma once

#include <stdexcept>

namespace platform::archive {

// A malformed or unreadable archive or stream; the message is the decoder's own text.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::archive
