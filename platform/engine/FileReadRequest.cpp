/*
 * Reads a whole file, either at once on the calling thread or on a worker. Start runs ReadNow
 * through std::async and leaves the player a job that polls for the result and publishes it from
 * the frame loop.
 */
#include "platform/engine/FileReadRequest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <stdexcept>

#include "platform/engine/LargeBuffers.h"
#include "platform/engine/Player.h"
#include "platform/engine/ReadAt.h"

namespace platform::engine {

FileReadRequest::Outcome FileReadRequest::ReadNow(const std::string& r_path) {
    Outcome outcome;
    outcome.bytes = std::make_shared<std::vector<std::uint8_t>>();
    // Not blocking: a FIFO under the name must not hold the read up (it is refused below; reads
    // of a regular file do not look at the flag).
    const int fd = ::open(r_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        outcome.error = "Could not find file \"" + r_path + "\": " + std::strerror(errno);
        return outcome;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        outcome.error = "\"" + r_path + "\" is not a readable file";
        ::close(fd);
        return outcome;
    }
    outcome.length = static_cast<std::uint64_t>(info.st_size);
    outcome.bytes = LargeBuffers::Take(static_cast<std::size_t>(info.st_size));
    const std::size_t got = ReadAt(fd, outcome.bytes->data(), outcome.bytes->size(), 0);
    ::close(fd);
    // Cuts off whatever an earlier user left in the buffer. length keeps the fstat size, so 10
    // bytes read of 16 show up as a short read.
    outcome.bytes->resize(got);
    return outcome;
}

std::shared_ptr<FileReadRequest> FileReadRequest::Start(std::string r_path) {
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("asynchronous file reads need the engine player");
    auto request = std::make_shared<FileReadRequest>();
    // std::function needs a copyable callable and a future can only be moved, so the job shares it
    // through a pointer.
    auto read = std::make_shared<std::future<Outcome>>(
        std::async(std::launch::async, [path = std::move(r_path)] { return ReadNow(path); }));
    // The captured request stays alive until it completes, even when the caller drops its own
    // pointer. The zero wait keeps an unfinished read from holding up the frame.
    player->AddJob([request, read] {
        if (read->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        request->m_outcome = read->get();
        request->Complete();
        return true;
    });
    return request;
}

}  // namespace platform::engine
