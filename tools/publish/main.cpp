// gamehost-publish: writes a game folder's server tree, packaged content and build values.
//   gamehost-publish --game=DIR --out=DIR --server_url=http://HOST:PORT [--keys=FILE] [--KEY=VALUE...]
// See docs/content.md for the game folder, the output and the keys.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/publish/Publisher.h"

// Turns the command line into options, runs one publish and prints its finished report: a row per
// bundle, then a summary. Exits with 0 on success, or 2 when a std::exception such as PublishError
// ends the run.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        // The initializers must keep Compiler's field order, and GAMEHOST_MANAGED_DIR must be a
        // string literal to join the file names.
        const publish::Options options =
            publish::OptionsFrom(arguments, {.mcs = "mcs",
                                             .mono = "mono",
                                             .hostSurface = GAMEHOST_MANAGED_DIR "/HostSurface.dll",
                                             .pdbWriter = GAMEHOST_MANAGED_DIR "/PortablePdbWriter.exe"});
        const publish::Report report = publish::Publish(options);
        // Counts bundles only, while report.written lists other files too: one changed config
        // alone gives "0 written, 1 files changed".
        std::size_t written = 0;
        for (const auto& bundle : report.bundles) {
            if (bundle.written) ++written;
            // The cast matches %llu on platforms where uint64_t is unsigned long.
            std::printf("publish: %-28s %10llu bytes  %s\n", bundle.file.c_str(),
                        static_cast<unsigned long long>(bundle.size), bundle.written ? "written" : "unchanged");
        }
        std::printf("publish: %zu bundles, %zu written, %zu files changed; assembly %s; output in %s\n",
                    report.bundles.size(), written, report.written.size(),
                    report.assemblyCompiled ? "compiled" : "unchanged", options.outDir.c_str());
        return 0;
    } catch (const std::exception& e) {
        // Goes to stderr, so stdout carries only the report.
        std::fprintf(stderr, "gamehost-publish: %s\n", e.what());
        return 2;
    }
}
