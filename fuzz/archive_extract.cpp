// Extraction from memory into a temporary folder: ZIP (the blocking extraction behind
// ZIP.Unzip), TAR (the main-thread routine, driven frame by frame) and GZIP. The first byte picks
// the format. After every input the folder around the target must hold nothing but the target,
// and the target no symbolic link: anything else means an entry escaped.
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "content/archive/GZIP.h"
#include "content/archive/TAR.h"
#include "content/archive/ZipExtraction.h"
#include "platform/clock/Clock.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace {

class QuietSink final : public platform::log::Sink {
public:
    void Write(platform::log::Level, std::string_view) override {}
};

struct Sandbox {
    Sandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gamehost-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        target = root / "target";
    }
    void Check() const {
        for (const auto& item : std::filesystem::directory_iterator(root)) {
            if (item.path() != target) {
                std::fprintf(stderr, "escaped: %s\n", item.path().c_str());
                std::abort();
            }
        }
        if (!std::filesystem::exists(target)) return;
        for (auto it = std::filesystem::recursive_directory_iterator(target);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->is_symlink()) {
                std::fprintf(stderr, "link made: %s\n", it->path().c_str());
                std::abort();
            }
        }
    }
    void Clear() const { std::filesystem::remove_all(target); }

    std::filesystem::path root;
    std::filesystem::path target;
};

Sandbox* g_sandbox = nullptr;

Sandbox& TheSandbox() {
    if (g_sandbox == nullptr) {
        static QuietSink sink;
        platform::log::SetSink(&sink);
        g_sandbox = new Sandbox();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_sandbox->root, ignored);
        });
    }
    return *g_sandbox;
}

void RunTar(const std::vector<std::uint8_t>& r_bytes, const Sandbox& r_sandbox) {
    platform::clock::ManualClock clock;
    platform::clock::SetCurrent(&clock);
    {
        platform::engine::Player player;
        bool ended = false;
        std::filesystem::create_directories(r_sandbox.target);
        GAME::TAR::Untar(
            r_bytes, r_sandbox.target.string(), [&] { ended = true; }, [&] { ended = true; });
        for (int frame = 0; frame < 100000 && !ended; ++frame) {
            clock.Advance(std::chrono::milliseconds(GAME::TAR::kStepPauseMilliseconds));
            player.RunFrame(1.0f / 60.0f);
        }
        if (!ended && !r_bytes.empty()) {
            std::fprintf(stderr, "TAR routine never ended\n");
            std::abort();
        }
    }
    platform::clock::SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* r_data, std::size_t r_size) {
    if (r_size < 1) return 0;
    Sandbox& sandbox = TheSandbox();
    std::span<const std::uint8_t> input(r_data + 1, r_size - 1);
    switch (r_data[0] % 3) {
        case 0:
            try {
                GAME::ZipExtraction(input, sandbox.target).Run(1);
            } catch (const std::exception&) {
            }
            break;
        case 1:
            RunTar(std::vector<std::uint8_t>(input.begin(), input.end()), sandbox);
            break;
        case 2:
            (void)GAME::GZIP::Ungzip(input);
            break;
    }
    sandbox.Check();
    sandbox.Clear();
    return 0;
}
