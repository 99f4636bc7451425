#include "platform/archive/GzipReader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace platform::archive {

struct GzipReader::State {
    z_stream stream{};
    bool initialised = false;
    bool finished = false;
    std::span<const std::uint8_t> rest;  // input not yet handed to zlib

    ~State() {
        if (initialised) inflateEnd(&stream);
    }
    // zlib counts input in 32-bit units: feed large buffers in slices.
    void Feed() {
        if (stream.avail_in != 0 || rest.empty()) return;
        std::size_t slice = std::min<std::size_t>(rest.size(), std::numeric_limits<uInt>::max());
        stream.next_in = const_cast<Bytef*>(rest.data());
        stream.avail_in = static_cast<uInt>(slice);
        rest = rest.subspan(slice);
    }
    std::size_t Remaining() const { return stream.avail_in + rest.size(); }
    // The byte at r_index of the input not yet decoded.
    std::uint8_t Peek(std::size_t r_index) const {
        return r_index < stream.avail_in ? stream.next_in[r_index] : rest[r_index - stream.avail_in];
    }
};

GzipReader::GzipReader(std::span<const std::uint8_t> r_bytes) : m_state(std::make_unique<State>()) {
    // 16 + MAX_WBITS: a GZIP wrapper, nothing else (a bare zlib or deflate stream is malformed).
    if (inflateInit2(&m_state->stream, 16 + MAX_WBITS) != Z_OK) throw ArchiveError("cannot set up the gzip reader");
    m_state->initialised = true;
    m_state->rest = r_bytes;
    m_state->Feed();
}

GzipReader::~GzipReader() = default;

std::size_t GzipReader::Read(std::span<std::uint8_t> r_buffer) {
    State& s = *m_state;
    if (!s.initialised) throw ArchiveError("the gzip reader is closed");
    std::size_t produced = 0;
    while (produced < r_buffer.size() && !s.finished) {
        s.Feed();
        std::size_t room = std::min<std::size_t>(r_buffer.size() - produced, std::numeric_limits<uInt>::max());
        s.stream.next_out = r_buffer.data() + produced;
        s.stream.avail_out = static_cast<uInt>(room);
        int status = inflate(&s.stream, Z_NO_FLUSH);
        produced += room - s.stream.avail_out;
        if (status == Z_STREAM_END) {
            // Another member may follow; zero bytes after the last one are padding.
            s.Feed();
            std::size_t remaining = s.Remaining();
            if (remaining >= 2 && s.Peek(0) == 0x1f && s.Peek(1) == 0x8b) {
                if (inflateReset(&s.stream) != Z_OK) throw ArchiveError("cannot restart the gzip reader");
                continue;
            }
            for (std::size_t i = 0; i < remaining; ++i)
                if (s.Peek(i) != 0) throw ArchiveError("unexpected data after the end of the gzip stream");
            s.finished = true;
        } else if (status == Z_BUF_ERROR) {
            // No progress was possible although there was room for output: the input ran out.
            throw ArchiveError("unexpected end of the gzip stream");
        } else if (status != Z_OK) {
            throw ArchiveError(s.stream.msg != nullptr ? std::string(s.stream.msg) : "malformed gzip data");
        }
    }
    return produced;
}

void GzipReader::Close() {
    if (!m_state->initialised) return;
    m_state->initialised = false;
    inflateEnd(&m_state->stream);
}

}  // namespace platform::archive
