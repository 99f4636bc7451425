#include "content/archive/GZIP.h"

#include <exception>
#include <string>

#include "core/util/Exception.h"
#include "platform/archive/GzipReader.h"
#include "platform/log/Log.h"

namespace GAME {

std::optional<std::vector<std::uint8_t>> GZIP::Ungzip(std::span<const std::uint8_t> bytesToDecompress) {
    if (bytesToDecompress.empty()) return std::nullopt;
    constexpr std::size_t kChunkBytes = 4096;
    try {
        platform::archive::GzipReader reader(bytesToDecompress);
        std::vector<std::uint8_t> output;
        // Reads straight into the growing result rather than through a separate chunk buffer.
        output.reserve(bytesToDecompress.size() * 2 + kChunkBytes);
        std::size_t filled = 0;
        for (;;) {
            if (output.size() - filled < kChunkBytes) output.resize(std::max(output.size() * 2, filled + kChunkBytes));
            std::size_t count = reader.Read(std::span<std::uint8_t>(output.data() + filled, output.size() - filled));
            if (count < 1) break;
            filled += count;
        }
        reader.Close();
        output.resize(filled);
        return output;
    } catch (...) {
        platform::log::Error("gzip.unzip error : " + core::ExceptionMessage(std::current_exception()));
        return std::nullopt;
    }
}

}  // namespace GAME
