#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace platform::engine {

// Reads a whole file off the main thread and completes on the main thread from the frame tick.
// The outcome tells a file that could not be opened (error, not empty) from one that gave fewer
// bytes than its length (bytes shorter than length).
class FileReadRequest final : public AsyncOperation {
public:
    struct Outcome {
        std::string error;                                 // why the file could not be read; "" when it was
        std::uint64_t length = 0;                          // the file's length when it was opened
        std::shared_ptr<std::vector<std::uint8_t>> bytes;  // what was read (never null once done)
    };

    // Needs the live player. Main thread.
    static std::shared_ptr<FileReadRequest> Start(std::string r_path);
    // The same work, blocking (for the synchronous paths).
    static Outcome ReadNow(const std::string& r_path);

    const Outcome& outcome() const { return m_outcome; }

private:
    Outcome m_outcome;
};

}  // namespace platform::engine
